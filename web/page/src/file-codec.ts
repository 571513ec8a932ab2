// A program file's bytes and the editor's text, both ways. Which encoding
// and line breaks a file has is the core's decision (ProgramInfo); here the
// bytes are only turned into text and back, so that a file saved unchanged
// is the file opened, byte for byte.
import type { FileEncoding, LineBreak, ProgramInfo } from "../../core/src/quarnel-core.ts";

export interface FileFormat {
  encoding: FileEncoding;
  lineBreak: LineBreak;
}

/** A new document's, as the window writes it. */
export const newFileFormat: FileFormat = { encoding: "windows-1252", lineBreak: "crlf" };

const breaks: Record<LineBreak, string> = { crlf: "\r\n", lf: "\n", cr: "\r" };

// The browser's Windows-1252 gives every one of the 256 bytes a character
// of its own, so the table read backwards encodes exactly what it decodes.
const windows1252 = new TextDecoder("windows-1252");
const toByte = new Map<string, number>();
for (let byte = 0; byte < 256; ++byte) {
  toByte.set(windows1252.decode(new Uint8Array([byte])), byte);
}

export function decodeProgram(bytes: Uint8Array, info: ProgramInfo): string {
  const text = info.encoding === "windows-1252"
    ? windows1252.decode(bytes)
    : new TextDecoder("utf-8", { ignoreBOM: info.encoding === "utf-8" }).decode(bytes);
  // The editor knows one line break; the file's comes back on saving.
  return text.replace(/\r\n?/g, "\n");
}

/** Where a character Windows-1252 lacks stands, lines and columns from 0. */
export interface Unencodable {
  character: string;
  line: number;
  column: number;
}

/** The first character of `text` that Windows-1252 lacks, if any. */
export function firstUnencodable(text: string): string | null {
  for (const character of text) {
    if (!toByte.has(character)) {
      return character;
    }
  }
  return null;
}

/** Why typed or pasted text is refused in a Windows-1252 document, as the window says it. */
export function refusalReason(text: string): string | null {
  const character = firstUnencodable(text);
  if (character === null) {
    return null;
  }
  const code = (character.codePointAt(0) as number).toString(16).toUpperCase().padStart(4, "0");
  return `Nicht eingefügt: Das Zeichen „${character}“ (U+${code}) gibt es in Windows-1252 nicht, ` +
    "in dem Programme gespeichert werden.";
}

export function encodeProgram(text: string, format: FileFormat): Uint8Array | Unencodable {
  const lines = text.split("\n").join(breaks[format.lineBreak]);
  if (format.encoding !== "windows-1252") {
    const body = new TextEncoder().encode(lines);
    if (format.encoding === "utf-8") {
      return body;
    }
    const marked = new Uint8Array(body.length + 3);
    marked.set([0xef, 0xbb, 0xbf]);
    marked.set(body, 3);
    return marked;
  }
  const bytes = new Uint8Array(lines.length);
  let at = 0;
  for (const character of lines) {
    const byte = toByte.get(character);
    if (byte === undefined) {
      const before = text.slice(0, text.indexOf(character));
      const line = before.split("\n").length - 1;
      return { character, line, column: before.length - before.lastIndexOf("\n") - 1 };
    }
    bytes[at++] = byte;
  }
  return bytes.subarray(0, at);
}

/** The window's words for a character the file cannot hold; nothing is written. */
export function unencodableMessage(fileName: string, bad: Unencodable): string {
  return `Die Datei „${fileName}“ wurde nicht gespeichert: Das Zeichen „${bad.character}“ in ` +
    `Zeile ${bad.line}, Spalte ${bad.column} gibt es in Windows-1252 nicht.`;
}
