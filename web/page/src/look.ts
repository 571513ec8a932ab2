// Colours (light, dark, or the system's) and the presentation mode with
// large type for the projector.

export type Colours = "system" | "light" | "dark" | "contrast";
export const colourChoices: Array<[Colours, string]> = [
  ["light", "Hell"], ["dark", "Dunkel"], ["contrast", "Hoher Kontrast"], ["system", "System"],
];

const systemDark = matchMedia("(prefers-color-scheme: dark)");
let chosen: Colours = "system";

// The style sheet knows three themes; "system" is the one the system's
// setting names now, and follows it when it changes.
function showColours(): void {
  document.documentElement.dataset.theme =
    chosen === "system" ? (systemDark.matches ? "dark" : "light") : chosen;
}
systemDark.addEventListener("change", showColours);

export function applyColours(colours: Colours): void {
  chosen = colours;
  showColours();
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
