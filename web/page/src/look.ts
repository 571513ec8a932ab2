// Colours (light, dark, or the system's) and the presentation mode with
// large type for the projector.

export type Colours = "system" | "light" | "dark";
export const colourChoices: Array<[Colours, string]> = [
  ["light", "Hell"], ["dark", "Dunkel"], ["system", "System"],
];

export function applyColours(colours: Colours): void {
  if (colours === "system") {
    delete document.documentElement.dataset.theme;
  } else {
    document.documentElement.dataset.theme = colours;
  }
}

export function inPresentation(): boolean {
  return document.body.classList.contains("presentation");
}

/** Large type, and the whole screen where the browser allows it. */
export function setPresentation(on: boolean): void {
  document.body.classList.toggle("presentation", on);
  if (on && !document.fullscreenElement) {
    document.documentElement.requestFullscreen?.().catch(() => {});
  } else if (!on && document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  }
}

// Leaving the browser's full screen (its own Esc) leaves the presentation too.
document.addEventListener("fullscreenchange", () => {
  if (!document.fullscreenElement) {
    document.body.classList.remove("presentation");
  }
});
