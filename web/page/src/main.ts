// The page: wires the editor, the buttons, the console and the value list
// to the worker that runs the core, and keeps the run's state, from which
// every button's enabled state follows.
import type { RunState } from "../../core/src/quarnel-core.ts";
import { actionForKey, actions, titleOf } from "./actions.ts";
import type { ActionId } from "./actions.ts";
import { ConsoleView } from "./console-view.ts";
import { canRedo, canUndo, caretText, createEditor, jumpToMessageLine, redo, showExecutingLine,
  undo } from "./editor.ts";
import type { Command, Report } from "./run-protocol.ts";
import { nextRunState, runActionsFor } from "./run-state.ts";
import type { PageRunState } from "./run-state.ts";
import { ValueList } from "./value-list.ts";

const noErrorsLine = "--- keine Syntax-Fehler gefunden ---";

const element = (id: string) => document.getElementById(id) as HTMLElement;

const worker = new Worker(new URL("./run-worker.ts", import.meta.url), { type: "module" });
const send = (command: Command) => worker.postMessage(command);

const consoleView = new ConsoleView(element("console"));
const values = new ValueList(element("values"), (first, count) =>
  send({ kind: "view", first, count }));

let ready = false;
let runState: PageRunState = "idle";
// The state before a Run or Step was pressed: a refused one returns to it.
let beforePress: PageRunState = "idle";
// Whether the run under way was begun or last moved on by Step.
let stepping = false;

const buttons = new Map<ActionId, HTMLButtonElement>();

const editor = createEditor(element("editor"), {
  changed(view) {
    element("caret").textContent = caretText(view);
    updateButtons();
  },
});

function showMessages(messages: string[]): void {
  const list = element("messages");
  list.replaceChildren(...messages.map((message) => {
    const item = document.createElement("li");
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = message;
    button.addEventListener("click", () => jumpToMessageLine(editor, message));
    item.append(button);
    return item;
  }));
}

function showTest(result: { passed: boolean; messages: string[] }): void {
  showMessages(result.passed && !result.messages.includes(noErrorsLine)
    ? [...result.messages, noErrorsLine] : result.messages);
}

function enabled(id: ActionId): boolean {
  const run = runActionsFor(runState);
  switch (id) {
  case "undo":
    return canUndo(editor);
  case "redo":
    return canRedo(editor);
  case "clearConsole":
    return true;
  default:
    return ready && run[id];
  }
}

function updateButtons(): void {
  for (const [id, button] of buttons) {
    button.disabled = !enabled(id);
  }
}

function setRunState(state: PageRunState): void {
  runState = state;
  document.body.dataset.runState = state;
  updateButtons();
}

const program = () => editor.state.doc.toString();

const perform: Record<ActionId, () => void> = {
  undo: () => undo(editor),
  redo: () => redo(editor),
  checkSyntax: () => send({ kind: "syntaxTest", program: program() }),
  run: () => {
    beforePress = runState;
    stepping = false;
    setRunState("running");
    send({ kind: "run", program: program(), stopLines: [] });
  },
  step: () => {
    beforePress = runState;
    stepping = true;
    setRunState("stepExecuting");
    send({ kind: "step", program: program() });
  },
  abort: () => send({ kind: "abort" }),
  continue: () => {
    stepping = false;
    setRunState("running");
    send({ kind: "continue" });
  },
  pause: () => send({ kind: "pause" }),
  clearConsole: () => consoleView.clear(),
};

function trigger(id: ActionId): void {
  if (enabled(id)) {
    perform[id]();
  }
}

for (const action of actions) {
  const button = document.createElement("button");
  button.type = "button";
  button.textContent = action.caption;
  button.title = titleOf(action);
  button.dataset.action = action.id;
  if (action.keyName) {
    button.setAttribute("aria-keyshortcuts", action.keyName.replace("Strg", "Control")
      .replace("Umschalt", "Shift"));
  }
  button.addEventListener("click", () => trigger(action.id));
  buttons.set(action.id, button);
  element("toolbar").append(button);
}
updateButtons();

// The run keys work wherever the focus is, and the browser does not act on them.
document.addEventListener("keydown", (event) => {
  const action = actionForKey(event);
  if (action) {
    event.preventDefault();
    trigger(action.id);
  }
}, { capture: true });

function applyRun(cause: string, state: RunState, refused: boolean): void {
  const after = refused ? beforePress : runState;
  const next = nextRunState(after, state, refused, stepping);
  if (cause === "run" || cause === "step") {
    if (!refused) {
      element("console").focus();
    }
  }
  setRunState(next);
  showExecutingLine(editor, next === "stepPaused" ? state.next : null);
  // The marked line is not seen by a screen reader: it hears where the run stands.
  element("announce").textContent = next === "stepPaused" ? `Angehalten vor Zeile ${state.next}` : "";
  // Anhalten during a read answers while the prompt keeps what was typed.
  if (state.status === "needsNumber") {
    if (!consoleView.asking()) {
      consoleView.ask((typed) => send({ kind: "answer", typed }));
    }
  } else {
    consoleView.cancelQuestion();
  }
}

worker.onmessage = (event: MessageEvent<Report>) => {
  const report = event.data;
  switch (report.kind) {
  case "ready":
    ready = true;
    values.setStackSize(report.syntax.stackSize);
    values.show(report.state, report.cells, false);
    element("load-state").textContent = "";
    document.body.dataset.ready = "true";
    updateButtons();
    return;
  case "failed":
    element("load-state").textContent = report.message;
    return;
  case "syntaxTest":
    showTest(report.result);
    return;
  case "update": {
    consoleView.append(report.console);
    if (report.cause === "view") {
      values.show(report.state, report.cells, false);
      return;
    }
    if (report.test) {
      showTest(report.test);
    }
    const refused = report.test !== undefined && !report.test.passed;
    applyRun(report.cause, report.state, refused);
    values.show(report.state, report.cells, !refused);
    element("steps").textContent = `Schritte: ${report.state.steps}`;
    if (report.state.status === "running") {
      // The next slice once this one is drawn: the run goes at the pace the
      // page can show, and a click waits for one frame at most. A hidden
      // page draws no frames, so there the run just goes on.
      if (document.hidden) {
        setTimeout(() => send({ kind: "taken" }));
      } else {
        requestAnimationFrame(() => send({ kind: "taken" }));
      }
    }
    return;
  }
  }
};

// For the browser tests: the editor's whole text lives in its state, not in
// the lines drawn.
declare global {
  interface Window {
    quarnelPage: { editor: typeof editor; consoleLines: () => string[] };
  }
}
window.quarnelPage = { editor, consoleLines: () => consoleView.lines() };
