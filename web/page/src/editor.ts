// The code editor: CodeMirror with the window's line numbers (from 0), its
// colouring, undo and redo, search, and a status line with the caret's line
// and column (from 0 too).
import { defaultKeymap, history, historyKeymap, redo, undo, undoDepth, redoDepth }
  from "@codemirror/commands";
import { highlightSelectionMatches, search, searchKeymap } from "@codemirror/search";
import { ChangeSet, EditorSelection, EditorState, MapMode, RangeSet, StateEffect, StateField }
  from "@codemirror/state";
import type { Extension, Text } from "@codemirror/state";
import type { DecorationSet } from "@codemirror/view";
import { Decoration, EditorView, GutterMarker, drawSelection, gutter, highlightActiveLine, keymap,
  lineNumbers } from "@codemirror/view";
import { quarnelHighlighting } from "./highlight.ts";
import { germanPhrases } from "./phrases.ts";

export interface EditorEvents {
  /** Caret or text moved: the status line and the undo buttons follow. */
  changed(view: EditorView): void;
  /** A click into the breakpoint margin, on a line counted from 0. */
  breakpointClicked(line: number): void;
  /** Why text typed, pasted, dropped or put in by Replace is refused; null takes it. */
  refusal(inserted: string): string | null;
  refused(reason: string): void;
}

const extensionsOf = new WeakMap<EditorView, Extension>();

export function createEditor(parent: HTMLElement, events: EditorEvents): EditorView {
  const extensions: Extension = [
        lineNumbers({ formatNumber: (line) => String(line - 1) }),
        breakpoints,
        runCopy,
        gutter({
          class: "cm-breakpoints",
          markers: (view) => view.state.field(breakpoints),
          initialSpacer: () => breakpointMarker,
          domEventHandlers: {
            mousedown(view, line) {
              events.breakpointClicked(view.state.doc.lineAt(line.from).number - 1);
              return true;
            },
          },
        }),
        history(),
        drawSelection(),
        highlightActiveLine(),
        search({ top: true }),
        highlightSelectionMatches(),
        germanPhrases,
        quarnelHighlighting,
        markedLine,
        executingLine,
        keymap.of([...defaultKeymap, ...historyKeymap, ...searchKeymap]),
        EditorView.contentAttributes.of({ "aria-label": "Programm" }),
        // Only the user's own input: a file opened keeps what it holds.
        EditorState.transactionFilter.of((transaction) => {
          if (!transaction.docChanged || !transaction.isUserEvent("input")) {
            return transaction;
          }
          let inserted = "";
          transaction.changes.iterChanges((_fromA, _toA, _fromB, _toB, text) => {
            inserted += text.toString();
          });
          const reason = events.refusal(inserted);
          if (reason === null) {
            return transaction;
          }
          events.refused(reason);
          return [];
        }),
        EditorView.updateListener.of((update) => {
          if (update.docChanged || update.selectionSet || update.focusChanged) {
            events.changed(update.view);
          }
        }),
      ];
  const view = new EditorView({ parent, state: EditorState.create({ doc: "", extensions }) });
  extensionsOf.set(view, extensions);
  return view;
}

/** "Zeile: N  Spalte: N", both counted from 0, as the window's status bar. */
export function caretText(view: EditorView): string {
  const head = view.state.selection.main.head;
  const line = view.state.doc.lineAt(head);
  return `Zeile: ${line.number - 1}  Spalte: ${head - line.from}`;
}

export function canUndo(view: EditorView): boolean {
  return undoDepth(view.state) > 0;
}

export function canRedo(view: EditorView): boolean {
  return redoDepth(view.state) > 0;
}

export { undo, redo };

/** Caret to the start of a line (counted from 0), scrolled into view, the line marked. */
export function goToLine(view: EditorView, line: number): void {
  const count = view.state.doc.lines;
  const target = view.state.doc.line(Math.min(Math.max(line, 0), count - 1) + 1);
  view.dispatch({
    selection: EditorSelection.cursor(target.from),
    effects: EditorView.scrollIntoView(target.from, { y: "center" }),
  });
  view.focus();
}

// The line a message jump went to stays red until the caret moves again.
const markLine = StateEffect.define<number>();
const markedLine = StateField.define<DecorationSet>({
  create: () => Decoration.none,
  update(marks, transaction) {
    for (const effect of transaction.effects) {
      if (effect.is(markLine)) {
        return Decoration.set([Decoration.line({ class: "cm-errorLine" }).range(effect.value)]);
      }
    }
    return transaction.selection || transaction.docChanged ? Decoration.none : marks;
  },
  provide: (field) => EditorView.decorations.from(field),
});

/**
 * Goes to the line a syntax test message names ("[Zeile: N]"), as the
 * window's error list does; false for a message that names none.
 */
export function jumpToMessageLine(view: EditorView, message: string): boolean {
  const marker = message.indexOf("[Zeile: ");
  if (marker < 0) {
    return false;
  }
  const start = marker + 8;
  const close = message.indexOf("]");
  const text = close < start ? "" : message.slice(start, close);
  const last = view.state.doc.lines - 1;
  // The checker writes the line in decimal; anything else goes to the last line.
  const line = /^-?[0-9]+$/.test(text) ? Math.min(Math.max(Number(text), 0), last) : last;
  goToLine(view, line);
  view.dispatch({ effects: markLine.of(view.state.doc.line(line + 1).from) });
  return true;
}

// The line the paused run goes on with, marked as the window marks it.
const executeLine = StateEffect.define<number | null>();
const executingLine = StateField.define<DecorationSet>({
  create: () => Decoration.none,
  update(marks, transaction) {
    marks = marks.map(transaction.changes);
    for (const effect of transaction.effects) {
      if (effect.is(executeLine)) {
        marks = effect.value === null ? Decoration.none
          : Decoration.set([Decoration.line({ class: "cm-executingLine" }).range(effect.value)]);
      }
    }
    return marks;
  },
  provide: (field) => EditorView.decorations.from(field),
});

/** Marks the line (counted from 0) a paused run executes next, scrolled into view; null clears. */
export function showExecutingLine(view: EditorView, line: number | null): void {
  if (line === null || line < 0 || line >= view.state.doc.lines) {
    // A run's every update says "no line": the editor hears it only when a mark goes.
    if (view.state.field(executingLine).size > 0) {
      view.dispatch({ effects: executeLine.of(null) });
    }
    return;
  }
  const from = view.state.doc.line(line + 1).from;
  view.dispatch({ effects: [executeLine.of(from), EditorView.scrollIntoView(from, { y: "nearest" })] });
}

// Breakpoints: a red circle at the start of their line. They move with the
// text; a line deleted as a whole takes its breakpoint with it, and lines
// joined keep one.
class BreakpointMarker extends GutterMarker {
  toDOM() {
    const circle = document.createElement("span");
    circle.className = "cm-breakpoint";
    circle.textContent = "●";
    circle.setAttribute("aria-hidden", "true");
    return circle;
  }
}
const breakpointMarker = new BreakpointMarker();
const setBreakpoint = StateEffect.define<{ at: number; on: boolean }>();
const clearBreakpointsEffect = StateEffect.define<null>();

const breakpoints = StateField.define<RangeSet<GutterMarker>>({
  create: () => RangeSet.empty,
  update(marks, transaction) {
    if (transaction.docChanged) {
      const before = transaction.startState.doc;
      const kept: number[] = [];
      marks.between(0, before.length, (from) => {
        const line = before.lineAt(from);
        const end = line.number < before.lines ? line.to + 1 : line.to;
        let deleted = false;
        transaction.changes.iterChangedRanges((fromA, toA) => {
          if (fromA <= line.from && toA >= end && (end > line.to || fromA < line.from)) {
            deleted = true;
          }
        });
        if (!deleted) {
          kept.push(transaction.state.doc.lineAt(transaction.changes.mapPos(from)).from);
        }
      });
      marks = RangeSet.of([...new Set(kept)].sort((a, b) => a - b)
        .map((at) => breakpointMarker.range(at)));
    }
    for (const effect of transaction.effects) {
      if (effect.is(clearBreakpointsEffect)) {
        marks = RangeSet.empty;
      } else if (effect.is(setBreakpoint)) {
        const { at, on } = effect.value;
        marks = marks.update({ filter: (from) => from !== at });
        if (on) {
          marks = marks.update({ add: [breakpointMarker.range(at)] });
        }
      }
    }
    return marks;
  },
});

/** The lines (counted from 0) with a breakpoint. */
export function breakpointLines(view: EditorView): number[] {
  const lines: number[] = [];
  view.state.field(breakpoints).between(0, view.state.doc.length, (from) => {
    lines.push(view.state.doc.lineAt(from).number - 1);
  });
  return lines;
}

export function hasBreakpoint(view: EditorView, line: number): boolean {
  return breakpointLines(view).includes(line);
}

export function putBreakpoint(view: EditorView, line: number, on: boolean): void {
  view.dispatch({ effects: setBreakpoint.of({ at: view.state.doc.line(line + 1).from, on }) });
}

export function clearBreakpoints(view: EditorView): void {
  view.dispatch({ effects: clearBreakpointsEffect.of(null) });
}

/** The caret's line, counted from 0. */
export function caretLine(view: EditorView): number {
  return view.state.doc.lineAt(view.state.selection.main.head).number - 1;
}

/** A new text for the editor: undo starts afresh, breakpoints and marks go. */
export function replaceDocument(view: EditorView, text: string): void {
  view.setState(EditorState.create({ doc: text, extensions: extensionsOf.get(view) }));
}

// A run or step sequence goes on with the text it started with, whatever is
// typed meanwhile (as the window's does): the editor remembers that text
// and the edits since, so breakpoints and the executing line translate
// between the lines on screen and the lines of the running copy.
interface RunCopy {
  doc: Text;
  changes: ChangeSet;
}
const setRunCopy = StateEffect.define<boolean>();
const runCopy = StateField.define<RunCopy | null>({
  create: () => null,
  update(copy, transaction) {
    for (const effect of transaction.effects) {
      if (effect.is(setRunCopy)) {
        return effect.value
          ? { doc: transaction.state.doc, changes: ChangeSet.empty(transaction.state.doc.length) }
          : null;
      }
    }
    return copy && transaction.docChanged
      ? { doc: copy.doc, changes: copy.changes.compose(transaction.changes) }
      : copy;
  },
});

/** The text as it is now becomes the running copy; false: no run holds one. */
export function keepRunCopy(view: EditorView, keep: boolean): void {
  view.dispatch({ effects: setRunCopy.of(keep) });
}

/**
 * Lines on screen (from 0) as the running copy numbers them; a line typed
 * since the copy was taken is no part of it and is left out.
 */
export function toCopyLines(view: EditorView, lines: number[]): number[] {
  const copy = view.state.field(runCopy);
  if (!copy) {
    return lines;
  }
  const back = copy.changes.invert(copy.doc);
  const result: number[] = [];
  for (const line of lines) {
    const { from, to } = view.state.doc.line(line + 1);
    // A line of the copy keeps a character of its own at one of its ends.
    const at = back.mapPos(from, 1, MapMode.TrackAfter) ?? back.mapPos(to, -1, MapMode.TrackBefore);
    if (at !== null) {
      result.push(copy.doc.lineAt(at).number - 1);
    }
  }
  return result;
}

/** A line of the running copy as it stands on screen now; null where it was deleted. */
export function fromCopyLine(view: EditorView, line: number): number | null {
  const copy = view.state.field(runCopy);
  if (!copy) {
    return line;
  }
  if (line < 0 || line >= copy.doc.lines) {
    return null;
  }
  const at = copy.changes.mapPos(copy.doc.line(line + 1).from, 1, MapMode.TrackDel);
  return at === null ? null : view.state.doc.lineAt(at).number - 1;
}
