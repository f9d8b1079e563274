// The web build in a real browser, played by touch on phone-sized pages held upright and on their
// side: the page's painted start screen shows before the game's code has arrived and lies where the
// game's own will, a PLAY tapped on it is played, the first level is won by tapping its spots, a
// screen reader hears the level, the fights and the level's end, the next level is shown, and the
// profile survives a reload.
//   node --test play.test.mjs [SITE_DIR]      (default ../../build/web/site)
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { resolve } from "node:path";
import { launch, openGame, phone, serve } from "./harness.mjs";
import {
  FIGHT_SECONDS, WINNING_ORDERS, assertTargets, hook, tapButton, tapStart, waitFor, waitGameSeconds, winLevel,
} from "./game.mjs";

const buildDir = resolve(process.argv[2] || new URL("../../build/web/site", import.meta.url).pathname);
// The backing store has at most this many pixels per CSS pixel.
const MAX_PIXEL_RATIO = 2;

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

async function canvasBox(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const box = canvas.getBoundingClientRect();
    return { width: canvas.width, height: canvas.height, css: { x: box.left, y: box.top, width: box.width, height: box.height } };
  });
}

const PHONES = [
  { name: "an upright 360x640 phone at 2x", size: [360, 640, 2] },
  { name: "an upright 390x844 phone at 3x", size: [390, 844, 3] },
  { name: "an 844x390 phone on its side at 3x", size: [844, 390, 3] },
];

for (const { name, size } of PHONES) {
  test(`on ${name} a level is won by touch`, async () => {
    const context = await browser.newContext(phone(...size));
    const page = await context.newPage();
    await openGame(page, server.url);

    // The painted PLAY, gone now, lies where the game's own is.
    const painted = await page.evaluate(() => {
      const box = document.querySelector('#first [data-first="play"]').getBoundingClientRect();
      return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
    });
    const start = await hook(page, "buttonScreenPoint", "start");
    assert.ok(Math.abs(painted.x - start.x) < 1 && Math.abs(painted.y - start.y) < 1,
      `the painted PLAY at ${JSON.stringify(painted)}, the game's at ${JSON.stringify(start)}`);

    const box = await canvasBox(page);
    const ratio = Math.min(size[2], MAX_PIXEL_RATIO);
    assert.deepEqual([box.width, box.height], [Math.round(box.css.width * ratio), Math.round(box.css.height * ratio)],
      "the backing store is the CSS size times the pixel ratio, capped");
    assert.ok(box.css.height === size[1] && box.css.width === size[0], "the canvas fills the page, upright or on its side");

    await tapStart(page);
    const smallest = await hook(page, "smallestText");
    assert.ok(smallest >= 12, `no text on the page is under 12 CSS px (the smallest is ${smallest.toFixed(1)})`);
    await winLevel(page, WINNING_ORDERS[0]);
    await tapButton(page, "continue");
    await waitFor(page, "the caption LEVEL 2", async () => (await hook(page, "caption")) === "LEVEL 2");

    // Four taps, each one press and one release, though the browser also makes up mouse events and a click.
    assert.equal(await hook(page, "pointerPresses"), 4);
    assert.equal(await hook(page, "pointerReleases"), 4);
    await assertTargets(page, WINNING_ORDERS[0]);
    await context.close();
  });
}

// Keeps every text the page's live region says, in order, in window.__said.
function listenToAnnouncements() {
  window.__said = [];
  document.addEventListener("DOMContentLoaded", () => {
    const region = document.getElementById("announce");
    new MutationObserver(() => window.__said.push(region.textContent)).observe(region, { childList: true, characterData: true, subtree: true });
  });
}

test("the painted start screen shows before the code is ready, a PLAY tapped then is played, and the level is won", async () => {
  const context = await browser.newContext(phone(390, 844, 3));
  await context.addInitScript(listenToAnnouncements);
  // The code waits until the test lets it through.
  let letThrough;
  const held = new Promise((done) => { letThrough = done; });
  await context.route("**/*.wasm", async (route) => { await held; await route.continue(); });
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => document.fonts.status === "loaded");
  const play = page.getByRole("button", { name: "PLAY" });
  assert.equal(await play.isVisible(), true, "the painted PLAY shows");
  assert.equal(await page.locator("#first").innerText().then((t) => /SPOTFIGHT[\s\S]*PLAY[\s\S]*LEVEL 1/.test(t)), true);
  assert.equal(await page.evaluate(() => document.documentElement.dataset.spotfight), undefined, "the game is not running");
  const box = await play.boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction(() => window.spotfight.playKept(), null, { timeout: 5000 });

  letThrough();
  await page.waitForFunction(() => document.documentElement.dataset.spotfight === "ready");
  await waitFor(page, "the kept PLAY to close the start screen", async () => (await hook(page, "buttonScreenPoint", "start")) === null);
  await page.waitForFunction(() => getComputedStyle(document.getElementById("first")).visibility === "hidden");
  await winLevel(page, WINNING_ORDERS[0]);
  assert.equal(await hook(page, "pointerPresses"), WINNING_ORDERS[0].length, "the game had no tap but the spots'");
  await assertTargets(page, WINNING_ORDERS[0]);

  const said = await page.evaluate(() => window.__said);
  assert.equal(said[0], "Level 1");
  assert.equal(said.filter((text) => /^Fight won: \d+ hit points/.test(text)).length, WINNING_ORDERS[0].length, said.join(" | "));
  assert.match(said.at(-1), /Level 1 cleared$/);
  // Every button on the page has a name a screen reader can say.
  const { nodes } = await (await context.newCDPSession(page)).send("Accessibility.getFullAXTree");
  const buttons = nodes.filter((node) => node.role?.value === "button");
  assert.ok(buttons.every((node) => node.name?.value), JSON.stringify(buttons.map((node) => node.name)));
  await context.close();
});

test("the profile is in localStorage and the next level is still shown after a reload", async () => {
  const context = await browser.newContext(phone(360, 640, 2));
  const page = await context.newPage();
  await openGame(page, server.url);
  console.log(`first frame after ${Math.round(await hook(page, "firstFrameMs"))} ms`);
  await tapStart(page);
  await winLevel(page, WINNING_ORDERS[0]);
  await tapButton(page, "continue");
  await waitFor(page, "the caption LEVEL 2", async () => (await hook(page, "caption")) === "LEVEL 2");

  const profile = await page.evaluate(() => localStorage.getItem("GameProfile"));
  assert.ok(profile, "the profile is in the page's localStorage under GameProfile");
  assert.equal(JSON.parse(profile).levelIndex, 1);

  await page.reload();
  assert.equal(await page.locator('#first [data-first="level"]').innerText(), "LEVEL 2", "the painted screen shows the saved level");
  await openGame(page, server.url);
  await waitFor(page, "the caption after the reload", () => hook(page, "caption"));
  assert.equal(await hook(page, "caption"), "LEVEL 2");
  await context.close();
});

test("a profile saved by the builds before content-named files still loads", async () => {
  // As those builds left it in localStorage after four levels won.
  const SAVED = { GameProfile: '{"levelIndex":4}' };
  const context = await browser.newContext({ ...phone(360, 640, 2), storageState: {
    cookies: [],
    origins: [{ origin: server.url.replace(/\/$/, ""), localStorage: Object.entries(SAVED).map(([name, value]) => ({ name, value })) }],
  } });
  const page = await context.newPage();
  await openGame(page, server.url);
  await waitFor(page, "the caption", () => hook(page, "caption"));
  assert.equal(await hook(page, "caption"), "LEVEL 5");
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
  const lines = await openGame(page, server.url);
  const log = await hook(page, "logLines");
  assert.ok(
    log.some((line) => line.startsWith("warning: Preferences: the browser's localStorage cannot be used")),
    `the log warns that the profile is kept in memory:\n${log.join("\n")}`,
  );
  assert.ok(lines.some((line) => line.startsWith("warning: warning: Preferences:")), "the warning goes to console.warn");
  assert.ok(!lines.some((line) => line.startsWith("error:")), `nothing goes to console.error:\n${lines.join("\n")}`);
  assert.equal(await hook(page, "caption"), "LEVEL 1");
  await tapStart(page);
  await context.close();
});

// Makes the page look hidden (or shown again) to the game, as switching apps on a phone does.
const setPageHidden = (page, hidden) =>
  page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);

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
