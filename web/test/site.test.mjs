// The site as a phone sees it: what the server sends, installing it, playing it offline and after an
// update, losing the WebGL context, a browser without WebGL 2, and the page never zooming, scrolling
// or selecting.
//   node --test site.test.mjs [SITE_DIR]      (default ../../build/web/site)
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, test } from "node:test";
import { launch, launchWithProfile, openGame, phone, serve } from "./harness.mjs";
import { WINNING_ORDERS, hook, tapStart, waitFor, waitGameSeconds, winLevel } from "./game.mjs";

const siteDir = resolve(process.argv[2] || new URL("../../build/web/site", import.meta.url).pathname);
// What a first visit downloads, compressed, at most.
// The goal for a first visit is 300,000 B gzip; the page is over it since it carries the hint's
// solver and the day's generator (README), so this guards the size reached against growing further.
const PAGE_BUDGET = 325 * 1000;

let server;
let browser;

before(async () => {
  server = await serve(siteDir);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// One request with the given Accept-Encoding: the status, the headers and the body's size on the wire.
function get(url, encoding) {
  return new Promise((done, failed) => {
    request(url, { headers: { "Accept-Encoding": encoding } }, (response) => {
      let size = 0;
      response.on("data", (chunk) => { size += chunk.length; });
      response.on("end", () => done({ status: response.statusCode, headers: response.headers, size }));
    }).on("error", failed).end();
  });
}

const siteFile = (pattern) => readdirSync(siteDir).find((name) => pattern.test(name));

test("the server sends each file precompressed, with its type and caching, and a first visit fits the budget", async () => {
  const cases = [
    [siteFile(/^spotfight\.[0-9a-f]{10}\.wasm$/), "application/wasm", "immutable"],
    [siteFile(/^spotfight\.[0-9a-f]{10}\.js$/), "text/javascript; charset=utf-8", "immutable"],
    [siteFile(/^spotfight\.[0-9a-f]{10}\.data$/), "application/octet-stream", "immutable"],
    ["", "text/html; charset=utf-8", "no-cache"],
    ["sw.js", "text/javascript; charset=utf-8", "no-cache"],
    ["manifest.webmanifest", "application/manifest+json", "no-cache"],
  ];
  for (const [name, type, caching] of cases) {
    for (const [accepts, sent] of [["br, gzip", "br"], ["gzip", "gzip"], ["identity", undefined]]) {
      const response = await get(server.url + name, accepts);
      assert.equal(response.status, 200, `${name || "/"} is served`);
      assert.equal(response.headers["content-type"], type, `${name || "/"} has its type`);
      assert.equal(response.headers["content-encoding"], sent, `${name || "/"} asked with ${accepts}`);
      assert.match(response.headers["cache-control"], new RegExp(caching), `${name || "/"} caching`);
    }
  }
  assert.equal((await get(server.url + "missing.js", "br")).status, 404);
  assert.equal((await get(server.url + "../../etc/passwd", "br")).status, 404);

  // A first visit: every file the page asks for, counted gzip (what the budget counts; a browser
  // that takes brotli gets less).
  const context = await browser.newContext(phone(360, 640, 2));
  const page = await context.newPage();
  const asked = new Set();
  page.on("request", (r) => asked.add(new URL(r.url()).pathname.replace(/\/$/, "/index.html")));
  await openGame(page, server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const gzipped = (path) => statSync(join(siteDir, path.slice(1) + ".gz")).size;
  const bytes = [...asked].reduce((sum, path) => sum + gzipped(path), 0);
  const onDisk = readdirSync(siteDir).filter((n) => n.endsWith(".gz")).reduce((sum, n) => sum + statSync(join(siteDir, n)).size, 0);
  console.log(`a first visit is ${bytes} B gzip: ${[...asked].join(", ")} (every file of the site: ${onDisk} B)`);
  assert.ok(asked.has("/index.html") && [...asked].some((path) => path.endsWith(".wasm")), [...asked].join(", "));
  assert.ok(bytes <= PAGE_BUDGET, `a first visit is ${bytes} B gzip, over ${PAGE_BUDGET} B`);
  await context.close();
});

test("the site installs: no installability errors, the icons are there, the maskable one full-bleed, each kept once", async () => {
  const profile = mkdtempSync(join(tmpdir(), "spotfight-profile-"));
  const context = await launchWithProfile(profile, phone(390, 844, 3));
  after(() => rmSync(profile, { recursive: true, force: true }));
  // What the service worker fetches to keep.
  const kept = [];
  context.on("request", (r) => { if (r.serviceWorker()) kept.push(new URL(r.url()).pathname); });
  const page = context.pages()[0] || (await context.newPage());
  await openGame(page, server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const icons = kept.filter((path) => path.endsWith(".png"));
  assert.equal(icons.length, 5, `the worker keeps the five icons: ${kept.join(", ")}`);
  assert.equal(new Set(icons).size, icons.length, `each icon is fetched once: ${icons.join(", ")}`);
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, []);
  const manifest = JSON.parse(readFileSync(join(siteDir, "manifest.webmanifest"), "utf8"));
  assert.equal(manifest.display, "standalone");
  assert.equal(manifest.orientation, "portrait");
  const sizes = await page.evaluate(async (list) => Promise.all(list.map(async (icon) => {
    const image = new Image();
    image.src = icon.src;
    await image.decode();
    return `${image.naturalWidth}x${image.naturalHeight} ${icon.purpose}`;
  })), manifest.icons);
  assert.deepEqual(sizes, ["192x192 any", "512x512 any", "512x512 maskable"]);
  // The maskable icon is opaque to its corners (the platform cuts its own shape).
  const corner = await page.evaluate(async (src) => {
    const image = new Image();
    image.src = src;
    await image.decode();
    const canvas = new OffscreenCanvas(image.naturalWidth, image.naturalHeight);
    const context2d = canvas.getContext("2d");
    context2d.drawImage(image, 0, 0);
    return context2d.getImageData(0, 0, 1, 1).data[3];
  }, manifest.icons.find((icon) => icon.purpose === "maskable").src);
  assert.equal(corner, 255);
  for (const rel of ["icon", "apple-touch-icon"])
    assert.equal((await get(server.url + await page.getAttribute(`link[rel="${rel}"]`, "href"), "br")).status, 200, rel);
  await context.close();
});

test("after one visit the game plays offline, and a new build replaces the old one cleanly", async () => {
  // A copy of the site, so that a new build can be put in its place.
  const copy = mkdtempSync(join(tmpdir(), "spotfight-site-"));
  cpSync(siteDir, copy, { recursive: true });
  const local = await serve(copy);
  const context = await browser.newContext(phone(360, 640, 2));
  try {
    const page = await context.newPage();
    await openGame(page, local.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await waitFor(page, "the service worker to control the page", () => page.evaluate(async () => {
      if (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 100));
      return !!navigator.serviceWorker.controller;
    }));
    const first = await page.evaluate(() => caches.keys());
    assert.equal(first.length, 1);

    await context.setOffline(true);
    await page.reload();
    await openGame(page, local.url);
    await tapStart(page);
    await winLevel(page, WINNING_ORDERS[0]);
    await context.setOffline(false);

    // A new build is deployed: its page and its worker name it (and the worker its cache) by another name.
    const build = /"spotfight-" \+ "([0-9a-f]+)"/.exec(readFileSync(join(copy, "sw.js"), "utf8"))?.[1];
    assert.ok(build, "the worker names its cache after the build");
    for (const name of ["sw.js", "index.html"]) {
      const text = readFileSync(join(copy, name), "utf8");
      assert.ok(text.includes(`"${build}"`), `${name} names the build`);
      writeFileSync(join(copy, name), text.replaceAll(`"${build}"`, '"0newbuild0"'));
      for (const packed of [".gz", ".br"]) rmSync(join(copy, name + packed));
    }
    await page.reload();
    await openGame(page, local.url);
    // The page itself picks the new build up once it runs: nothing else asks the browser here.
    await waitFor(page, "the new build's worker and its cache alone", async () => page.evaluate(async () => {
      const keys = await caches.keys();
      return keys.length === 1 && keys[0] === "spotfight-0newbuild0" &&
        /build=0newbuild0$/.test(navigator.serviceWorker.controller?.scriptURL || "");
    }));
  } finally {
    await context.close();
    await local.close();
    rmSync(copy, { recursive: true, force: true });
  }
});

test("a lost WebGL context comes back and the game carries on where it was", async () => {
  const context = await browser.newContext(phone(360, 640, 2));
  const page = await context.newPage();
  await openGame(page, server.url);
  await tapStart(page);
  const lose = (how) => page.evaluate((h) => {
    const extension = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
    window.__spotfightLoseContext = window.__spotfightLoseContext || extension;
    window.__spotfightLoseContext[h]();
  }, how);
  await lose("loseContext");
  await waitFor(page, "the loss in the log", async () => (await hook(page, "logLines")).some((l) => l.startsWith("warning: The WebGL context was lost")));
  await waitGameSeconds(page, 0.5);
  await lose("restoreContext");
  await waitFor(page, "the context back in the log", async () => (await hook(page, "logLines")).includes("info: The WebGL context is back; drawing again"));
  await waitGameSeconds(page, 0.5);
  // Drawn again: the canvas is not one flat colour.
  const shot = await page.locator("#canvas").screenshot();
  assert.ok(new Set(shot.subarray(shot.length / 2, shot.length / 2 + 4000)).size > 8, "the board is drawn after the restore");
  await winLevel(page, WINNING_ORDERS[0]);
  await context.close();
});

test("without WebGL 2 the page says so in plain words and downloads nothing more", async () => {
  const context = await browser.newContext(phone(360, 640, 2));
  await context.addInitScript(() => { delete window.WebGL2RenderingContext; });
  const page = await context.newPage();
  const requested = [];
  page.on("request", (r) => requested.push(new URL(r.url()).pathname));
  await page.goto(server.url);
  await page.waitForFunction(() => document.documentElement.dataset.spotfight === "failed");
  assert.match(await page.locator("#status .text").innerText(), /This browser cannot show the game/);
  assert.ok(!requested.some((path) => /\.(js|wasm|data)$/.test(path)), `nothing of the game was fetched: ${requested}`);
  await context.close();
});

test("the page never zooms, scrolls or selects, and keeps the game inside the safe area", async () => {
  const context = await browser.newContext(phone(844, 390, 3));
  const page = await context.newPage();
  await openGame(page, server.url);
  const cdp = await context.newCDPSession(page);
  // A pinch on the bar beside the game, and a double tap.
  await cdp.send("Input.synthesizePinchGesture", { x: 60, y: 200, scaleFactor: 4, gestureSourceType: "touch" });
  await page.touchscreen.tap(60, 200);
  await page.touchscreen.tap(60, 200);
  await page.waitForTimeout(400);
  assert.equal(await page.evaluate(() => window.visualViewport.scale), 1, "no zoom");
  assert.equal(await page.evaluate(() => { document.execCommand("selectAll"); return String(window.getSelection()); }), "", "no selection");
  assert.equal(await page.evaluate(() => getComputedStyle(document.body).touchAction), "none");

  await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 0, left: 47, bottom: 21, right: 47 } });
  await page.waitForTimeout(300);
  const box = await page.evaluate(() => document.getElementById("canvas").getBoundingClientRect().toJSON());
  assert.ok(box.bottom <= 390 - 21 + 0.5 && box.top >= 0, `the canvas stays above the home indicator: ${JSON.stringify(box)}`);
  await context.close();
});
