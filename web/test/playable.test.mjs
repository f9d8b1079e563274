// The single-file playable as an ad network shows it: opened from file:// with every request to the
// network refused, played by touch to its end card, and its click-through through MRAID on a stub.
//   node --test playable.test.mjs [PLAYABLE_HTML]   (default ../../build/web/playable/spotfight-playable.html)
import assert from "node:assert/strict";
import { statSync } from "node:fs";
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { after, before, test } from "node:test";
import { launch, openGame, phone } from "./harness.mjs";
import {
  FIGHT_SECONDS, WINNING_ORDERS, hook, tapButton, tapSpot, tapStart, waitFor, waitGameSeconds, winLevel,
} from "./game.mjs";

const playable = resolve(process.argv[2] || new URL("../../build/web/playable/spotfight-playable.html", import.meta.url).pathname);
const url = pathToFileURL(playable).href;
const LIMIT = 2 * 1024 * 1024;

let browser;

before(async () => {
  browser = await launch();
});

after(async () => {
  await browser?.close();
});

// A context where any request but the file itself fails, and every request is written down.
async function isolated(initScript) {
  const context = await browser.newContext(phone(390, 844, 3));
  const requests = [];
  await context.route("**/*", (route) => {
    requests.push(route.request().url());
    return route.request().url() === url ? route.continue() : route.abort();
  });
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  page.on("request", (r) => { if (!requests.includes(r.url())) requests.push(r.url()); });
  return { context, page, requests };
}

test("the playable plays from file:// with no request, wins its levels by touch and ends on its end card", async () => {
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
  assert.deepEqual(requests.filter((r) => r !== url), [], "nothing was asked of the network");
  await context.close();
});

test("under MRAID the playable starts once the container is ready, pauses out of view, and installs with mraid.open", async () => {
  const { context, page, requests } = await isolated(() => {
    const listeners = {};
    let state = "loading";
    window.__mraid = { opened: [], fire: (name, ...args) => (listeners[name] || []).forEach((f) => f(...args)) };
    window.mraid = {
      getVersion: () => "2.0",
      getState: () => state,
      isViewable: () => true,
      addEventListener: (name, f) => { (listeners[name] = listeners[name] || []).push(f); },
      removeEventListener: () => {},
      open: (target) => window.__mraid.opened.push(target),
    };
    window.__mraid.ready = () => { state = "default"; window.__mraid.fire("ready"); };
  });
  await page.goto(url);
  await page.waitForTimeout(1000);
  assert.equal(await page.evaluate(() => !!window.Module.calledRun), false, "nothing runs before the container is ready");
  await page.evaluate(() => window.__mraid.ready());
  await page.waitForFunction(() => document.documentElement.dataset.spotfight === "ready");
  await page.evaluate(() => window.__mraid.fire("viewableChange", false));
  assert.equal(await hook(page, "paused"), true, "out of view: paused");
  await page.evaluate(() => window.__mraid.fire("viewableChange", true));
  assert.equal(await hook(page, "paused"), false, "in view again: playing");
  await tapStart(page);
  await page.locator("#install").tap();
  const opened = await page.evaluate(() => window.__mraid.opened);
  assert.equal(opened.length, 1);
  assert.match(opened[0], /^https:\/\//);
  assert.deepEqual(requests.filter((r) => r !== url), [], "nothing was asked of the network");
  await context.close();
});
