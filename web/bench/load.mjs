// How fast the site starts: serves build/web/site with the project's server, opens it in headless
// Chromium on a fresh phone-sized page several times, and reports what crossed the wire and when the
// first frame was drawn (milliseconds from navigation, as the game measures it), as medians.
//   node web/bench/load.mjs [--runs N] [--slow] [SITE_DIR]
// --slow: a slow phone network (1.6 Mbit/s down, 150 ms round trip) and a CPU four times slower.
// Needs web/test's packages (cd web/test && npm ci).
import { resolve } from "node:path";
import { launch, openGame, phone, serve } from "../test/harness.mjs";

const args = process.argv.slice(2);
const option = (name) => { const i = args.indexOf(name); return i >= 0 ? args.splice(i, 2)[1] : undefined; };
const runs = Number(option("--runs") || 5);
const slowAt = args.indexOf("--slow");
const slow = slowAt >= 0 && args.splice(slowAt, 1).length > 0;
const siteDir = resolve(args[0] || new URL("../../build/web/site", import.meta.url).pathname);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await serve(siteDir);
const browser = await launch();
const firstFrames = [];
const transfers = [];
try {
  for (let run = 0; run < runs; ++run) {
    const context = await browser.newContext(phone(390, 844, 3));
    const page = await context.newPage();
    if (slow) {
      const cdp = await context.newCDPSession(page);
      await cdp.send("Network.enable");
      await cdp.send("Network.emulateNetworkConditions", {
        offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8,
      });
      await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    }
    let bytes = 0;
    page.on("requestfinished", async (request) => {
      const sizes = await request.sizes().catch(() => null);
      if (sizes) bytes += sizes.responseBodySize + sizes.responseHeadersSize;
    });
    await openGame(page, server.url, slow ? 120000 : 60000);
    firstFrames.push(await page.evaluate(() => window.spotfight.firstFrameMs()));
    await page.waitForTimeout(200);
    transfers.push(bytes);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
console.log(`${runs} cold loads of ${siteDir}${slow ? " on a slow phone network with a 4x slower CPU" : ""}:`);
console.log(`  first frame: median ${Math.round(median(firstFrames))} ms (${firstFrames.map(Math.round).join(", ")})`);
console.log(`  transferred before the first frame: median ${median(transfers)} B`);
