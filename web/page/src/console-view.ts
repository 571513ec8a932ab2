// The console: what the program prints, its trace lines and the end line,
// appended only, bounded to the newest lines; and the number input behind
// the prompt while a read waits. A fast run brings up to the whole bound in
// one frame, so the lines stay the bytes the worker sent, and only the rows
// on screen become text and elements: a frame's work does not grow with
// the run's speed or the console's length.

import type { ConsoleBytes } from "../../core/src/quarnel-core.ts";
import { consoleLineLimit } from "./run-protocol.ts";

export const numberPrompt = "Bitte geben Sie eine Zahl ein: ";
const newline = 10;
// Rows drawn above and below the visible ones, so a small scroll shows text
// before the next frame.
const overscan = 20;
// Small pieces (a step's line, a read's prompt) are joined, so a long step
// sequence does not leave a hundred thousand pieces to search.
const joinBelow = 16 * 1024;
// Rows this near a piece's end are found from its end; others need the
// piece's index of lines.
const nearEnd = 1000;
const decoder = new TextDecoder();
const encoder = new TextEncoder();

// Lines as the core wrote them: UTF-8, each followed by "\n". Most pieces
// are replaced by newer ones before anyone scrolls to them, so where each
// line ends is only looked for when the piece is shown.
interface Piece {
  bytes: Uint8Array;
  count: number;
  // The number of the piece's first line among all lines appended.
  base: number;
  // ends[i]: where line i's "\n" is; made when first needed.
  ends?: Int32Array;
}

function lineEnds(piece: Piece): Int32Array {
  if (!piece.ends) {
    const ends = new Int32Array(piece.count);
    for (let at = -1, line = 0; line < piece.count; ++line) {
      at = piece.bytes.indexOf(newline, at + 1);
      ends[line] = at;
    }
    piece.ends = ends;
  }
  return piece.ends;
}

// Where the text of lines [from, to) of a piece lies (the last "\n" not
// included).
function byteRange(piece: Piece, from: number, to: number): [number, number] {
  if (!piece.ends && piece.count - from <= nearEnd) {
    // From the piece's end, which is the "\n" of its last line.
    let at = piece.bytes.length - 1;
    let end = at;
    for (let line = piece.count - 1; line >= from; --line) {
      if (line === to - 1) {
        end = at;
      }
      at = line === 0 ? -1 : piece.bytes.lastIndexOf(newline, at - 1);
    }
    return [at + 1, end];
  }
  const ends = lineEnds(piece);
  return [from === 0 ? 0 : ends[from - 1] + 1, ends[to - 1]];
}

function countLines(bytes: Uint8Array): number {
  let count = 0;
  for (let at = bytes.indexOf(newline); at >= 0; at = bytes.indexOf(newline, at + 1)) {
    ++count;
  }
  return count;
}

// What the number input accepts: digits anywhere, "-" only in front.
export function acceptsNumberText(text: string): boolean {
  return /^-?[0-9]*$/.test(text);
}

export class ConsoleView {
  private pieces: Piece[] = [];
  // Lines appended since the last clear, and the number of the first kept.
  private appended = 0;
  private first = 0;
  private frame = 0;
  private follow = true;
  private input: HTMLElement | null = null;
  private height = 16;
  // The view's height as last laid out, and the rows' text as last drawn.
  private viewHeight = 0;
  private drawn = "";
  // All lines' height, so the scroll bar is the whole console's; the rows
  // on screen lie in it where they belong.
  private readonly space = document.createElement("div");
  private readonly rows = document.createElement("div");

  constructor(private readonly host: HTMLElement) {
    this.space.style.position = "relative";
    this.rows.className = "rows";
    this.rows.style.position = "absolute";
    this.rows.style.left = "0";
    this.rows.style.whiteSpace = "pre";
    this.space.append(this.rows);
    host.append(this.space);
    host.addEventListener("scroll", () => {
      this.follow = host.scrollTop + host.clientHeight >= host.scrollHeight - this.height;
      this.schedule();
    });
    // The font's size changes with the browser's zoom and the presentation
    // mode, and so does the console's size. Reading it only then keeps a
    // frame's draw from styling the page before its rows are in.
    new ResizeObserver(() => {
      this.viewHeight = host.clientHeight;
      this.height = Math.max(1, Math.round(parseFloat(getComputedStyle(host).fontSize) * 1.25));
      this.schedule();
    }).observe(host);
    // Only the rows on screen are elements: a selection that holds all of
    // them (Strg+A) copies every line the console keeps in their place.
    document.addEventListener("copy", (event) => {
      if (this.frame) {
        this.draw(); // lines that came since the last frame belong to the copy too
      }
      const selection = document.getSelection();
      const drawn = this.rows.textContent ?? "";
      if (!event.clipboardData || !selection?.containsNode(this.rows, false) || drawn === "") {
        return;
      }
      const text = selection.toString();
      const at = text.indexOf(drawn);
      if (at >= 0) {
        event.clipboardData.setData("text/plain",
          text.slice(0, at) + this.lines().join("\n") + text.slice(at + drawn.length));
        event.preventDefault();
      }
    });
  }

  /** Lines from the core (or a text), each line followed by "\n". */
  append(data: ConsoleBytes | string): void {
    const bytes = typeof data === "string" ? encoder.encode(data) : data.bytes;
    const lines = typeof data === "string" ? countLines(bytes) : data.lines;
    if (lines === 0) {
      return;
    }
    const last = this.pieces[this.pieces.length - 1];
    if (last && last.bytes.length + bytes.length < joinBelow) {
      const joined = new Uint8Array(last.bytes.length + bytes.length);
      joined.set(last.bytes);
      joined.set(bytes, last.bytes.length);
      this.pieces.pop();
      this.pieces.push({ bytes: joined, count: last.count + lines, base: last.base });
    } else {
      this.pieces.push({ bytes, count: lines, base: this.appended });
    }
    this.appended += lines;
    this.trim();
    this.schedule();
  }

  clear(): void {
    this.pieces = [];
    this.first = this.appended;
    this.follow = true;
    this.draw();
  }

  /** The console's lines as the core wrote them (the prompt waiting excluded). */
  lines(): string[] {
    return this.linesFrom(0, this.count());
  }

  /** The newest `count` lines (fewer if the console holds fewer). */
  newest(count: number): string[] {
    const kept = Math.min(count, this.count());
    return this.linesFrom(this.count() - kept, kept);
  }

  /** Schritt zurück: the newest `count` lines go again. */
  takeBack(count: number): void {
    let left = Math.min(count, this.count());
    while (left > 0 && this.pieces.length > 0) {
      const last = this.pieces[this.pieces.length - 1];
      const keep = Math.max(0, last.count - left);
      const taken = last.count - keep;
      if (keep === 0) {
        this.pieces.pop();
      } else {
        const [, end] = byteRange(last, 0, keep);
        this.pieces[this.pieces.length - 1] =
          { bytes: last.bytes.slice(0, end + 1), count: keep, base: last.base };
      }
      this.appended -= taken;
      left -= taken;
    }
    this.schedule();
  }

  /** Shows the prompt with a number field; `answer` gets the typed text on Enter. */
  ask(answer: (typed: string) => void): void {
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
    this.follow = true;
    this.draw();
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

  private count(): number {
    return this.appended - this.first;
  }

  // The oldest lines beyond the bound go; a piece goes once none of its
  // lines is kept.
  private trim(): void {
    this.first = Math.max(this.first, this.appended - consoleLineLimit);
    let gone = 0;
    while (gone < this.pieces.length &&
           this.pieces[gone].base + this.pieces[gone].count <= this.first) {
      ++gone;
    }
    if (gone > 0) {
      this.pieces.splice(0, gone);
    }
  }

  // `count` lines from line `from` of those kept.
  private linesFrom(from: number, count: number): string[] {
    const lines: string[] = [];
    let line = this.first + from;
    const end = line + count;
    let index = this.pieceOf(line);
    for (; line < end && index < this.pieces.length; ++index) {
      const piece = this.pieces[index];
      const stop = Math.min(end - piece.base, piece.count);
      const [start, after] = byteRange(piece, line - piece.base, stop);
      // One decode for the piece's part; its lines then split on "\n".
      const text = decoder.decode(piece.bytes.subarray(start, after));
      for (const part of text.split("\n")) {
        lines.push(part);
      }
      line = piece.base + stop;
    }
    return lines;
  }

  // The piece that holds line number `line` (a binary search: the pieces
  // are in order).
  private pieceOf(line: number): number {
    let low = 0;
    let high = this.pieces.length - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (this.pieces[middle].base <= line) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    return low;
  }

  private schedule(): void {
    if (!this.frame) {
      this.frame = requestAnimationFrame(() => this.draw());
    }
  }

  private draw(): void {
    if (this.frame) {
      cancelAnimationFrame(this.frame);
      this.frame = 0;
    }
    const height = this.height;
    const count = this.count();
    this.rows.style.lineHeight = `${height}px`;
    this.space.style.height = `${count * height}px`;
    let top: number;
    let bottom: number;
    if (this.follow) {
      // The view ends at the last line: which rows it shows is known without
      // asking the page where it is scrolled to, which would lay the page
      // out once before the new rows are in and once after. The rows are
      // redrawn with each update while a run writes, so none are drawn ahead.
      bottom = count;
      top = Math.max(0, count - Math.ceil(this.viewHeight / height) - 1);
    } else {
      const scrolled = this.host.scrollTop;
      top = Math.max(0, Math.floor(scrolled / height) - overscan);
      bottom = Math.min(count, Math.ceil((scrolled + this.viewHeight) / height) + overscan);
    }
    const text = bottom > top ? this.linesFrom(top, bottom - top).join("\n") : "";
    this.rows.style.top = `${top * height}px`;
    if (text !== this.drawn) {
      this.drawn = text;
      this.rows.textContent = text;
    }
    if (this.follow) {
      this.host.scrollTop = this.host.scrollHeight;
    }
  }
}
