// Playing the page by touch through its test hook (window.spotfight): shared by the browser tests.
import assert from "node:assert/strict";

// The first bundled level is won by fighting spot 1, then spot 2; the second by 2, 4, 5, 3, 1.
export const WINNING_ORDERS = [[1, 2], [2, 4, 5, 3, 1]];
// Game time to let each fight play out.
export const FIGHT_SECONDS = 3;

export const hook = (page, expression, ...args) =>
  page.evaluate(([name, values]) => window.spotfight[name](...values), [expression, args]);

export async function waitFor(page, what, predicate, timeout = 30000) {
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

export async function waitGameSeconds(page, seconds) {
  const from = await hook(page, "gameTime");
  await waitFor(page, `${seconds} s of game time`, async () => (await hook(page, "gameTime")) >= from + seconds, 60000);
}

export async function tapButton(page, name) {
  const point = await waitFor(page, `the ${name} button`, () => hook(page, "buttonScreenPoint", name));
  await page.touchscreen.tap(point.x, point.y);
  return point;
}

export async function tapStart(page) {
  await tapButton(page, "start");
  await waitFor(page, "the start screen to close", async () => (await hook(page, "buttonScreenPoint", "start")) === null);
}

// Taps a spot where the game shows it.
export async function tapSpot(page, spot) {
  const point = await waitFor(page, `spot ${spot} on screen`, () => hook(page, "spotScreenPoint", spot));
  await page.touchscreen.tap(point.x, point.y);
}

// Taps the spots of a level in its winning order, letting each fight play out; ends on the win screen.
export async function winLevel(page, order) {
  for (const spot of order) {
    await tapSpot(page, spot);
    await waitGameSeconds(page, FIGHT_SECONDS);
  }
  await waitFor(page, "the win screen", () => hook(page, "buttonScreenPoint", "continue"));
}

// Every log line naming a spot as the target, in order.
export async function targets(page) {
  const log = await hook(page, "logLines");
  return log.flatMap((line) => {
    const m = /^info: Location spot with id (\d+) was set as a target$/.exec(line);
    return m ? [Number(m[1])] : [];
  });
}

export async function assertTargets(page, expected) {
  assert.deepEqual(await targets(page), expected, "each tap chose the spot it was aimed at, once");
}
