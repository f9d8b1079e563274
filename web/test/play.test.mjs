// The web build in a real browser, played by touch on a phone-sized page: the first level is won
// by tapping its spots, the next level is shown, and the profile survives a reload.
//   node play.test.mjs [SITE_DIR]      (default ../../build/web/site)
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { resolve } from "node:path";
import { launch, openGame, phone, serve } from "./harness.mjs";

const buildDir = resolve(process.argv[2] || new URL("../../build/web/site", import.meta.url).pathname);
// The first bundled level is won by fighting spot 1, then spot 2.
const WINNING_ORDER = [1, 2];
// Game time to let each fight play out.
const FIGHT_SECONDS = 3;

let server;
let browser;

before(async () => {
  server = await serve(buildDir);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const hook = (page, expression, ...args) =>
  page.evaluate(([name, values]) => window.spotfight[name](...values), [expression, args]);

async function waitFor(page, what, predicate, timeout = 30000) {
  const start = Date.now();
  for (;;) {
    const value = await predicate();
    if (value) return value;
    if (Date.now() - start > timeout) {
      const log = (await hook(page, "logLines")).slice(-30).join("\n");
      throw new Error(`timed out after ${timeout} ms waiting for ${what}; the game's last log lines:\n${log}`);
    }
    await new Promise((done) => setTimeout(done, 50));
  }
}

async function waitGameSeconds(page, seconds) {
  const from = await hook(page, "gameTime");
  await waitFor(page, `${seconds} s of game time`, async () => (await hook(page, "gameTime")) >= from + seconds, 60000);
}

// Makes the page look hidden (or shown again) to the game, as switching apps on a phone does.
const setPageHidden = (page, hidden) =>
  page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);

async function tapButton(page, name) {
  const point = await waitFor(page, `the ${name} button`, () => hook(page, "buttonScreenPoint", name));
  await page.touchscreen.tap(point.x, point.y);
  return point;
}

test("a level is won by touch and the next one is still shown after a reload", async () => {
  const context = await browser.newContext(phone(360, 640, 2));
  const page = await context.newPage();
  await openGame(page, server.url);

  const size = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    return { width: canvas.width, height: canvas.height, css: canvas.getBoundingClientRect().width };
  });
  assert.deepEqual(size, { width: 720, height: 1280, css: 360 }, "the backing store is the CSS size times the pixel ratio");
  console.log(`first frame after ${Math.round(await hook(page, "firstFrameMs"))} ms`);

  await tapButton(page, "start");
  await waitFor(page, "the start screen to close", async () => (await hook(page, "buttonScreenPoint", "start")) === null);

  for (const spot of WINNING_ORDER) {
    const point = await waitFor(page, `spot ${spot} on screen`, () => hook(page, "spotScreenPoint", spot));
    await page.touchscreen.tap(point.x, point.y);
    await waitGameSeconds(page, FIGHT_SECONDS);
  }

  await tapButton(page, "continue");
  await waitFor(page, "the caption LEVEL 2", async () => (await hook(page, "caption")) === "LEVEL 2");

  // Four taps, each one press and one release, though the browser also makes up mouse events and a click.
  assert.equal(await hook(page, "pointerPresses"), 4);
  assert.equal(await hook(page, "pointerReleases"), 4);
  const log = await hook(page, "logLines");
  for (const spot of WINNING_ORDER)
    assert.equal(log.filter((line) => line === `info: Location spot with id ${spot} was set as a target`).length, 1);

  const profile = await page.evaluate(() => localStorage.getItem("GameProfile"));
  assert.ok(profile, "the profile is in the page's localStorage under GameProfile");
  assert.equal(JSON.parse(profile).levelIndex, 1);

  await page.reload();
  await openGame(page, server.url);
  await waitFor(page, "the caption after the reload", () => hook(page, "caption"));
  assert.equal(await hook(page, "caption"), "LEVEL 2");
  await context.close();
});

test("with the browser's storage refused the game still plays, and says so", async () => {
  const context = await browser.newContext(phone(360, 640, 2));
  await context.addInitScript(() => {
    Object.defineProperty(window, "localStorage", {
      configurable: true,
      get() {
        throw new DOMException("The user denied access to storage", "SecurityError");
      },
    });
  });
  const page = await context.newPage();
  await openGame(page, server.url);
  const log = await hook(page, "logLines");
  assert.ok(
    log.some((line) => line.startsWith("warning: Preferences: the browser's localStorage cannot be used")),
    `the log warns that the profile is kept in memory:\n${log.join("\n")}`,
  );
  assert.equal(await hook(page, "caption"), "LEVEL 1");
  await tapButton(page, "start");
  await waitFor(page, "the start screen to close", async () => (await hook(page, "buttonScreenPoint", "start")) === null);
  await context.close();
});

test("hiding the page pauses the game and showing it resumes", async () => {
  const context = await browser.newContext(phone(360, 640, 2));
  const page = await context.newPage();
  await openGame(page, server.url);
  const setHidden = (hidden) => setPageHidden(page, hidden);
  assert.equal(await hook(page, "paused"), false);
  await setHidden(true);
  assert.equal(await hook(page, "paused"), true);
  await setHidden(false);
  assert.equal(await hook(page, "paused"), false);
  await context.close();
});

test("sound: the first touch starts the audio, taps start sounds, and muting silences them", async () => {
  const context = await browser.newContext(phone(360, 640, 2));
  const page = await context.newPage();
  await openGame(page, server.url);
  const audio = () => page.evaluate(() => JSON.parse(window.Module.ccall("spotfight_test_audio", "string", [], [])));
  const contextState = () => page.evaluate(() => window.Module.spotfightAudio?.state ?? "none");
  assert.notEqual(await contextState(), "none", "the page made an audio context");

  await tapButton(page, "start");
  await waitFor(page, "the audio context to run after the first touch", async () => (await contextState()) === "running");
  assert.equal((await audio()).output, "running");
  await waitFor(page, "the start button's sound in the mixer", async () => (await audio()).voices >= 1);

  const point = await waitFor(page, "spot 1 on screen", () => hook(page, "spotScreenPoint", 1));
  const beforeTap = await audio();
  await page.touchscreen.tap(point.x, point.y);
  await waitFor(page, "the tap's sounds in the mixer", async () => (await audio()).voices >= beforeTap.voices + 2);
  await waitGameSeconds(page, FIGHT_SECONDS);
  const won = await audio();
  assert.ok(won.started >= beforeTap.started + 4, `the tap, the run, the blows and the win: ${JSON.stringify(won)}`);

  await tapButton(page, "sound");
  await waitFor(page, "the switch to mute", async () => (await audio()).muted);
  const muted = await audio();
  const next = await waitFor(page, "spot 2 on screen", () => hook(page, "spotScreenPoint", 2));
  await page.touchscreen.tap(next.x, next.y);
  await waitGameSeconds(page, FIGHT_SECONDS);
  const after = await audio();
  assert.equal(after.started, muted.started, "nothing starts while muted");
  assert.equal(after.voices, muted.voices);
  assert.equal(await page.evaluate(() => localStorage.getItem("SoundMuted")), "1");

  await setPageHidden(page, true);
  await waitFor(page, "the audio to be suspended with the page hidden", async () => (await contextState()) === "suspended");
  await setPageHidden(page, false);
  await waitFor(page, "the audio to run again", async () => (await contextState()) === "running");
  await context.close();
});
