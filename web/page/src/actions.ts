// The page's commands, declared once: caption and hint as the window has
// them, and the key. Where a browser keeps the window's key for itself
// (F6 and F7 move the focus or switch caret browsing), the page takes
// another, and the button's title names it.

export type ActionId =
  | "undo"
  | "redo"
  | "checkSyntax"
  | "run"
  | "step"
  | "abort"
  | "continue"
  | "pause"
  | "clearConsole";

export interface ActionInfo {
  id: ActionId;
  caption: string;
  hint: string;
  /** As shown in the title; empty for none. */
  keyName: string;
  key: string;
  ctrl?: boolean;
  shift?: boolean;
}

export const actions: ActionInfo[] = [
  { id: "undo", caption: "Rückgängig", hint: "Rückgängig", keyName: "Strg+Z", key: "" },
  { id: "redo", caption: "Wiederherstellen", hint: "Wiederherstellen",
    keyName: "Umschalt+Strg+Z", key: "" },
  { id: "checkSyntax", caption: "Syntaxtest", hint: "Syntaxtest starten", keyName: "Strg+F9",
    key: "F9", ctrl: true },
  { id: "run", caption: "Ausführen", hint: "Programm ausführen", keyName: "F9", key: "F9" },
  { id: "step", caption: "Step", hint: "Einzelschritt ausführen", keyName: "F8", key: "F8" },
  { id: "abort", caption: "Programm abbrechen", hint: "Programm abbrechen", keyName: "Strg+F2",
    key: "F2", ctrl: true },
  { id: "continue", caption: "Fortsetzen",
    hint: "Das angehaltene Programm bis zum nächsten Haltepunkt oder zum Ende ausführen",
    keyName: "Strg+F8", key: "F8", ctrl: true },
  { id: "pause", caption: "Anhalten",
    hint: "Das laufende Programm nach der aktuellen Zeile anhalten", keyName: "Strg+F7",
    key: "F7", ctrl: true },
  { id: "clearConsole", caption: "Konsoleninhalt löschen", hint: "Konsoleninhalt löschen",
    keyName: "", key: "" },
];

/** The action a key press means, if any (undo and redo belong to the editor). */
export function actionForKey(event: KeyboardEvent): ActionInfo | undefined {
  return actions.find((action) =>
    action.key !== "" && action.key === event.key && !!action.ctrl === event.ctrlKey &&
    !!action.shift === event.shiftKey && !event.altKey && !event.metaKey);
}

export function titleOf(action: ActionInfo): string {
  return action.keyName ? `${action.hint} (${action.keyName})` : action.hint;
}
