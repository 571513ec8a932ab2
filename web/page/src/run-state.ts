// The run's states as the window knows them, and which run commands each
// allows: every enabled state of the buttons follows from the state alone.
import type { RunState } from "../../core/src/quarnel-core.ts";

export type PageRunState =
  | "idle"
  | "running" // a whole run, until its end
  | "stepExecuting" // inside one press of Step (a read waits for its number)
  | "stepPaused" // between two presses of Step, or a run stopped by Anhalten
  | "stepRefused"; // a Step inside a sequence whose syntax test failed

export interface RunActions {
  run: boolean;
  checkSyntax: boolean;
  step: boolean;
  abort: boolean;
  continue: boolean;
  runToCursor: boolean; // Bis Cursor ausführen
  pause: boolean;
}

const table: Record<PageRunState, RunActions> = {
  idle: {
    run: true, checkSyntax: true, step: true, abort: false, continue: false, runToCursor: true,
    pause: false,
  },
  running: {
    run: false, checkSyntax: false, step: false, abort: true, continue: false, runToCursor: false,
    pause: true,
  },
  stepExecuting: {
    run: false, checkSyntax: false, step: false, abort: true, continue: false, runToCursor: false,
    pause: false,
  },
  stepPaused: {
    run: false, checkSyntax: false, step: true, abort: true, continue: true, runToCursor: true,
    pause: false,
  },
  // The sequence keeps its copy, but nothing runs that could be aborted; a
  // Run starts over on the current text.
  stepRefused: {
    run: true, checkSyntax: true, step: true, abort: false, continue: false, runToCursor: false,
    pause: false,
  },
};

export function runActionsFor(state: PageRunState): RunActions {
  return table[state];
}

/**
 * The state after the core answered a command of the page. `stepping` tells
 * whether the run under way was begun or last moved on by Step.
 */
export function nextRunState(current: PageRunState, core: RunState, refused: boolean,
                             stepping: boolean): PageRunState {
  if (refused) {
    // A refused Run or Step starts nothing; inside a step sequence the
    // sequence stays, waiting for a text that passes.
    return current === "idle" ? "idle" : "stepRefused";
  }
  switch (core.status) {
  case "running":
    return "running";
  case "needsNumber":
    return stepping ? "stepExecuting" : "running";
  case "paused":
    return "stepPaused";
  case "idle":
  case "ended":
  case "failed":
  case "aborted":
    return "idle";
  }
}
