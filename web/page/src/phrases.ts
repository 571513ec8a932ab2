// CodeMirror's own texts in German, with the words of the window's find and
// replace dialogs where it has them.
import { EditorState } from "@codemirror/state";

export const germanPhrases = EditorState.phrases.of({
  "Find": "Suchen nach",
  "Replace": "Ersetzen durch",
  "next": "Weitersuchen",
  "previous": "Nach oben",
  "all": "Alle",
  "match case": "Groß-/Kleinschreibung",
  "by word": "Nur ganzes Wort",
  "regexp": "Regulärer Ausdruck",
  "replace": "Ersetzen",
  "replace all": "Alle ersetzen",
  "close": "Schließen",
  "current match": "aktueller Treffer",
  "replaced $ matches": "$ Stellen ersetzt",
  "replaced match on line $": "Treffer in Zeile $ ersetzt",
  "on line": "in Zeile",
  "Go to line": "Gehe zu Zeile",
  "go": "OK",
  "Selection deleted": "Auswahl gelöscht",
  "Control character": "Steuerzeichen",
});
