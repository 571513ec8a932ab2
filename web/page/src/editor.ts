// The code editor: CodeMirror with the window's line numbers (from 0), its
// colouring, undo and redo, search, and a status line with the caret's line
// and column (from 0 too).
import { defaultKeymap, history, historyKeymap, redo, undo, undoDepth, redoDepth }
  from "@codemirror/commands";
import { highlightSelectionMatches, search, searchKeymap } from "@codemirror/search";
import { EditorSelection, EditorState, StateEffect, StateField } from "@codemirror/state";
import type { DecorationSet } from "@codemirror/view";
import { Decoration, EditorView, drawSelection, highlightActiveLine, keymap, lineNumbers }
  from "@codemirror/view";
import { quarnelHighlighting } from "./highlight.ts";
import { germanPhrases } from "./phrases.ts";

export interface EditorEvents {
  /** Caret or text moved: the status line and the undo buttons follow. */
  changed(view: EditorView): void;
}

export function createEditor(parent: HTMLElement, events: EditorEvents): EditorView {
  return new EditorView({
    parent,
    state: EditorState.create({
      doc: "",
      extensions: [
        lineNumbers({ formatNumber: (line) => String(line - 1) }),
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
        EditorView.updateListener.of((update) => {
          if (update.docChanged || update.selectionSet || update.focusChanged) {
            events.changed(update.view);
          }
        }),
      ],
    }),
  });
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
    view.dispatch({ effects: executeLine.of(null) });
    return;
  }
  const from = view.state.doc.line(line + 1).from;
  view.dispatch({ effects: [executeLine.of(from), EditorView.scrollIntoView(from, { y: "nearest" })] });
}
