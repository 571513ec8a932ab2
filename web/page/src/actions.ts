// The page's commands, declared once: caption and hint as the window has
// them, and the key. Where a browser keeps the window's key for itself
// (F6 and F7 move the focus or switch caret browsing), the page takes
// another, and the button's title names it.

export type ActionId =
  | "new"
  | "open"
  | "save"
  | "saveAs"
  | "undo"
  | "redo"
  | "checkSyntax"
  | "run"
  | "step"
  | "test"
  | "abort"
  | "continue"
  | "runToCursor"
  | "pause"
  | "stepBack"
  | "toggleBreakpoint"
  | "clearConsole"
  | "presentation"
  | "switchPage"
  | "about";

export interface ActionInfo {
  id: ActionId;
  caption: string;
  hint: string;
  /** As shown in the title; empty for none. */
  keyName: string;
  key: string;
  ctrl?: boolean;
  shift?: boolean;
  alt?: boolean;
  /** Where the tool bar puts it: a group of buttons, as the window's separators make them. */
  group: "file" | "edit" | "run" | "debug" | "view";
}

export const actions: ActionInfo[] = [
  // The browser keeps Strg+N for a window of its own.
  { id: "new", caption: "Neu", hint: "Neue Datei erstellen", keyName: "Strg+Alt+N", key: "n",
    ctrl: true, alt: true, group: "file" },
  { id: "open", caption: "Öffnen...", hint: "Datei öffnen", keyName: "Strg+O", key: "o",
    ctrl: true, group: "file" },
  { id: "save", caption: "Speichern", hint: "Datei speichern", keyName: "Strg+S", key: "s",
    ctrl: true, group: "file" },
  { id: "saveAs", caption: "Speichern unter...", hint: "Datei unter neuem Namen speichern",
    keyName: "Umschalt+Strg+S", key: "s", ctrl: true, shift: true, group: "file" },
  { id: "undo", caption: "Rückgängig", hint: "Rückgängig", keyName: "Strg+Z", key: "",
    group: "edit" },
  { id: "redo", caption: "Wiederherstellen", hint: "Wiederherstellen",
    keyName: "Umschalt+Strg+Z", key: "", group: "edit" },
  { id: "checkSyntax", caption: "Syntaxtest", hint: "Syntaxtest starten", keyName: "Strg+F9",
    key: "F9", ctrl: true, group: "run" },
  { id: "run", caption: "Ausführen", hint: "Programm ausführen", keyName: "F9", key: "F9",
    group: "run" },
  { id: "step", caption: "Step", hint: "Einzelschritt ausführen", keyName: "F8", key: "F8",
    group: "run" },
  { id: "test", caption: "Testen", hint: "Die Testfälle der Aufgabe auf das Programm anwenden",
    keyName: "Umschalt+F9", key: "F9", shift: true, group: "run" },
  { id: "abort", caption: "Programm abbrechen", hint: "Programm abbrechen", keyName: "Strg+F2",
    key: "F2", ctrl: true, group: "run" },
  { id: "continue", caption: "Fortsetzen",
    hint: "Das angehaltene Programm bis zum nächsten Haltepunkt oder zum Ende ausführen",
    keyName: "Strg+F8", key: "F8", ctrl: true, group: "debug" },
  { id: "runToCursor", caption: "Bis Cursor ausführen",
    hint: "Das Programm bis vor die Zeile des Cursors ausführen", keyName: "F4", key: "F4",
    group: "debug" },
  { id: "pause", caption: "Anhalten",
    hint: "Das laufende Programm nach der aktuellen Zeile anhalten", keyName: "Strg+F7",
    key: "F7", ctrl: true, group: "debug" },
  { id: "stepBack", caption: "Schritt zurück",
    hint: "Den zuletzt ausgeführten Befehl rückgängig machen", keyName: "Umschalt+F8", key: "F8",
    shift: true, group: "debug" },
  // F5 reloads the page.
  { id: "toggleBreakpoint", caption: "Haltepunkt umschalten",
    hint: "Haltepunkt in der Zeile des Cursors setzen oder entfernen", keyName: "F2", key: "F2",
    group: "debug" },
  { id: "clearConsole", caption: "Konsoleninhalt löschen", hint: "Konsoleninhalt löschen",
    keyName: "", key: "", group: "debug" },
  // F11 is the browser's full screen.
  { id: "presentation", caption: "Präsentationsmodus",
    hint: "Vollbild mit großer Schrift für den Beamer; zurück mit Umschalt+F11 oder Esc",
    keyName: "Umschalt+F11", key: "F11", shift: true, group: "view" },
  // F12 opens the browser's developer tools.
  { id: "switchPage", caption: "Umschalten Code/Console", hint: "Umschalten Code/Console",
    keyName: "Strg+F12", key: "F12", ctrl: true, group: "view" },
  { id: "about", caption: "Info...", hint: "Mnemonics, Lizenz, ChangeLog", keyName: "F1", key: "F1",
    group: "view" },
];

/** The action a key press means, if any (undo and redo belong to the editor). */
export function actionForKey(event: KeyboardEvent): ActionInfo | undefined {
  return actions.find((action) =>
    action.key !== "" && action.key.toLowerCase() === event.key.toLowerCase() &&
    !!action.ctrl === event.ctrlKey && !!action.shift === event.shiftKey &&
    !!action.alt === event.altKey && !event.metaKey);
}

export function titleOf(action: ActionInfo): string {
  return action.keyName ? `${action.hint} (${action.keyName})` : action.hint;
}
