// Shared by the browser tests, the screenshot script and the load benchmark: serves the built site with
// the project's own server (web/tools/serve.py) on 127.0.0.1 and starts Debian's Chromium headless
// through playwright-core.
import { execFileSync, spawn } from "node:child_process";
import { chromium } from "playwright-core";

const SERVER = new URL("../tools/serve.py", import.meta.url).pathname;

// Serves a folder on 127.0.0.1 at a free port; resolves to { url, close() }.
export function serve(folder) {
  const server = spawn("/usr/bin/python3", [SERVER, "--quiet", "--port", "0", folder], { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((done, failed) => {
    let said = "";
    server.once("error", failed);
    server.once("exit", (code) => failed(new Error(`the server stopped (exit ${code}): ${said}`)));
    server.stdout.on("data", (chunk) => {
      said += chunk;
      const m = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(said);
      if (!m) return;
      server.removeAllListeners("exit");
      done({
        url: m[1],
        close: () => new Promise((closed) => { server.once("exit", closed); server.kill(); }),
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

const LAUNCH_ARGS = [
  "--disable-gpu",
  "--enable-unsafe-swiftshader",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

function launchOptions() {
  // The sandbox cannot run as root; every other user keeps it.
  return { executablePath: chromiumPath(), headless: true, chromiumSandbox: process.getuid?.() !== 0, args: LAUNCH_ARGS };
}

// Starts headless Chromium (playwright gives it a fresh, empty profile of its own).
export async function launch() {
  return chromium.launch(launchOptions());
}

// Headless Chromium with a profile in the given folder (not an incognito one, which cannot install a
// web app); resolves to its one browser context.
export async function launchWithProfile(profileDir, contextOptions) {
  return chromium.launchPersistentContext(profileDir, { ...launchOptions(), ...contextOptions });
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
