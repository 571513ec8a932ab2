// The messages between the page and the worker that owns the core. The
// page sends commands; the worker answers each with an update, and a run
// that goes on sends one update per slice.
import type { ConsoleBytes, RunState, SyntaxInfo, SyntaxTestResult }
  from "../../core/src/quarnel-core.ts";

/** The console keeps the newest lines only, as the window's does. */
export const consoleLineLimit = 100000;

export type Command =
  | { kind: "syntaxTest"; program: string }
  | { kind: "run"; program: string; stopLines: number[] }
  | { kind: "step"; program: string }
  | { kind: "continue" }
  | { kind: "pause" }
  | { kind: "abort" }
  | { kind: "answer"; typed: string }
  | { kind: "view"; first: number; count: number }
  /** The page has taken the last update of a run: the next slice may go. */
  | { kind: "taken" };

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
    };
