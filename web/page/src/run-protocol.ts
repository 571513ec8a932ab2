// The messages between the page and the worker that owns the core. The
// page sends commands; the worker answers each with an update, and a run
// that goes on sends one update per slice.
import type { ConsoleBytes, GradeResult, ProgramInfo, RunState, SyntaxInfo, SyntaxTestResult,
  TestFileInfo }
  from "../../core/src/quarnel-core.ts";

/** The console keeps the newest lines only, as the window's does. */
export const consoleLineLimit = 100000;

export type Command =
  | { kind: "syntaxTest"; program: string }
  /** `untilLine`: Bis Cursor ausführen stops there once, beside the breakpoints. */
  | { kind: "run"; program: string; stopLines: number[]; untilLine?: number }
  | { kind: "step"; program: string }
  | { kind: "continue"; untilLine?: number }
  | { kind: "pause" }
  | { kind: "abort" }
  | { kind: "answer"; typed: string }
  | { kind: "view"; first: number; count: number }
  /** The page has taken the last update of a run: the next slice may go. */
  | { kind: "taken" }
  /** The breakpoints changed: they count at once for a run under way. */
  | { kind: "stopLines"; lines: number[] }
  | { kind: "stepBack" }
  /** Schritt zurück cannot lead back into a document that was replaced. */
  | { kind: "forgetHistory" }
  /** Commands per second for runs; 0 is full speed. */
  | { kind: "tempo"; perSecond: number }
  /** Which encoding and line breaks a file's bytes have. */
  | { kind: "detect"; bytes: Uint8Array }
  /** A Syntax.ini's bytes, or null for the built-in syntax. */
  | { kind: "loadSyntax"; bytes: Uint8Array | null }
  /** The set written into a test file ([Syntax]), answered as loadSyntax is. */
  | { kind: "loadTestSyntax"; bytes: Uint8Array; name: string }
  | { kind: "holdsCommand"; line: number; text: string }
  | { kind: "readTests"; bytes: Uint8Array; name: string }
  | { kind: "grade"; program: string; bytes: Uint8Array; name: string }
  /** A test case run in the page: a fresh machine, its numbers typed at the prompts. */
  | { kind: "replay"; program: string; inputs: string[]; stopLines: number[] };

export interface CellWindow {
  first: number;
  values: Int32Array;
}

export type Report =
  | { kind: "ready"; syntax: SyntaxInfo; state: RunState; cells: CellWindow }
  | { kind: "failed"; message: string }
  | { kind: "syntaxTest"; result: SyntaxTestResult }
  | {
      kind: "update";
      /** The command this update answers, or "slice" for a run going on. */
      cause: Command["kind"] | "slice";
      /** Run and Step: the syntax test's outcome, before anything ran. */
      test?: SyntaxTestResult;
      state: RunState;
      /**
       * Console lines written meanwhile (the newest consoleLineLimit of
       * them), UTF-8, each followed by "\n": bytes, handed over without a
       * copy and decoded by the page only where it shows them.
       */
      console: ConsoleBytes;
      cells: CellWindow;
      /** A fresh machine: every value 0, as a replayed case starts. */
      fresh?: boolean;
    }
  | { kind: "detected"; info: ProgramInfo }
  | { kind: "syntax"; syntax: SyntaxInfo; state: RunState; cells: CellWindow }
  | { kind: "syntaxFailed"; message: string }
  | { kind: "holdsCommand"; line: number; holds: boolean }
  | { kind: "tests"; info: TestFileInfo }
  | { kind: "testsFailed"; message: string }
  | { kind: "graded"; result: GradeResult };
