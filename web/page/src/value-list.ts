// The value list: accumulator, instruction pointer, flags and every stack
// cell, as the window's list names them. Only the rows in view exist in the
// page, so a stack of a million cells scrolls as lightly as one of 32; the
// worker sends the cells of the rows in view with every update.
import type { RunState } from "../../core/src/quarnel-core.ts";
import type { CellWindow } from "./run-protocol.ts";

const rowHeight = 20;
const fixedRows = 6; // accumulator, pointer, blank, two flags, blank
const overscan = 8;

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

  constructor(private readonly host: HTMLElement,
              private readonly wantCells: (first: number, count: number) => void) {
    host.setAttribute("role", "table");
    host.setAttribute("aria-label", "Werte");
    const header = document.createElement("div");
    header.className = "row header";
    header.setAttribute("role", "row");
    header.setAttribute("aria-rowindex", "1");
    for (const title of ["Speicher", "Wert"]) {
      const cell = document.createElement("span");
      cell.setAttribute("role", "columnheader");
      cell.textContent = title;
      header.append(cell);
    }
    this.body = document.createElement("div");
    this.body.className = "value-rows";
    this.body.setAttribute("role", "rowgroup");
    // Scrolled by keyboard too: the rows are reached by the arrow keys.
    this.body.tabIndex = 0;
    this.spacer = document.createElement("div");
    this.spacer.className = "spacer";
    this.body.append(this.spacer);
    host.append(header, this.body);
    this.body.addEventListener("scroll", () => this.render());
    new ResizeObserver(() => this.render()).observe(this.body);
  }

  setStackSize(size: number): void {
    this.stackSize = size;
    this.spacer.style.height = `${(fixedRows + size) * rowHeight}px`;
    this.host.setAttribute("aria-rowcount", String(fixedRows + size + 1));
    this.render();
  }

  /** A state from the run: marks what differs from the last one, and what the cells log says. */
  show(state: RunState, cells: CellWindow, fromRun: boolean): void {
    this.cells = cells;
    if (fromRun) {
      // The window writes the flags in lower case until the run first sets them.
      const flag = (value: boolean) => (value ? "True" : "False");
      const next: FixedValues = {
        accumulator: String(state.accumulator),
        instructionPointer: String(state.instructionPointer),
        zeroFlag: state.steps > 0 || this.values.zeroFlag !== "false"
          ? flag(state.zeroFlag) : this.values.zeroFlag,
        signFlag: state.steps > 0 || this.values.signFlag !== "false"
          ? flag(state.signFlag) : this.values.signFlag,
      };
      const moved = (Object.keys(next) as Array<keyof FixedValues>)
        .filter((key) => next[key] !== this.values[key]);
      if (moved.length > 0 || state.changed.length > 0) {
        this.changedFixed = new Set(moved);
        this.changedCells = state.changed;
      }
      this.values = next;
    }
    this.render();
  }

  private cellChanged(index: number): boolean {
    return this.changedCells.some(([first, last]) => index >= first && index <= last);
  }

  private row(index: number): { name: string; value: string; changed: boolean } {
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
      return key
        ? { name, value: this.values[key], changed: this.changedFixed.has(key) }
        : { name, value: "", changed: false };
    }
    const cell = index - fixedRows;
    const at = cell - this.cells.first;
    const value = at >= 0 && at < this.cells.values.length ? String(this.cells.values[at]) : "";
    return { name: String(cell), value, changed: this.cellChanged(cell) };
  }

  private render(): void {
    const total = fixedRows + this.stackSize;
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
      const { name, value, changed } = this.row(index);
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
      rows.push(row);
    }
    this.body.replaceChildren(this.spacer, ...rows);
  }
}
