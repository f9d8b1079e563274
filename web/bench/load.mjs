// How fast the site starts, as the player sees it: serves build/web/site with the project's server,
// opens it in headless Chromium on a fresh 390x844 phone page several times, and reports, as medians
// of milliseconds from navigation:
//   first picture: the first frame on screen that shows the start screen (its PLAY, yellow), from the
//     browser's screencast of composited frames;
//   downloaded: the last of the files the game needs before its first frame has arrived;
//   game ready: the game's first frame drawn (it takes taps from then on), and the first composited
//     frame after it;
// and the bytes that crossed the wire before the first picture and before the game was ready.
//   node web/bench/load.mjs [--runs N] [--slow] [SITE_DIR]
// --slow: a slow phone: 400 kbit/s down, 400 ms round trip, a CPU four times slower.
// Needs web/test's packages (cd web/test && npm ci).
import { resolve } from "node:path";
import { inflateSync } from "node:zlib";
import { launch, openGame, phone, serve } from "../test/harness.mjs";

const args = process.argv.slice(2);
const option = (name) => { const i = args.indexOf(name); return i >= 0 ? args.splice(i, 2)[1] : undefined; };
const runs = Number(option("--runs") || 5);
const slowAt = args.indexOf("--slow");
const slow = slowAt >= 0 && args.splice(slowAt, 1).length > 0;
const siteDir = resolve(args[0] || new URL("../../build/web/site", import.meta.url).pathname);
const SLOW = { latency: 400, downloadThroughput: 400e3 / 8, uploadThroughput: 400e3 / 8, cpu: 4 };
const SIZE = [390, 844, 3];
// Screencast frames at a quarter of the page's CSS size: enough to see the PLAY button.
const SHRINK = 4;
const PLAY_YELLOW = [0xff, 0xc2, 0x1a];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The RGB of one pixel of a PNG screencast frame (8-bit RGB or RGBA, as Chromium writes them).
function pixel(png, x, y) {
  const width = png.readUInt32BE(16);
  const channels = png[25] === 6 ? 4 : 3;
  const parts = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    if (png.toString("ascii", at + 4, at + 8) === "IDAT") parts.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(parts));
  const stride = width * channels;
  let previous = Buffer.alloc(stride);
  let row;
  for (let r = 0; r <= y; ++r) {
    const filter = raw[r * (stride + 1)];
    const line = raw.subarray(r * (stride + 1) + 1, (r + 1) * (stride + 1));
    row = Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a
        : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      const predicted = [0, a, b, (a + b) >> 1, paeth][filter];
      row[i] = (line[i] + predicted) & 0xff;
    }
    previous = row;
  }
  return [...row.subarray(x * channels, x * channels + 3)];
}

const near = (rgb, target) => rgb.every((value, i) => Math.abs(value - target[i]) <= 24);

async function coldLoad(browser, url) {
  const context = await browser.newContext(phone(...SIZE));
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  if (slow) {
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", { offline: false, ...SLOW });
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: SLOW.cpu });
  }
  const frames = [];
  cdp.on("Page.screencastFrame", ({ data, metadata, sessionId }) => {
    frames.push({ at: metadata.timestamp * 1000, png: Buffer.from(data, "base64") });
    cdp.send("Page.screencastFrameAck", { sessionId }).catch(() => {});
  });
  const transfers = [];
  page.on("requestfinished", async (request) => {
    const sizes = await request.sizes().catch(() => null);
    const timing = request.timing();
    if (sizes) transfers.push({ end: timing.startTime + timing.responseEnd, bytes: sizes.responseBodySize + sizes.responseHeadersSize });
  });
  await cdp.send("Page.startScreencast", { format: "png", maxWidth: Math.round(SIZE[0] / SHRINK), maxHeight: Math.round(SIZE[1] / SHRINK) });
  await openGame(page, url, slow ? 120000 : 60000);
  const { origin, ready } = await page.evaluate(() => ({ origin: performance.timeOrigin, ready: window.spotfight.firstFrameMs() }));
  // The frame after the game's first: it is composited by then.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await page.waitForTimeout(300);
  await cdp.send("Page.stopScreencast");
  // Where PLAY shows on the shrunk frame.
  const play = await page.evaluate(() => {
    const box = document.querySelector('#first [data-first="play"]').getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  });
  const shown = frames.filter((f) => f.at >= origin).find((f) =>
    near(pixel(f.png, Math.floor(play.x / SHRINK), Math.floor(play.y / SHRINK)), PLAY_YELLOW));
  const firstPicture = shown ? shown.at - origin : NaN;
  const gameShown = frames.find((f) => f.at - origin >= ready);
  const before = (ms) => transfers.filter((t) => t.end <= origin + ms).reduce((sum, t) => sum + t.bytes, 0);
  const downloaded = Math.max(...transfers.filter((t) => t.end <= origin + ready).map((t) => t.end)) - origin;
  await context.close();
  return { firstPicture, downloaded, ready, gameShown: gameShown ? gameShown.at - origin : NaN,
    bytesBeforePicture: before(firstPicture), bytesBeforeReady: before(ready) };
}

const server = await serve(siteDir);
const browser = await launch();
const loads = [];
try {
  for (let run = 0; run < runs; ++run) loads.push(await coldLoad(browser, server.url));
} finally {
  await browser.close();
  await server.close();
}
const report = (label, key, unit) =>
  console.log(`  ${label}: median ${Math.round(median(loads.map((l) => l[key])))} ${unit} (${loads.map((l) => Math.round(l[key])).join(", ")})`);
console.log(`${runs} cold loads of ${siteDir} at ${SIZE[0]}x${SIZE[1]}` +
  (slow ? `, ${SLOW.downloadThroughput * 8 / 1000} kbit/s, ${SLOW.latency} ms round trip, CPU ${SLOW.cpu}x slower:` : ":"));
report("first picture (start screen composited)", "firstPicture", "ms");
report("the game's files downloaded (the last of them)", "downloaded", "ms");
report("game ready (its first frame drawn)", "ready", "ms");
report("game's first frame composited", "gameShown", "ms");
report("transferred before the first picture", "bytesBeforePicture", "B");
report("transferred before the game was ready", "bytesBeforeReady", "B");
