// Where code and console stand: side by side with the values, as the page
// is designed, or on pages of their own, one at a time (the window's
// designed layout; on a phone or a narrow window each gets the whole
// width). The console's place shows the console or the Tests page. A run
// brings the console to the front, as in the window.

export type Layout = "side" | "pages";
export type Page = "code" | "console" | "tests";

export const layoutChoices: Array<[Layout, string]> = [
  ["side", "Code, Console und Werte nebeneinander"],
  ["pages", "Code und Console auf getrennten Seiten"],
];

const element = (id: string) => document.getElementById(id) as HTMLElement;

// Only on pages of their own is there a code page to choose.
const codeButton = document.createElement("button");
codeButton.type = "button";
codeButton.id = "show-code";
codeButton.textContent = "Code";
codeButton.addEventListener("click", () => showPage("code"));

let layout: Layout = "side";
// The page in front, and what the console's place shows.
let shown: Page = "console";
let consolePlace: Exclude<Page, "code"> = "console";

const onPages = () => layout === "pages";

const focusEditor = () => (document.querySelector("#editor .cm-content") as HTMLElement).focus();
// The console's place: the number prompt, the console, or the Tests page.
const focusConsole = () => (consolePlace === "tests" ? element("tests")
  : (document.querySelector("#console .prompt input") ?? element("console")) as HTMLElement).focus();
element("tests").tabIndex = -1; // for the keys to follow it there

function showAreas(): void {
  element("code-area").hidden = onPages() && shown !== "code";
  element("console-area").hidden = onPages() && shown === "code";
  for (const [id, page] of [["show-code", "code"], ["show-console", "console"],
    ["show-tests", "tests"]] as const) {
    document.getElementById(id)?.setAttribute("aria-pressed", String(shown === page));
  }
}

export function applyLayout(chosen: Layout): void {
  layout = chosen;
  document.body.dataset.layout = chosen;
  if (onPages()) {
    element("show-console").before(codeButton);
    // The code first, unless the keys are with the console.
    shown = element("console-area").contains(document.activeElement) ? consolePlace : "code";
  } else {
    codeButton.remove();
    shown = consolePlace;
  }
  showAreas();
}

/** Side by side, code is always shown: only the console's place changes. */
export function showPage(page: Page): void {
  if (page === "code" && !onPages()) {
    return;
  }
  const codeHadKeys = element("code-area").contains(document.activeElement);
  const consoleHadKeys = element("console-area").contains(document.activeElement);
  shown = page;
  if (page !== "code") {
    consolePlace = page;
  }
  element("console").hidden = consolePlace !== "console";
  element("tests").hidden = consolePlace !== "tests";
  showAreas();
  // Keys kept by a page that went would reach nothing the user sees.
  if (codeHadKeys && page !== "code" && onPages()) {
    focusConsole();
  } else if (consoleHadKeys && page === "code") {
    focusEditor();
  }
}

/** Umschalten Code/Console: the other page; side by side, the keys to the other pane. */
export function switchPage(): void {
  const inEditor = element("editor").contains(document.activeElement);
  if (onPages()) {
    showPage(shown === "code" ? "console" : "code");
    (shown === "code" ? focusEditor : focusConsole)();
  } else {
    (inEditor ? focusConsole : focusEditor)();
  }
}

element("show-console").addEventListener("click", () => showPage("console"));
element("show-tests").addEventListener("click", () => showPage("tests"));
