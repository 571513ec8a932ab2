// The button "Zuletzt geöffnet" and its menu, as the window's submenu of
// Datei: "1 summe.txt" and so on, a digit choosing its entry; disabled
// while the list is empty. The menu is built each time it opens, so it
// shows what another tab of the page has added meanwhile.
import { tell, tellOpenFailed } from "./dialogs.ts";
import type { FileHandle, OpenedFile } from "./files.ts";
import { addRecentFile, recentFiles, removeRecentFile, reopen } from "./recent-files.ts";
import type { KeptHandle } from "./recent-files.ts";

export class RecentMenu {
  readonly button = document.createElement("button");
  private menu: HTMLElement | null = null;

  /** `open` takes the file chosen, after the save question it asks itself. */
  constructor(private readonly open: (file: OpenedFile) => Promise<void>) {
    this.button.type = "button";
    this.button.id = "recent-files";
    this.button.textContent = "Zuletzt geöffnet";
    this.button.setAttribute("aria-haspopup", "menu");
    this.button.setAttribute("aria-expanded", "false");
    this.button.disabled = true;
    this.button.addEventListener("click", () => void (this.menu ? this.close() : this.show()));
    void this.refresh();
  }

  async add(handle: FileHandle): Promise<void> {
    await addRecentFile(handle);
    await this.refresh();
  }

  private async refresh(): Promise<void> {
    this.button.disabled = (await recentFiles()).length === 0;
  }

  private async show(): Promise<void> {
    const handles = await recentFiles();
    if (handles.length === 0) {
      this.button.disabled = true;
      return;
    }
    const menu = document.createElement("div");
    menu.className = "recent-menu";
    menu.setAttribute("role", "menu");
    menu.setAttribute("aria-label", "Zuletzt geöffnet");
    const entries = handles.map((handle, index) => {
      const entry = document.createElement("button");
      entry.type = "button";
      entry.setAttribute("role", "menuitem");
      entry.tabIndex = -1;
      entry.textContent = `${index + 1} ${handle.name}`;
      entry.addEventListener("click", () => {
        this.close();
        void this.choose(handle);
      });
      menu.append(entry);
      return entry;
    });
    menu.addEventListener("keydown", (event) => {
      const at = entries.indexOf(document.activeElement as HTMLButtonElement);
      const to = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: entries.length - 1 }[event.key];
      if (to !== undefined) {
        entries[(to + entries.length) % entries.length].focus();
      } else if (event.key === "Escape") {
        this.close();
        this.button.focus();
      } else if (/^[1-8]$/.test(event.key) && entries[Number(event.key) - 1]) {
        entries[Number(event.key) - 1].click();
      } else {
        return;
      }
      event.preventDefault();
      event.stopPropagation();
    });
    // Leaving the menu (a click elsewhere, Tab) closes it.
    menu.addEventListener("focusout", (event) => {
      if (!menu.contains(event.relatedTarget as Node | null) && event.relatedTarget !== this.button) {
        this.close();
      }
    });
    this.close();
    this.menu = menu;
    this.button.after(menu);
    const box = this.button.getBoundingClientRect();
    menu.style.left = `${box.left}px`;
    menu.style.top = `${box.bottom}px`;
    this.button.setAttribute("aria-expanded", "true");
    entries[0].focus();
  }

  private close(): void {
    // Taking the focused entry away fires focusout, which closes again.
    const menu = this.menu;
    this.menu = null;
    menu?.remove();
    this.button.setAttribute("aria-expanded", "false");
  }

  private async choose(handle: KeptHandle): Promise<void> {
    let file;
    try {
      file = await reopen(handle);
    } catch (error) {
      await tellOpenFailed(error);
      return;
    }
    if (file === "gone") {
      await removeRecentFile(handle);
      await this.refresh();
      await tell(`Die Datei „${handle.name}“ gibt es nicht mehr. Sie wird aus der Liste der ` +
                 "zuletzt geöffneten Dateien entfernt.");
    } else if (file) {
      await this.open(file);
    }
  }
}
