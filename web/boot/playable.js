// The single-file playable's loader: everything is in this page (no request leaves it). It plays the
// first levels with a profile of its own in memory, follows the ad container's MRAID 2.0 interface
// when there is one (starts once it is ready, pauses while out of view, opens the store with
// mraid.open), and ends on an end card with an install button.
(function () {
  "use strict";
  const config = SPOTFIGHT_PLAYABLE;
  const mraid = window.mraid;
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

  function install() {
    if (mraid && typeof mraid.open === "function") mraid.open(config.url);
    else window.open(config.url, "_blank");
  }

  function showEndCard() {
    window.spotfight.setHostPaused(true);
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

  function start() {
    document.getElementById("endcard-install").addEventListener("click", install);
    document.getElementById("install").addEventListener("click", install);
    window.addEventListener("spotfightready", watchLevels, { once: true });
    if (mraid) {
      const follow = (viewable) => {
        if (window.spotfight.ready() && !document.documentElement.dataset.spotfightEndcard) window.spotfight.setHostPaused(!viewable);
      };
      mraid.addEventListener("viewableChange", follow);
      window.addEventListener("spotfightready", () => follow(mraid.isViewable ? mraid.isViewable() : true), { once: true });
    }
    const engine = document.createElement("script");
    engine.textContent = document.getElementById("spotfight-engine").textContent;
    document.body.appendChild(engine);
  }

  if (mraid && mraid.getState && mraid.getState() === "loading") mraid.addEventListener("ready", start);
  else start();
})();
