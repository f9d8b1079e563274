// The single-file playable as ad containers show it: opened from file:// with every request refused
// but its ask for mraid.js, played by touch to its end card; under an MRAID bridge that was there
// before the page or that came with mraid.js, following the container's state, viewability and volume.
//   node --test playable.test.mjs [PLAYABLE_HTML]   (default ../../build/web/playable/spotfight-playable.html)
import assert from "node:assert/strict";
import { copyFileSync, mkdtempSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { after, before, test } from "node:test";
import { launch, openGame, phone } from "./harness.mjs";
import {
  FIGHT_SECONDS, WINNING_ORDERS, hook, tapButton, tapSpot, tapStart, waitFor, waitGameSeconds, winLevel,
} from "./game.mjs";

const playable = resolve(process.argv[2] || new URL("../../build/web/playable/spotfight-playable.html", import.meta.url).pathname);
const url = pathToFileURL(playable).href;
const LIMIT = 1500000;
// Where the playable asks for the container's bridge: next to itself.
const mraidNextTo = (page) => new URL("mraid.js", page).href;

let browser;

before(async () => {
  browser = await launch();
});

after(async () => {
  await browser?.close();
});

// A context where any request but the file itself and its mraid.js fails, and every request is written down.
async function isolated(initScript, opened = url) {
  const context = await browser.newContext(phone(390, 844, 3));
  const requests = [];
  const note = (asked) => { if (!requests.includes(asked)) requests.push(asked); };
  await context.route("**/*", (route) => {
    note(route.request().url());
    return [opened, mraidNextTo(opened)].includes(route.request().url()) ? route.continue() : route.abort();
  });
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  page.on("request", (r) => note(r.url()));
  return { context, page, requests };
}

test("the playable plays from file:// asking only for mraid.js, wins its levels by touch and ends on its end card", async () => {
  assert.ok(statSync(playable).size <= LIMIT, `the playable is ${statSync(playable).size} B`);
  const { context, page, requests } = await isolated(() => {
    // What the host's own storage holds is not the playable's: it starts at the first level.
    window.localStorage.setItem("GameProfile", '{"levelIndex":4}');
    window.__opened = [];
    window.open = (target) => { window.__opened.push(target); return null; };
  });
  await openGame(page, url);
  assert.equal(await hook(page, "caption"), "LEVEL 1", "the profile starts afresh, in memory");
  await tapStart(page);
  await winLevel(page, WINNING_ORDERS[0]);
  assert.equal(await page.locator("#endcard").isHidden(), true, "the end card waits for the last level");
  await tapButton(page, "continue");
  // The last fight ends the playable: the end card comes up and game time stands still behind it, so
  // the last tap waits for the card, not for the fight's seconds.
  const last = WINNING_ORDERS[1];
  for (const spot of last.slice(0, -1)) {
    await tapSpot(page, spot);
    await waitGameSeconds(page, FIGHT_SECONDS);
  }
  await tapSpot(page, last.at(-1));
  await page.waitForFunction(() => document.documentElement.dataset.spotfightEndcard === "shown");
  assert.equal(await hook(page, "paused"), true, "the game stops behind the end card");
  await page.locator("#endcard-install").tap();
  assert.equal((await page.evaluate(() => window.__opened)).length, 1, "install opens the store page");
  assert.deepEqual(requests.filter((r) => r !== url), [mraidNextTo(url)], "nothing but the bridge was asked for");
  await context.close();
});

// Game time does not move over this many animation frames.
async function standsStill(page, frames = 20) {
  const from = await hook(page, "gameTime");
  await page.evaluate((n) => new Promise((done) => {
    const step = () => (--n > 0 ? requestAnimationFrame(step) : done());
    requestAnimationFrame(step);
  }), frames);
  return (await hook(page, "gameTime")) === from;
}

// An MRAID 3 bridge stub, in the state given: window.__mraid fires its events and keeps what was opened.
const BRIDGE = `(() => {
  const listeners = {};
  let state = window.__mraidStart.state;
  let viewable = window.__mraidStart.viewable;
  const fire = (name, ...args) => (listeners[name] || []).forEach((f) => f(...args));
  window.__mraid = {
    opened: [],
    ready: () => { state = "default"; fire("ready"); },
    state: (s) => { state = s; fire("stateChange", s); },
    viewable: (v) => { viewable = v; fire("viewableChange", v); },
    exposure: (percentage) => fire("exposureChange", percentage, null, null),
    volume: (percentage) => fire("audioVolumeChange", percentage),
  };
  window.mraid = {
    getVersion: () => "3.0",
    getState: () => state,
    isViewable: () => viewable,
    addEventListener: (name, f) => { (listeners[name] = listeners[name] || []).push(f); },
    removeEventListener: () => {},
    open: (target) => window.__mraid.opened.push(target),
  };
})();`;

test("with a bridge there before the page, a pause asked before the game runs holds until the ad is viewable", async () => {
  const { context, page, requests } = await isolated(`window.__mraidStart = { state: "loading", viewable: false }; ${BRIDGE}`);
  await page.goto(url);
  await page.waitForFunction(() => document.readyState === "complete");
  assert.equal(await page.evaluate(() => !!window.Module.calledRun), false, "nothing runs before the container is ready");
  await page.evaluate(() => window.__mraid.ready());
  await page.waitForFunction(() => document.documentElement.dataset.spotfight === "ready");
  assert.equal(await hook(page, "paused"), true, "ready but not viewable: paused from the first frame");
  assert.ok(await standsStill(page), "no game time passes before the ad is viewable");
  await page.evaluate(() => window.__mraid.viewable(true));
  assert.equal(await hook(page, "paused"), false, "viewable: playing");
  await tapStart(page);
  await page.locator("#install").tap();
  const opened = await page.evaluate(() => window.__mraid.opened);
  assert.equal(opened.length, 1);
  assert.match(opened[0], /^https:\/\//);
  assert.deepEqual(requests.filter((r) => r !== url), [mraidNextTo(url)], "nothing but the bridge was asked for");
  await context.close();
});

test("with the bridge from mraid.js the game follows the container's state, viewability and volume", async () => {
  // The container's bridge comes with the page's request for mraid.js, already in its "default" state.
  const dir = mkdtempSync(join(tmpdir(), "spotfight-playable-"));
  after(() => rmSync(dir, { recursive: true, force: true }));
  const copy = join(dir, "ad.html");
  copyFileSync(playable, copy);
  writeFileSync(join(dir, "mraid.js"), `window.__mraidStart = { state: "default", viewable: true }; ${BRIDGE}`);
  const copyUrl = pathToFileURL(copy).href;
  const { context, page } = await isolated(null, copyUrl);
  await openGame(page, copyUrl);
  await page.evaluate(() => window.__mraid.volume(80));
  // [what the container says, paused, volume]: the game plays while shown and viewable, silent at 0.
  const rows = [
    [{ state: "default" }, false, 1],
    [{ viewable: false }, true, 0],
    [{ viewable: true, volume: 0 }, false, 0],
    [{ volume: 35 }, false, 1],
    [{ state: "expanded" }, false, 1],
    [{ state: "resized", exposure: 0 }, true, 0],
    [{ exposure: 40 }, false, 1],
    [{ volume: null }, false, 1],
    [{ state: "hidden" }, true, 0],
    [{ state: "default" }, false, 1],
  ];
  for (const [said, paused, volume] of rows) {
    await page.evaluate((s) => {
      if ("state" in s) window.__mraid.state(s.state);
      if ("viewable" in s) window.__mraid.viewable(s.viewable);
      if ("exposure" in s) window.__mraid.exposure(s.exposure);
      if ("volume" in s) window.__mraid.volume(s.volume);
    }, said);
    const what = JSON.stringify(said);
    assert.equal(await hook(page, "paused"), paused, `${what}: paused`);
    assert.equal(await hook(page, "hostVolume"), volume, `${what}: volume`);
    if (paused) assert.ok(await standsStill(page), `${what}: game time stands still`);
    else await waitGameSeconds(page, 0.1);
  }
  await tapStart(page);
  await context.close();
});
