// The Info box, as the window's: the commands of the syntax in effect, the
// licence, the change log and the credits, on pages of their own. The
// change log and the credits are the files the window shows.
import licence from "../../../LICENSE?raw";
import changeLog from "../../../ui/resources/ChangeLog.txt?raw";
import credits from "../../../ui/resources/Credits.txt?raw";

// The file's last line break ends its text, as in the window.
const withoutLastBreak = (text: string) => text.replace(/\n$/, "");

export function showAbout(reference: string[]): void {
  const dialog = document.createElement("dialog");
  dialog.className = "about";
  dialog.setAttribute("aria-labelledby", "about-title");
  const title = document.createElement("h2");
  title.id = "about-title";
  title.textContent = "Info...";
  const tabs = document.createElement("div");
  tabs.setAttribute("role", "tablist");
  const pages: Array<[string, string]> = [
    ["Mnemonics", reference.join("\n")],
    ["Lizenz", licence],
    ["ChangeLog", withoutLastBreak(changeLog)],
    ["Credits", withoutLastBreak(credits)],
  ];
  const panels = pages.map(([caption, text], index) => {
    const tab = document.createElement("button");
    tab.type = "button";
    tab.setAttribute("role", "tab");
    tab.id = `about-tab-${index}`;
    tab.textContent = caption;
    const panel = document.createElement("pre");
    panel.setAttribute("role", "tabpanel");
    panel.setAttribute("aria-labelledby", tab.id);
    panel.tabIndex = 0;
    panel.textContent = text;
    tab.addEventListener("click", () => choose(index));
    tabs.append(tab);
    return { tab, panel };
  });
  // Only the chosen tab is on the Tab key's way; the arrow keys, Home and End
  // choose among them, as in any tab list.
  const choose = (chosen: number) => {
    for (const [index, { tab, panel }] of panels.entries()) {
      tab.setAttribute("aria-selected", String(index === chosen));
      tab.tabIndex = index === chosen ? 0 : -1;
      panel.hidden = index !== chosen;
    }
  };
  choose(0);
  tabs.addEventListener("keydown", (event) => {
    const current = panels.findIndex(({ tab }) => tab === document.activeElement);
    const last = panels.length - 1;
    const next = { ArrowRight: current + 1, ArrowLeft: current - 1, Home: 0, End: last }[event.key];
    if (current < 0 || next === undefined) {
      return;
    }
    event.preventDefault();
    const wrapped = next > last ? 0 : next < 0 ? last : next;
    choose(wrapped);
    panels[wrapped].tab.focus();
  });
  const close = document.createElement("button");
  close.type = "button";
  close.textContent = "Schließen";
  close.addEventListener("click", () => dialog.close());
  dialog.addEventListener("close", () => dialog.remove());
  dialog.append(title, tabs, ...panels.map(({ panel }) => panel), close);
  document.body.append(dialog);
  dialog.showModal();
  close.focus();
}
