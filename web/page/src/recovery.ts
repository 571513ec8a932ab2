// Unsaved work kept in the browser (IndexedDB), as the window keeps it in
// a recovery folder: two seconds after the last change a copy is written,
// and the next visit offers it back. Every page holds a lock on its own
// copy while it is open, so another tab never offers the copy of a page
// that still has it (where the browser has no locks, plain http, every
// copy but the page's own is offered).
import { inStore as inDatabase } from "./browser-database.ts";
import type { FileFormat } from "./file-codec.ts";

export interface RecoveryCopy extends FileFormat {
  id: string;
  /** The file's name; empty for a new document. */
  name: string;
  text: string;
  /** When the copy was written, in milliseconds since 1970. */
  written: number;
}

const lockPrefix = "quarnel32-recovery-";
const delayMilliseconds = 2000;

const inStore = <T>(mode: IDBTransactionMode, work: (store: IDBObjectStore) => IDBRequest<T>) =>
  inDatabase("recovery", mode, work);

function isCopy(value: unknown): value is RecoveryCopy {
  const copy = value as RecoveryCopy;
  return typeof copy === "object" && copy !== null && typeof copy.id === "string" &&
    typeof copy.name === "string" && typeof copy.text === "string" &&
    typeof copy.written === "number" &&
    ["windows-1252", "utf-8", "utf-8-bom"].includes(copy.encoding) &&
    ["crlf", "lf", "cr"].includes(copy.lineBreak);
}

/** "Ungespeicherte Änderungen von NAME (dd.MM.yyyy HH:mm) wiederherstellen?" */
export function recoveryQuestion(copy: RecoveryCopy): string {
  const at = new Date(copy.written);
  const two = (n: number) => String(n).padStart(2, "0");
  const when = `${two(at.getDate())}.${two(at.getMonth() + 1)}.${at.getFullYear()} ` +
    `${two(at.getHours())}:${two(at.getMinutes())}`;
  return `Ungespeicherte Änderungen von ${copy.name || "unbenannt"} (${when}) wiederherstellen?`;
}

export class Recovery {
  readonly id = `${Date.now().toString(36)}-${Math.random().toString(36).slice(2)}`;
  private timer = 0;

  constructor() {
    // Held until the page goes: the promise never settles.
    navigator.locks?.request(lockPrefix + this.id, () => new Promise(() => {}));
  }

  /** After the next quiet two seconds `content` is asked: a copy to keep, or null to delete it. */
  schedule(content: () => Omit<RecoveryCopy, "id" | "written"> | null): void {
    clearTimeout(this.timer);
    this.timer = window.setTimeout(() => {
      const copy = content();
      void (copy ? this.write({ ...copy, id: this.id, written: Date.now() }) : this.remove());
    }, delayMilliseconds);
  }

  async write(copy: RecoveryCopy): Promise<void> {
    await inStore("readwrite", (store) => store.put(copy));
  }

  /** Saved, or back at the saved text: nothing to recover. */
  async remove(): Promise<void> {
    clearTimeout(this.timer);
    await inStore("readwrite", (store) => store.delete(this.id));
  }

  async forget(copy: RecoveryCopy): Promise<void> {
    await inStore("readwrite", (store) => store.delete(copy.id));
  }

  /** The copies of pages that are gone, oldest first; damaged ones are left alone. */
  async offers(): Promise<RecoveryCopy[]> {
    const all = (await inStore("readonly", (store) => store.getAll())).filter(isCopy);
    const free: RecoveryCopy[] = [];
    for (const copy of all) {
      if (copy.id !== this.id && await this.unheld(copy.id)) {
        free.push(copy);
      }
    }
    return free.sort((a, b) => a.written - b.written);
  }

  private async unheld(id: string): Promise<boolean> {
    if (!navigator.locks) {
      return true;
    }
    return navigator.locks.request(lockPrefix + id, { ifAvailable: true }, (lock) => lock !== null);
  }
}
