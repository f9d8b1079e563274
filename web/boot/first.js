// Fills in the painted start screen before its first paint: the level and the sound switch as the
// saved profile has them (the playable has no saved profile: level 1, sound on), and the ground of
// that level's scenery behind it. It shows once its font is ready (inlined, it takes a frame or two),
// all at once, never in another font first; window.spotfightFirstShown settles once it is on screen
// (the game's code waits for that: running it holds the page for a while).
(function (texts, saved) {
  "use strict";
  const first = document.getElementById("first");
  first.classList.add("wait");
  const fontReady = Promise.race([document.fonts.load("700 16px " + texts.font),
    new Promise((done) => setTimeout(done, 1000))]);
  window.spotfightFirstShown = fontReady.then(() => new Promise((shown) => {
    first.classList.remove("wait");
    requestAnimationFrame(() => setTimeout(shown));
  }));
  let level = 0;
  let muted = false;
  if (saved) {
    try {
      const profile = JSON.parse(localStorage.getItem("GameProfile") || "{}");
      if (Number.isSafeInteger(profile.levelIndex) && profile.levelIndex > 0) level = profile.levelIndex;
      muted = localStorage.getItem("SoundMuted") === "1";
    } catch (error) {
      // No storage, or a profile the game will read for itself: the first level's screen.
    }
  }
  first.querySelector('[data-first="level"]').textContent = texts.level + (level + 1);
  first.querySelector('[data-first="sound"]').textContent = muted ? texts.soundOff : texts.soundOn;
  if (texts.grounds.length)
    first.style.background = texts.grounds[Math.floor(level / texts.levelsPerScenery) % texts.grounds.length];
})(SPOTFIGHT_FIRST_TEXTS, SPOTFIGHT_FIRST_SAVED);
