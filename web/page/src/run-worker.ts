// Owns the WebAssembly core, so a long or endless run never blocks the
// page: the run goes in slices of a few milliseconds, and between two
// slices the worker reads the page's messages, so Anhalten and Abbrechen
// take effect after the slice under way.
import createQuarnelCore from "quarnel32-core-module";
import wasmUrl from "quarnel32-core-wasm?url";
import { QuarnelCore } from "../../core/src/quarnel-core.ts";
import type { ConsoleBytes, RunState } from "../../core/src/quarnel-core.ts";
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
  if (core.state().status !== "running") {
    return;
  }
  const state = core.runFor(sliceMilliseconds);
  if (awaitingPage && state.status === "running") {
    heldChanges.push(...state.changed);
    ahead += 1;
    schedulePump();
    return;
  }
  update("slice", state);
};

function schedulePump(): void {
  if (!pumping && ahead < slicesAhead) {
    pumping = true;
    channel.port2.postMessage(null);
  }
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
    update("run", core.start(command.stopLines), { test });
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

QuarnelCore.create(createQuarnelCore, { locateFile: () => wasmUrl }).then(
  (created) => {
    core = created;
    post({ kind: "ready", syntax: core.syntax(), state: core.state(), cells: cellWindow() });
    for (const command of pending.splice(0)) {
      handle(command);
    }
  },
  (error: unknown) => post({ kind: "failed", message: String(error) }),
);
