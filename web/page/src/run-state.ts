// The run's states as the window knows them, and which run commands each
// allows: every enabled state of the buttons follows from the state alone.
import type { RunState } from "../../core/src/quarnel-core.ts";
import windowTable from "./run-actions.json";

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
  stepBack: boolean; // when there is a step to go back to
  test: boolean; // Testen
}

// The window's table, row by row under its own state names; a native test
// holds it equal to the window's, so both enable the same commands.
const windowRows: Record<string, RunActions> = windowTable;

// Each page state behaves as one of the window's: idle as the end of a run
// (Schritt zurück leads back into it when the core kept its steps), a run's
// prompt as the run, a Step's prompt as the Step, a run stopped by Anhalten
// as a paused step.
const windowState: Record<PageRunState, string> = {
  idle: "Ended",
  running: "Running",
  stepExecuting: "Stepping",
  stepPaused: "PausedAfterStep",
  stepRefused: "StepRefused",
};

export function runActionsFor(state: PageRunState): RunActions {
  return windowRows[windowState[state]];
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
