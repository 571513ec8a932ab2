// The program's colouring, by the same rules as the window's editor: a ";"
// outside a text in apostrophes starts a comment (green, italic) that runs
// to the end of the line; a token that begins with a digit, or "$" with
// hexadecimal digits, is a number (blue). Mnemonics, names and signs keep
// the text colour. A text in apostrophes ends at the line's end.
import { HighlightStyle, StreamLanguage, syntaxHighlighting } from "@codemirror/language";
import type { StringStream } from "@codemirror/language";
import { tags } from "@lezer/highlight";

const digit = /[0-9]/;
const hexDigit = /[0-9a-fA-F]/;
// A letter of any script or "_" starts a name, so "ä1" is no number.
const nameStart = /[\p{L}_]/u;
const namePart = /[\p{L}\p{N}_]/u;

interface LineState {
  inQuote: boolean;
}

// A number begun by a digit runs on over digits, "." and "e"/"E", and after
// an "x" also over hexadecimal digits; two dots in a row end it.
function readNumber(stream: StringStream): void {
  let hex = false;
  for (;;) {
    const c = stream.peek();
    if (c === undefined) {
      return;
    }
    if (c === ".") {
      if (stream.string.charAt(stream.pos + 1) === ".") {
        return;
      }
    } else if (c === "x") {
      hex = true;
    } else if (!(digit.test(c) || c === "e" || c === "E" || (hex && hexDigit.test(c)))) {
      return;
    }
    stream.next();
  }
}

export const quarnelLanguage = StreamLanguage.define<LineState>({
  name: "quarnel",
  startState: () => ({ inQuote: false }),
  copyState: (state) => ({ ...state }),
  blankLine: (state) => {
    state.inQuote = false;
  },
  token(stream, state) {
    if (stream.sol()) {
      state.inQuote = false;
    }
    if (state.inQuote) {
      while (!stream.eol()) {
        if (stream.next() === "'") {
          state.inQuote = false;
          break;
        }
      }
      return null;
    }
    const c = stream.next() as string;
    if (c === "'") {
      state.inQuote = true;
      return null;
    }
    if (c === ";") {
      stream.skipToEnd();
      return "comment";
    }
    if (digit.test(c)) {
      readNumber(stream);
      return "number";
    }
    if (c === "$" && hexDigit.test(stream.peek() ?? "")) {
      stream.eatWhile(hexDigit);
      return "number";
    }
    if (nameStart.test(c)) {
      stream.eatWhile(namePart);
    }
    return null;
  },
});

const quarnelColours = HighlightStyle.define([
  { tag: tags.comment, color: "var(--comment)", fontStyle: "italic" },
  { tag: tags.number, color: "var(--number)" },
]);

export const quarnelHighlighting = [quarnelLanguage, syntaxHighlighting(quarnelColours)];
