// The site's loader: fetches the build's content-named files and, once the game runs, installs the
// service worker that keeps them for offline play.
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
  document.body.appendChild(script);
  // Only after the first frame, so that it never competes with the first load. A registered worker is
  // asked to look for a new build at once: a deployed build shows from the next load on.
  if ("serviceWorker" in navigator && window.isSecureContext)
    window.addEventListener("spotfightready", () => {
      navigator.serviceWorker.getRegistration()
        .then((registration) => (registration ? registration.update() : navigator.serviceWorker.register("sw.js")))
        .catch((error) => console.warn("offline play is not available: " + error));
    }, { once: true });
})();
