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
    this.body.addEventListener("scroll", () => this.render());
    new ResizeObserver(() => this.render()).observe(this.body);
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

  private render(): void {
    const rowHeight = this.rowHeight();
    const total = fixedRows + this.stackSize;
    this.spacer.style.height = `${total * rowHeight}px`;
    const first = Math.max(0, Math.floor(this.body.scrollTop / rowHeight) - overscan);
    const shown = Math.ceil(this.body.clientHeight / rowHeight) + 2 * overscan;
    const last = Math.min(total, first + shown);
    const cellFirst = Math.max(0, first - fixedRows);
    const cellCount = Math.max(0, last - fixedRows - cellFirst);
    const view = `${cellFirst}:${cellCount}`;
    if (view !== this.lastView) {
      this.lastView = view;
      this.wantCells(cellFirst, cellCount);
    }
    const rows: HTMLElement[] = [];
    for (let index = first; index < last; ++index) {
      const { name, value, hex, changed } = this.row(index);
      const row = document.createElement("div");
      row.className = changed ? "row changed" : "row";
      row.setAttribute("role", "row");
      row.setAttribute("aria-rowindex", String(index + 2));
      row.style.top = `${index * rowHeight}px`;
      const nameCell = document.createElement("span");
      nameCell.setAttribute("role", "rowheader");
      nameCell.textContent = name;
      const valueCell = document.createElement("span");
      valueCell.setAttribute("role", "cell");
      valueCell.textContent = value;
      row.append(nameCell, valueCell);
      if (this.format === "both") {
        const hexCell = document.createElement("span");
        hexCell.setAttribute("role", "cell");
        hexCell.textContent = hex;
        row.append(hexCell);
      }
      rows.push(row);
    }
    this.body.replaceChildren(this.spacer, ...rows);
  }
}
