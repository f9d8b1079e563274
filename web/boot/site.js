// The site's loader: fetches the build's content-named files and, once the game runs, installs the
// service worker that keeps them for offline play (and, after a deploy, the new build's worker).
(function () {
  "use strict";
  const files = SPOTFIGHT_FILES;
  if (!window.spotfightCanRun) return;
  Module.locateFile = (path) => files[path] || path;
  const script = document.createElement("script");
  script.src = files["spotfight.js"];
  script.async = true;
  script.onerror = () =>
    window.spotfightFail("The game could not be downloaded.\n\nCheck the connection and reload the page.",
                         "cannot load " + script.src);
  // The code is downloading already (the page's preloads); it runs once the painted start screen is up.
  window.spotfightFirstShown.then(() => document.body.appendChild(script));
  // Only after the first frame, so that it never competes with the first load. The worker's address
  // names the page's build: a newly deployed page registers its own worker, which the browser
  // installs at once (an update check at one address stalls for a minute while the game runs).
  if ("serviceWorker" in navigator && window.isSecureContext)
    window.addEventListener("spotfightready", () => {
      navigator.serviceWorker.register("sw.js?build=" + SPOTFIGHT_BUILD)
        .catch((error) => console.warn("offline play is not available: " + error));
    }, { once: true });
})();
