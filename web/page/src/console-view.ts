// The console: what the program prints, its trace lines and the end line,
// appended only, bounded to the newest lines; and the number input behind
// the prompt while a read waits. Lines arrive in bursts from the run; they
// are drawn once per frame, in blocks, so a fast run costs few DOM changes.

import { consoleLineLimit } from "./run-protocol.ts";

export const numberPrompt = "Bitte geben Sie eine Zahl ein: ";
const blockLines = 1000;
const pendingLimit = 8 * 1024 * 1024;

// A block's text holds its lines, each followed by "\n".
interface Block {
  element: HTMLElement;
  text: string;
  count: number;
}

// Where the text after `lines` lines begins (each line ends in "\n").
function afterLines(text: string, from: number, lines: number): number {
  let at = from;
  for (let i = 0; i < lines && at < text.length; ++i) {
    at = text.indexOf("\n", at) + 1;
  }
  return at;
}

function countLines(text: string): number {
  let count = 0;
  for (let at = text.indexOf("\n"); at >= 0; at = text.indexOf("\n", at + 1)) {
    ++count;
  }
  return count;
}

// What the number input accepts: digits anywhere, "-" only in front.
export function acceptsNumberText(text: string): boolean {
  return /^-?[0-9]*$/.test(text);
}

export class ConsoleView {
  private readonly blocks: Block[] = [];
  private lineCount = 0;
  private pending = "";
  private frame = 0;
  private input: HTMLElement | null = null;

  constructor(private readonly host: HTMLElement) {}

  /** Text from the core: whole lines, each followed by "\n". */
  append(text: string): void {
    if (text === "") {
      return;
    }
    this.pending += text;
    // A hidden page draws no frames; the text waiting must not grow without end.
    if (this.pending.length > pendingLimit) {
      this.flush();
    } else if (!this.frame) {
      this.frame = requestAnimationFrame(() => this.flush());
    }
  }

  clear(): void {
    this.flush();
    for (const block of this.blocks.splice(0)) {
      block.element.remove();
    }
    this.lineCount = 0;
  }

  /** The console's lines as the core wrote them (the prompt waiting excluded). */
  lines(): string[] {
    this.flush();
    return this.blocks.flatMap((block) => block.text.split("\n").slice(0, -1));
  }

  /** Schritt zurück: the newest `count` lines go again. */
  takeBack(count: number): void {
    this.flush();
    let left = Math.min(count, this.lineCount);
    while (left > 0) {
      const last = this.blocks[this.blocks.length - 1];
      const taken = Math.min(left, last.count);
      if (taken === last.count) {
        last.element.remove();
        this.blocks.pop();
      } else {
        const lines = last.text.split("\n").slice(0, -1);
        last.text = lines.slice(0, lines.length - taken).map((line) => line + "\n").join("");
        last.count -= taken;
        last.element.textContent = last.text;
      }
      this.lineCount -= taken;
      left -= taken;
    }
  }

  /** Shows the prompt with a number field; `answer` gets the typed text on Enter. */
  ask(answer: (typed: string) => void): void {
    this.flush();
    this.cancelQuestion();
    const line = document.createElement("div");
    line.className = "prompt";
    const field = document.createElement("input");
    field.type = "text";
    field.inputMode = "numeric";
    field.autocomplete = "off";
    field.spellcheck = false;
    field.setAttribute("aria-label", "Zahl eingeben");
    field.addEventListener("beforeinput", (event) => {
      if (event.inputType.startsWith("delete") || event.inputType.startsWith("history")) {
        return;
      }
      const inserted = event.data ?? event.dataTransfer?.getData("text/plain") ?? "";
      const start = field.selectionStart ?? field.value.length;
      const end = field.selectionEnd ?? start;
      const result = field.value.slice(0, start) + inserted + field.value.slice(end);
      if (!acceptsNumberText(result)) {
        event.preventDefault();
      }
    });
    field.addEventListener("keydown", (event) => {
      if (event.key === "Enter") {
        event.preventDefault();
        const typed = field.value;
        this.cancelQuestion();
        answer(typed);
      }
    });
    line.append(numberPrompt, field);
    this.host.append(line);
    this.input = line;
    this.scrollToEnd();
    field.focus();
  }

  /** Whether the prompt waits for a number. */
  asking(): boolean {
    return this.input !== null;
  }

  /** Takes the waiting prompt away (the run went on or was aborted). */
  cancelQuestion(): void {
    this.input?.remove();
    this.input = null;
  }

  focusInput(): void {
    this.input?.querySelector("input")?.focus();
  }

  private flush(): void {
    if (this.frame) {
      cancelAnimationFrame(this.frame);
      this.frame = 0;
    }
    if (this.pending === "") {
      return;
    }
    let text = this.pending;
    this.pending = "";
    let fresh = countLines(text);
    // More than the console holds: only the newest lines are drawn at all.
    if (fresh >= consoleLineLimit) {
      text = text.slice(afterLines(text, 0, fresh - consoleLineLimit));
      fresh = consoleLineLimit;
      for (const block of this.blocks.splice(0)) {
        block.element.remove();
      }
      this.lineCount = 0;
    }
    let at = 0;
    while (at < text.length) {
      let block = this.blocks[this.blocks.length - 1];
      if (!block || block.count >= blockLines) {
        block = { element: document.createElement("div"), text: "", count: 0 };
        block.element.className = "block";
        this.host.insertBefore(block.element, this.input);
        this.blocks.push(block);
      }
      const taken = Math.min(blockLines - block.count, fresh);
      const end = afterLines(text, at, taken);
      const part = text.slice(at, end);
      block.text += part;
      block.count += taken;
      block.element.append(part);
      this.lineCount += taken;
      fresh -= taken;
      at = end;
    }
    this.trim();
    this.scrollToEnd();
  }

  private trim(): void {
    while (this.lineCount > consoleLineLimit) {
      const first = this.blocks[0];
      const excess = this.lineCount - consoleLineLimit;
      if (first.count <= excess) {
        first.element.remove();
        this.blocks.shift();
        this.lineCount -= first.count;
      } else {
        first.text = first.text.slice(afterLines(first.text, 0, excess));
        first.count -= excess;
        first.element.textContent = first.text;
        this.lineCount -= excess;
      }
    }
  }

  private scrollToEnd(): void {
    this.host.scrollTop = this.host.scrollHeight;
  }
}
