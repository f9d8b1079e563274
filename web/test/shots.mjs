// Pictures of the web build on phone-sized pages, upright and on their side: the start screen, and the
// board once started.
//   node shots.mjs OUT_DIR [BUILD_DIR]      (default build dir ../../build/web/site)
import { mkdirSync } from "node:fs";
import { join, resolve } from "node:path";
import { launch, openGame, phone, serve } from "./harness.mjs";

const outDir = resolve(process.argv[2] || "/tmp/web-shots");
const buildDir = resolve(process.argv[3] || new URL("../../build/web/site", import.meta.url).pathname);
const PHONES = [
  [360, 640, 2],
  [390, 844, 3],
  [414, 896, 3],
  [844, 390, 3],
];

const settle = (page, seconds) =>
  page.evaluate(async (s) => {
    const from = window.spotfight.gameTime();
    while (window.spotfight.gameTime() < from + s) await new Promise((done) => setTimeout(done, 50));
  }, seconds);

mkdirSync(outDir, { recursive: true });
const server = await serve(buildDir);
const browser = await launch();
try {
  for (const [width, height, ratio] of PHONES) {
    const context = await browser.newContext(phone(width, height, ratio));
    const page = await context.newPage();
    await openGame(page, server.url);
    const name = `${width}x${height}@${ratio}x`;
    await settle(page, 1);
    await page.screenshot({ path: join(outDir, `start-${name}.png`) });
    const start = await page.evaluate(() => window.spotfight.buttonScreenPoint("start"));
    if (start) {
      await page.touchscreen.tap(start.x, start.y);
      await settle(page, 1.5);
      await page.screenshot({ path: join(outDir, `board-${name}.png`) });
    }
    console.log(`${name}: first frame after ${Math.round(await page.evaluate(() => window.spotfight.firstFrameMs()))} ms`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
console.log(`pictures in ${outDir}`);
