// The value list: accumulator, instruction pointer, flags and every stack
// cell, as the window's list names them. Only the rows in view exist in the
// page, so a stack of a million cells scrolls as lightly as one of 32; the
// worker sends the cells of the rows in view with every update.
import type { RunState } from "../../core/src/quarnel-core.ts";
import type { CellWindow } from "./run-protocol.ts";

export type NumberFormat = "decimal" | "hexadecimal" | "both";

/** Hexadecimal as the number syntax reads it: -1 is "$FFFFFFFF". */
export function hexText(value: number): string {
  return "$" + (value >>> 0).toString(16).toUpperCase().padStart(8, "0");
}

// The rows' height comes from the style sheet (--row-height), so the
// presentation mode's large type gets rows to match.
const defaultRowHeight = 20;
const fixedRows = 6; // accumulator, pointer, blank, two flags, blank
const overscan = 8;
// Browsers place an element only some millions of pixels down (Firefox
// about 17.9 million, Chromium 33.5): a longer list gets a shorter scroll
// range, through which the rows go by at a faster pace.
const maxSpace = 10000000;

// The flags are no numbers: they stay "True" / "False" in every format.
const numberKeys = new Set(["accumulator", "instructionPointer"]);

interface FixedValues {
  accumulator: string;
  instructionPointer: string;
  zeroFlag: string;
  signFlag: string;
}

export class ValueList {
  private readonly body: HTMLElement;
  private readonly spacer: HTMLElement;
  private stackSize = 0;
  private values: FixedValues = {
    accumulator: "0", instructionPointer: "0", zeroFlag: "false", signFlag: "false",
  };
  private changedFixed = new Set<keyof FixedValues>();
  private changedCells: Array<[number, number]> = [];
  private cells: CellWindow = { first: 0, values: new Int32Array(0) };
  private lastView = "";
  private format: NumberFormat = "decimal";
  private readonly header: HTMLElement;
  private numbers = { accumulator: 0, instructionPointer: 0 };
  private columns = 2;
  private shownRows: ShownRow[] = [];
  // Where the rows are scrolled to, how high their view is and how high a
  // row is, as last seen: reading them from the page while it has changes
  // to lay out would lay it out once more than needed.
  private scrollTop = 0;
  private viewHeight = 0;
  private height = defaultRowHeight;
  private spaceHeight = -1;

  constructor(private readonly host: HTMLElement,
              private readonly wantCells: (first: number, count: number) => void) {
    host.setAttribute("role", "table");
    host.setAttribute("aria-label", "Werte");
    const header = document.createElement("div");
    header.className = "row header";
    header.setAttribute("role", "row");
    header.setAttribute("aria-rowindex", "1");
    this.header = header;
    this.body = document.createElement("div");
    this.body.className = "value-rows";
    this.body.setAttribute("role", "rowgroup");
    // Scrolled by keyboard too: the rows are reached by the arrow keys.
    this.body.tabIndex = 0;
    this.spacer = document.createElement("div");
    this.spacer.className = "spacer";
    this.body.append(this.spacer);
    host.append(header, this.body);
    this.setFormat("decimal");
    this.body.addEventListener("scroll", () => {
      this.scrollTop = this.body.scrollTop;
      this.render();
    });
    // The presentation mode's large type changes the rows' height and
    // moves the list, so its size changes too.
    new ResizeObserver(() => {
      this.viewHeight = this.body.clientHeight;
      this.scrollTop = this.body.scrollTop;
      this.height = this.rowHeight();
      this.render();
    }).observe(this.body);
  }

  setFormat(format: NumberFormat): void {
    this.format = format;
    this.host.dataset.format = format;
    const titles = format === "both" ? ["Speicher", "Wert", "Hex"] : ["Speicher", "Wert"];
    this.header.replaceChildren(...titles.map((title) => {
      const cell = document.createElement("span");
      cell.setAttribute("role", "columnheader");
      cell.textContent = title;
      return cell;
    }));
    this.values = { ...this.values, ...this.numberTexts() };
    const columns = format === "both" ? 3 : 2;
    if (columns !== this.columns) {
      this.columns = columns;
      this.shownRows.forEach((row) => row.element.remove());
      this.shownRows = [];
    }
    this.scheduleRender();
  }

  private numberTexts(): Pick<FixedValues, "accumulator" | "instructionPointer"> {
    return {
      accumulator: this.text(this.numbers.accumulator),
      instructionPointer: this.text(this.numbers.instructionPointer),
    };
  }

  private text(value: number): string {
    return this.format === "hexadecimal" ? hexText(value) : String(value);
  }

  /**
   * A fresh machine: every value 0. A replayed case's start writes the flags
   * ("False"); a new syntax's machine has not ("false").
   */
  reset(flagsWritten: boolean): void {
    this.numbers = { accumulator: 0, instructionPointer: 0 };
    const flag = flagsWritten ? "False" : "false";
    this.values = { ...this.numberTexts(), zeroFlag: flag, signFlag: flag };
    this.changedFixed.clear();
    this.changedCells = [];
    this.scheduleRender();
  }

  private rowHeight(): number {
    return parseFloat(getComputedStyle(this.host).getPropertyValue("--row-height")) || defaultRowHeight;
  }

  setStackSize(size: number): void {
    this.stackSize = size;
    this.host.setAttribute("aria-rowcount", String(fixedRows + size + 1));
    this.scheduleRender();
  }

  /** A state from the run: marks what differs from the last one, and what the cells log says. */
  show(state: RunState, cells: CellWindow, fromRun: boolean): void {
    this.cells = cells;
    if (fromRun) {
      // The window writes the flags in lower case until a command first
      // sets them; once written they stay in its words.
      const flag = (value: boolean) => (value ? "True" : "False");
      const written = state.flagsWritten || this.values.zeroFlag !== "false";
      this.numbers = { accumulator: state.accumulator, instructionPointer: state.instructionPointer };
      const next: FixedValues = {
        ...this.numberTexts(),
        zeroFlag: written ? flag(state.zeroFlag) : "false",
        signFlag: written ? flag(state.signFlag) : "false",
      };
      const moved = (Object.keys(next) as Array<keyof FixedValues>)
        .filter((key) => next[key] !== this.values[key]);
      if (moved.length > 0 || state.changed.length > 0) {
        this.changedFixed = new Set(moved);
        this.changedCells = state.changed;
      }
      this.values = next;
    }
    this.scheduleRender();
  }

  private cellChanged(index: number): boolean {
    return this.changedCells.some(([first, last]) => index >= first && index <= last);
  }

  private row(index: number): { name: string; value: string; hex: string; changed: boolean } {
    const fixed: Array<[string, keyof FixedValues | null]> = [
      ["Akkumulator (EAX)", "accumulator"],
      ["InstructionPointer (EIP)", "instructionPointer"],
      [" ", null],
      ["ZeroFlag (ZF)", "zeroFlag"],
      ["SignFlag (SF)", "signFlag"],
      [" ", null],
    ];
    if (index < fixedRows) {
      const [name, key] = fixed[index];
      if (!key) {
        return { name, value: "", hex: "", changed: false };
      }
      const hex = numberKeys.has(key) ? hexText(this.numbers[key as keyof typeof this.numbers]) : "";
      return { name, value: this.values[key], hex, changed: this.changedFixed.has(key) };
    }
    const cell = index - fixedRows;
    const at = cell - this.cells.first;
    const known = at >= 0 && at < this.cells.values.length;
    return {
      name: String(cell),
      value: known ? this.text(this.cells.values[at]) : "",
      hex: known ? hexText(this.cells.values[at]) : "",
      changed: this.cellChanged(cell),
    };
  }

  private renderPending = false;

  // Several changes in one task (a new syntax: its stack, a fresh machine,
  // its values) draw once, at the task's end, before anything can look.
  private scheduleRender(): void {
    if (!this.renderPending) {
      this.renderPending = true;
      queueMicrotask(() => {
        this.renderPending = false;
        this.render();
      });
    }
  }

  // A run updates the list many times a second: the rows in view stay the
  // same elements, and only what differs is written, so the page restyles and
  // lays out the few cells that changed rather than the whole list.
  private render(): void {
    const rowHeight = this.height;
    const total = fixedRows + this.stackSize;
    const natural = total * rowHeight;
    const space = Math.min(natural, maxSpace);
    if (this.spaceHeight !== space) {
      this.spaceHeight = space;
      this.spacer.style.height = `${space}px`;
    }
    // Where the view would be in the whole list, and how far the rows move
    // up to be there.
    const range = space - this.viewHeight;
    const top = natural > space && range > 0
      ? this.scrollTop * (natural - this.viewHeight) / range : this.scrollTop;
    const offset = this.scrollTop - top;
    const first = Math.max(0, Math.floor(top / rowHeight) - overscan);
    const shown = Math.ceil(this.viewHeight / rowHeight) + 2 * overscan;
    const last = Math.min(total, first + shown);
    const cellFirst = Math.max(0, first - fixedRows);
    const cellCount = Math.max(0, last - fixedRows - cellFirst);
    const view = `${cellFirst}:${cellCount}`;
    if (view !== this.lastView) {
      this.lastView = view;
      this.wantCells(cellFirst, cellCount);
    }
    // Rows that left the view take the places of those that came in.
    const spare = this.shownRows.filter((row) => row.index < first || row.index >= last);
    const kept = new Map(this.shownRows.filter((row) => row.index >= first && row.index < last)
      .map((row) => [row.index, row]));
    const rows: ShownRow[] = [];
    let before: Element = this.spacer;
    for (let index = first; index < last; ++index) {
      const row = kept.get(index) ?? spare.pop() ?? this.newRow();
      this.fill(row, index, index * rowHeight + offset);
      // In the order of their numbers, as a screen reader walks them.
      if (row.element.previousElementSibling !== before) {
        before.after(row.element);
      }
      before = row.element;
      rows.push(row);
    }
    for (const row of spare) {
      row.element.remove();
    }
    this.shownRows = rows;
  }

  private newRow(): ShownRow {
    const element = document.createElement("div");
    element.setAttribute("role", "row");
    const cells = ["rowheader", "cell", "cell"].slice(0, this.columns).map((role) => {
      const cell = document.createElement("span");
      cell.setAttribute("role", role);
      element.append(cell);
      return cell;
    });
    return { element, cells, index: -1, top: -1, texts: [], changed: null };
  }

  private fill(row: ShownRow, index: number, top: number): void {
    const { name, value, hex, changed } = this.row(index);
    if (row.index !== index) {
      row.index = index;
      row.element.setAttribute("aria-rowindex", String(index + 2));
    }
    if (row.top !== top) {
      row.top = top;
      row.element.style.top = `${row.top}px`;
    }
    if (row.changed !== changed) {
      row.changed = changed;
      row.element.className = changed ? "row changed" : "row";
    }
    [name, value, hex].slice(0, this.columns).forEach((text, column) => {
      if (row.texts[column] !== text) {
        row.texts[column] = text;
        row.cells[column].textContent = text;
      }
    });
  }
}

// A row element in view, with what it shows now.
interface ShownRow {
  element: HTMLElement;
  cells: HTMLElement[];
  index: number;
  top: number;
  texts: string[];
  changed: boolean | null;
}
