// Shared by the browser test and the screenshot script: serves the built page on 127.0.0.1 and
// starts Debian's Chromium headless through playwright-core.
import { execFileSync } from "node:child_process";
import { createReadStream, existsSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize, resolve, sep } from "node:path";
import { chromium } from "playwright-core";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

// Serves a folder's files on 127.0.0.1 at a free port; resolves to { url, close() }.
export function serve(folder) {
  const root = resolve(folder);
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const file = normalize(join(root, path === "/" ? "index.html" : path));
    if ((file !== root && !file.startsWith(root + sep)) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end("not found");
      return;
    }
    response.writeHead(200, {
      "Content-Type": TYPES[extname(file)] || "application/octet-stream",
      "Cache-Control": "no-store",
    });
    createReadStream(file).pipe(response);
  });
  return new Promise((done, failed) => {
    server.once("error", failed);
    server.listen(0, "127.0.0.1", () => {
      done({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((closed) => server.close(closed)),
      });
    });
  });
}

// The chromium on PATH (Debian's package); never a downloaded one.
export function chromiumPath() {
  const named = process.env.CHROMIUM || "chromium";
  try {
    return execFileSync("sh", ["-c", `command -v "${named}"`], { encoding: "utf8" }).trim();
  } catch {
    throw new Error(`${named} is not on PATH: install Debian's chromium package (apt-get install chromium)`);
  }
}

// Starts headless Chromium (playwright gives it a fresh, empty profile of its own).
export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // The sandbox cannot run as root; every other user keeps it.
    chromiumSandbox: process.getuid?.() !== 0,
    args: [
      "--disable-gpu",
      "--enable-unsafe-swiftshader",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

// A phone: touch, mobile viewport, the given CSS size and device pixel ratio.
export function phone(width, height, deviceScaleFactor) {
  return { viewport: { width, height }, deviceScaleFactor, isMobile: true, hasTouch: true };
}

// Opens the page and waits until the game shows its first frame; fails with the page's reason.
export async function openGame(page, url, timeout = 60000) {
  const lines = [];
  page.on("console", (message) => lines.push(`${message.type()}: ${message.text()}`));
  page.on("pageerror", (error) => lines.push(`pageerror: ${error.message}`));
  await page.goto(url);
  try {
    await page.waitForFunction(() => document.documentElement.dataset.spotfight, null, { timeout });
  } catch (error) {
    throw new Error(`the game did not start within ${timeout} ms; the console said:\n${lines.join("\n")}`);
  }
  const state = await page.evaluate(() => document.documentElement.dataset.spotfight);
  if (state !== "ready")
    throw new Error(`the game could not start: ${await page.locator("#status").innerText()}\n${lines.join("\n")}`);
  return lines;
}
