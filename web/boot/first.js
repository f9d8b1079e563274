// Fills in the painted start screen before its first paint: the level and the sound switch as the
// saved profile has them (the playable has no saved profile: level 1, sound on), and the ground of
// that level's scenery behind it.
(function (texts, saved) {
  "use strict";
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
  const first = document.getElementById("first");
  first.querySelector('[data-first="level"]').textContent = texts.level + (level + 1);
  first.querySelector('[data-first="sound"]').textContent = muted ? texts.soundOff : texts.soundOn;
  if (texts.grounds.length)
    first.style.background = texts.grounds[Math.floor(level / texts.levelsPerScenery) % texts.grounds.length];
})(SPOTFIGHT_FIRST_TEXTS, SPOTFIGHT_FIRST_SAVED);
