// The single-file playable's loader: everything is in this page; the one request it makes is for the
// ad container's `mraid.js` (the script in the head), which containers that inject their MRAID bridge
// only on that request need, and which fails harmlessly everywhere else. With a bridge (from that
// request or put there by the container beforehand) the game starts once the container is ready,
// plays only while the ad is shown (state "default", "expanded" or "resized") and viewable, is silent
// while the device's volume is 0, and opens the store with mraid.open; without one it plays at once.
// It plays the first levels with a profile of its own in memory and ends on an end card with an
// install button.
(function () {
  "use strict";
  const config = SPOTFIGHT_PLAYABLE;
  const mraid = window.mraid && typeof window.mraid.addEventListener === "function" ? window.mraid : null;
  if (!window.spotfightCanRun) return;

  // The host's storage is not the game's: every showing starts afresh and leaves nothing behind.
  const kept = new Map();
  const memory = {
    get length() { return kept.size; },
    key: (i) => [...kept.keys()][i] ?? null,
    getItem: (k) => (kept.has(String(k)) ? kept.get(String(k)) : null),
    setItem: (k, v) => { kept.set(String(k), String(v)); },
    removeItem: (k) => { kept.delete(String(k)); },
    clear: () => kept.clear(),
  };
  Object.defineProperty(window, "localStorage", { configurable: true, get: () => memory });

  function bytesOf(id) {
    const text = atob(document.getElementById(id).textContent.trim());
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }
  Module.wasmBinary = bytesOf("spotfight-wasm");
  const data = bytesOf("spotfight-data").buffer;
  Module.getPreloadedPackage = () => data;
  Module.locateFile = (path) => path;

  // What the container says about the ad; without a bridge it is shown, in view, with sound.
  const SHOWN_STATES = ["default", "expanded", "resized"];
  const host = {
    state: mraid && mraid.getState ? mraid.getState() : "default",
    viewable: mraid && mraid.isViewable ? mraid.isViewable() !== false : true,
    volume: null,
    ended: false,
  };
  const playing = () => !host.ended && SHOWN_STATES.includes(host.state) && host.viewable;
  // The game follows the container once it runs; what was said before holds from its first frame.
  function follow() {
    if (!window.spotfight.ready()) return;
    window.spotfight.setHostPaused(!playing());
    window.spotfight.setHostVolume(playing() && host.volume !== 0 ? 1 : 0);
  }

  function install() {
    if (mraid && typeof mraid.open === "function") mraid.open(config.url);
    else window.open(config.url, "_blank");
  }

  function showEndCard() {
    host.ended = true;
    follow();
    const card = document.getElementById("endcard");
    card.hidden = false;
    document.documentElement.dataset.spotfightEndcard = "shown";
  }

  // A level is won when its win screen (the one with Continue) comes up.
  function watchLevels() {
    let won = 0;
    let showing = false;
    const timer = setInterval(() => {
      const now = window.spotfight.buttonScreenPoint("continue") !== null;
      if (now && !showing && ++won >= config.levels) {
        clearInterval(timer);
        showEndCard();
      }
      showing = now;
    }, 100);
  }

  let started = false;
  function start() {
    if (started) return;
    started = true;
    document.getElementById("endcard-install").addEventListener("click", install);
    document.getElementById("install").addEventListener("click", install);
    window.addEventListener("spotfightready", () => { follow(); watchLevels(); }, { once: true });
    const engine = document.createElement("script");
    engine.textContent = document.getElementById("spotfight-engine").textContent;
    window.spotfightFirstShown.then(() => document.body.appendChild(engine));
  }

  if (!mraid) {
    start();
    return;
  }
  const listen = (name, handler) => mraid.addEventListener(name, (...args) => { handler(...args); follow(); });
  listen("stateChange", (state) => { host.state = state; if (state !== "loading") start(); });
  listen("viewableChange", (viewable) => { host.viewable = viewable !== false; });
  // The newer containers' share of the ad on screen, in place of viewableChange.
  listen("exposureChange", (percentage) => { if (typeof percentage === "number") host.viewable = percentage > 0; });
  // The device's volume in percent; null where the container cannot tell.
  listen("audioVolumeChange", (percentage) => { host.volume = typeof percentage === "number" ? percentage : null; });
  if (host.state === "loading")
    listen("ready", () => {
      const state = mraid.getState ? mraid.getState() : "default";
      host.state = state === "loading" ? "default" : state;
      start();
    });
  else start();
})();
