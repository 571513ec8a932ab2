// Owns the WebAssembly core, so a long or endless run never blocks the
// page: the run goes in slices of a few milliseconds, and between two
// slices the worker reads the page's messages, so Anhalten and Abbrechen
// take effect after the slice under way.
import createQuarnelCore from "quarnel32-core-module";
import wasmUrl from "quarnel32-core-wasm?url";
import { CoreError, QuarnelCore } from "../../core/src/quarnel-core.ts";
import type { ConsoleBytes, RunState } from "../../core/src/quarnel-core.ts";
import { warmCore } from "./core-warm-up.ts";
import { consoleLineLimit } from "./run-protocol.ts";
import type { CellWindow, Command, Report } from "./run-protocol.ts";

const sliceMilliseconds = 8;

let core: QuarnelCore;
let view = { first: 0, count: 64 };
let pumping = false;
// A run's updates wait until the page has taken the last one, so a fast
// run never queues more text than the page can draw. Meanwhile the run goes
// on, and the slices' updates are folded into the next: the run's speed
// does not follow the page's frame rate. The core keeps the text meanwhile,
// so the slices ahead are bounded (about 100 ms of a run, some ten MB of
// trace lines at most).
let awaitingPage = false;
const slicesAhead = 12;
let ahead = 0;
let heldChanges: Array<[number, number]> = [];
// The breakpoints, and a line Bis Cursor ausführen stops at once more.
let breakpoints: number[] = [];
let untilLine: number | undefined;
// Commands per second; 0 runs in slices at full speed.
let tempo = 0;
let tempoTimer = 0;
let lastSteps = 0;
// Puts the set in effect again, for the fresh machine of a replayed case.
let loadSyntaxAgain = () => core.loadSyntax(null);
// A replayed case's numbers not yet typed.
let replayInputs: string[] = [];

function post(report: Report): void {
  const transfer: ArrayBuffer[] = [];
  if ("cells" in report) {
    transfer.push(report.cells.values.buffer as ArrayBuffer);
  }
  if (report.kind === "update") {
    transfer.push(report.console.bytes.buffer as ArrayBuffer);
  }
  postMessage(report, { transfer });
}

// A slice of a tight loop can write several times what the console shows.
function takeConsole(): ConsoleBytes {
  return core.takeConsoleBytes(consoleLineLimit);
}

function cellWindow(): CellWindow {
  return { first: view.first, values: core.cells(view.first, view.count) };
}

function update(cause: Extract<Report, { kind: "update" }>["cause"], state: RunState,
                extra: Partial<Extract<Report, { kind: "update" }>> = {}): void {
  state = typeReplayed(state);
  state = endOnceStop(state);
  lastSteps = state.steps;
  const console = takeConsole();
  const changed = heldChanges.length > 0 ? [...heldChanges, ...state.changed] : state.changed;
  heldChanges = [];
  ahead = 0;
  post({ kind: "update", cause, state: { ...state, changed }, console, cells: cellWindow(),
         ...extra });
  awaitingPage = state.status === "running";
  if (awaitingPage) {
    schedulePump();
  }
}

// A message channel yields to the worker's queue without the clamping of
// nested timers, so the page's commands come in between two slices.
const channel = new MessageChannel();
channel.port1.onmessage = () => {
  pumping = false;
  if (tempo > 0 || core.state().status !== "running") {
    return;
  }
  // A slice that the page will be sent at once leaves time for taking the
  // console, so the worker is back at its messages after sliceMilliseconds.
  const state = core.runFor(sliceMilliseconds, !awaitingPage);
  if (awaitingPage && state.status === "running") {
    heldChanges.push(...state.changed);
    ahead += 1;
    schedulePump();
    return;
  }
  update("slice", state);
};

function schedulePump(): void {
  if (tempo > 0) {
    if (!tempoTimer) {
      tempoTimer = setTimeout(tempoTick, 1000 / tempo);
    }
    return;
  }
  if (!pumping && ahead < slicesAhead) {
    pumping = true;
    channel.port2.postMessage(null);
  }
}

// At a tempo every command is shown before the next one runs.
function tempoTick(): void {
  tempoTimer = 0;
  if (tempo === 0 || core.state().status !== "running") {
    return;
  }
  const changed: Array<[number, number]> = [];
  let state: RunState;
  do {
    state = core.runSlice(1); // a blank line or a label is no command
    changed.push(...state.changed);
  } while (state.status === "running" && state.steps === lastSteps);
  update("slice", { ...state, changed });
}

function setTempo(perSecond: number): void {
  tempo = perSecond;
  clearTimeout(tempoTimer);
  tempoTimer = 0;
  if (core.state().status === "running") {
    schedulePump();
  }
}

// A replayed case's numbers go in at its prompts, as typed.
function typeReplayed(state: RunState): RunState {
  const changed = [...state.changed];
  while (state.status === "needsNumber" && replayInputs.length > 0) {
    state = core.answer(replayInputs.shift() as string);
    changed.push(...state.changed);
  }
  if (state.status !== "running" && state.status !== "needsNumber" && state.status !== "paused") {
    replayInputs = [];
  }
  return { ...state, changed };
}

// Bis Cursor ausführen's line stops the run once; then only the breakpoints count.
function endOnceStop(state: RunState): RunState {
  if (untilLine !== undefined && state.status !== "running" && state.status !== "needsNumber") {
    untilLine = undefined;
    const after = core.setStopLines(breakpoints);
    return { ...state, changed: [...state.changed, ...after.changed] };
  }
  return state;
}

function stopLines(): number[] {
  return untilLine === undefined ? breakpoints : [...breakpoints, untilLine];
}

function handle(command: Command): void {
  switch (command.kind) {
  case "syntaxTest":
    core.setProgram(command.program);
    post({ kind: "syntaxTest", result: core.syntaxTest() });
    return;
  case "run": {
    core.setProgram(command.program);
    const test = core.syntaxTest();
    breakpoints = command.stopLines;
    untilLine = command.untilLine;
    replayInputs = [];
    update("run", core.start(stopLines()), { test });
    return;
  }
  case "step": {
    // The window tests the current text on every press of Step; a sequence
    // under way goes on with the copy it took at its first step.
    core.setProgram(command.program);
    const test = core.syntaxTest();
    update("step", test.passed ? core.step() : core.state(), { test });
    return;
  }
  case "continue":
    untilLine = command.untilLine;
    if (untilLine !== undefined) {
      heldChanges.push(...core.setStopLines(stopLines()).changed);
    }
    update("continue", core.continue());
    return;
  case "pause":
    update("pause", core.pause());
    return;
  case "abort":
    update("abort", core.abort());
    return;
  case "answer":
    update("answer", core.answer(command.typed));
    return;
  case "taken":
    awaitingPage = false;
    if (ahead > 0) {
      update("slice", core.state());
    } else {
      schedulePump();
    }
    return;
  case "stopLines":
    breakpoints = command.lines;
    heldChanges.push(...core.setStopLines(stopLines()).changed);
    return;
  case "stepBack":
    update("stepBack", core.stepBack());
    return;
  case "forgetHistory":
    core.keepHistory(false);
    core.keepHistory(true);
    return;
  case "tempo":
    setTempo(command.perSecond);
    return;
  case "detect":
    post({ kind: "detected", info: core.setProgram(command.bytes) });
    return;
  case "loadSyntax":
  case "loadTestSyntax": {
    const load = command.kind === "loadSyntax" ? () => core.loadSyntax(command.bytes)
      : () => core.loadTestFileSyntax(command.bytes, command.name);
    try {
      const syntax = load();
      loadSyntaxAgain = load;
      post({ kind: "syntax", syntax, state: core.state(), cells: cellWindow() });
    } catch (error) {
      post({ kind: "syntaxFailed", message: error instanceof CoreError ? error.message : String(error) });
    }
    return;
  }
  case "holdsCommand":
    post({ kind: "holdsCommand", line: command.line, holds: core.lineHoldsCommand(command.text) });
    return;
  case "readTests":
    try {
      post({ kind: "tests", info: core.readTestFile(command.bytes, command.name) });
    } catch (error) {
      post({ kind: "testsFailed", message: error instanceof CoreError ? error.message : String(error) });
    }
    return;
  case "grade":
    core.setProgram(command.program);
    try {
      post({ kind: "graded", result: core.grade(command.bytes, command.name) });
    } catch (error) {
      post({ kind: "testsFailed", message: error instanceof CoreError ? error.message : String(error) });
    }
    return;
  case "replay": {
    loadSyntaxAgain(); // every value 0, as grading starts
    core.setProgram(command.program);
    const test = core.syntaxTest();
    breakpoints = command.stopLines;
    untilLine = undefined;
    replayInputs = [...command.inputs];
    update("run", core.start(stopLines()), { test, fresh: true });
    return;
  }
  case "view":
    view = { first: command.first, count: command.count };
    post({ kind: "update", cause: "view", state: core.state(),
           console: takeConsole(),
           cells: cellWindow() });
    return;
  }
}

const pending: Command[] = [];
onmessage = (event: MessageEvent<Command>) => {
  if (!core) {
    pending.push(event.data);
    return;
  }
  handle(event.data);
};

warmCore(() => QuarnelCore.create(createQuarnelCore, { locateFile: () => wasmUrl })).then(
  (created) => {
    core = created;
    post({ kind: "ready", syntax: core.syntax(), state: core.state(), cells: cellWindow() });
    for (const command of pending.splice(0)) {
      handle(command);
    }
  },
  (error: unknown) => post({ kind: "failed", message: String(error) }),
);
