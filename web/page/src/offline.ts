// Lets the browser keep the site for visits without a connection (a
// secure origin only: https or localhost; elsewhere the page simply needs
// its server).
export function keepForOffline(): void {
  if (!import.meta.env.PROD || !("serviceWorker" in navigator)) {
    return; // the development server's modules are not the site
  }
  // Beside the page, so that its scope is the page's folder, wherever that is.
  navigator.serviceWorker.register("./sw.js").catch(() => {
    // Without it the page works the same, only not offline.
  });
}
