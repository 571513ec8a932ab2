// The page: wires the editor, the buttons, the console and the value list
// to the worker that runs the core, and keeps the run's state, from which
// every button's enabled state follows.
import type { CaseVerdict, ProgramInfo, RunState, TestFileInfo }
  from "../../core/src/quarnel-core.ts";
import { StateEffect } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { actionForKey, actions, titleOf } from "./actions.ts";
import type { ActionId } from "./actions.ts";
import { storeChoice, storeFile, storedChoice, storedFile } from "./choices.ts";
import type { StoredFile } from "./choices.ts";
import { ConsoleView, numberPrompt } from "./console-view.ts";
import { ask, tell, tellOpenFailed } from "./dialogs.ts";
import { breakpointLines as shownBreakpointLines, canRedo, canUndo, caretLine, caretText,
  createEditor, fromCopyLine, hasBreakpoint, jumpToMessageLine, keepRunCopy, putBreakpoint, redo,
  replaceDocument, showExecutingLine, toCopyLines, undo } from "./editor.ts";
import { decodeProgram, encodeProgram, newFileFormat, refusalReason, unencodableMessage }
  from "./file-codec.ts";
import type { FileFormat } from "./file-codec.ts";
import { chooseFiles, chooseProgram, chooseWithField, readFile, writeProgram } from "./files.ts";
import type { FileHandle, OpenedFile } from "./files.ts";
import { keepForOffline } from "./offline.ts";
import { applyColours, colourChoices, inPresentation, setPresentation } from "./look.ts";
import type { Colours } from "./look.ts";
import { RecentMenu } from "./recent-menu.ts";
import { keepsRecentFiles } from "./recent-files.ts";
import { applyLayout, layoutChoices, showPage, switchPage } from "./page-layout.ts";
import type { Layout } from "./page-layout.ts";
import { recoveryQuestion, Recovery } from "./recovery.ts";
import type { Command, Report } from "./run-protocol.ts";
import { nextRunState, runActionsFor } from "./run-state.ts";
import type { PageRunState } from "./run-state.ts";
import { TestsPage } from "./tests-page.ts";
import { ValueList } from "./value-list.ts";
import type { NumberFormat } from "./value-list.ts";

const noErrorsLine = "--- keine Syntax-Fehler gefunden ---";

const element = (id: string) => document.getElementById(id) as HTMLElement;

// The core starts once the editor is on screen: on a busy machine its
// worker would otherwise compete with the page for the first key.
let worker: Worker | null = null;
const early: Command[] = [];
const send = (command: Command) => worker ? worker.postMessage(command) : early.push(command);
function startCore(): void {
  worker = new Worker(new URL("./run-worker.ts", import.meta.url), { type: "module" });
  worker.onmessage = takeReport;
  for (const command of early.splice(0)) {
    worker.postMessage(command);
  }
}
requestAnimationFrame(() => setTimeout(startCore));

// Answers the worker gives to one question of the page at a time.
const waiting = new Map<Report["kind"], (report: Report) => void>();
function request<K extends Report["kind"]>(command: Command, ...kinds: K[]):
  Promise<Extract<Report, { kind: K }>> {
  return new Promise((done) => {
    for (const kind of kinds) {
      waiting.set(kind, (report) => {
        for (const other of kinds) {
          waiting.delete(other);
        }
        done(report as Extract<Report, { kind: K }>);
      });
    }
    send(command);
  });
}

const consoleView = new ConsoleView(element("console"));
const values = new ValueList(element("values"), (first, count) =>
  send({ kind: "view", first, count }));

let ready = false;
let runState: PageRunState = "idle";
// The state before a Run or Step was pressed: a refused one returns to it.
let beforePress: PageRunState = "idle";
// Whether the run under way was begun or last moved on by Step.
let stepping = false;
let canStepBack = false;
let reference: string[] = [];
// Commands per second; 0 is full speed.
let tempo = 0;
// Milliseconds between two updates of a run at full speed.
const fullSpeedUpdatePeriod = 50;

// The document: its file's name (empty for a new one), where it can be
// written back, its encoding and line breaks, and the text last saved.
let fileName = "";
let fileHandle: FileHandle | null = null;
let fileFormat: FileFormat = newFileFormat;
let savedText: string | null = "";
const recovery = new Recovery();

const buttons = new Map<ActionId, HTMLButtonElement>();

const editor = createEditor(element("editor"), {
  changed(view) {
    element("caret").textContent = caretText(view);
    updateButtons();
    keepRecoveryCopy();
    if (runState !== "idle") {
      send({ kind: "stopLines", lines: breakpointLines(view) });
    }
  },
  breakpointClicked: (line) => void toggleBreakpoint(line),
  // A UTF-8 file may hold any character; a Windows-1252 one only its own.
  refusal: (inserted) => fileFormat.encoding === "windows-1252" ? refusalReason(inserted) : null,
  refused: (reason) => notice(reason),
});

const program = () => editor.state.doc.toString();
// The breakpoints as the running copy numbers its lines.
const breakpointLines = (view: EditorView) => toCopyLines(view, shownBreakpointLines(view));
const modified = () => program() !== savedText;

function showTitle(): void {
  document.title = `Quarnel32 - ${fileName || "unbenannt"}`;
}

function keepRecoveryCopy(): void {
  recovery.schedule(() => modified()
    ? { name: fileName, text: program(), encoding: fileFormat.encoding, lineBreak: fileFormat.lineBreak }
    : null);
}

let noticeTimer = 0;
// Why something was refused stays in view for ten seconds, as in the window.
function notice(text: string): void {
  element("notice").textContent = text;
  clearTimeout(noticeTimer);
  noticeTimer = window.setTimeout(() => { element("notice").textContent = ""; }, 10000);
}

function showMessages(messages: string[]): void {
  const list = element("messages");
  list.replaceChildren(...messages.map((message) => {
    const item = document.createElement("li");
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = message;
    button.addEventListener("click", () => {
      showPage("code"); // the line jumped to is seen, and takes the keys
      jumpToMessageLine(editor, message);
    });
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
  case "test":
    return ready && run.test;
  case "stepBack":
    return ready && canStepBack && run.stepBack;
  case "clearConsole":
  case "new":
  case "open":
  case "save":
  case "saveAs":
  case "toggleBreakpoint":
  case "presentation":
  case "switchPage":
  case "about":
    return true;
  default:
    return ready && run[id];
  }
}

// Called on every update of a run: a button is touched only when it changes.
function setEnabled(button: HTMLButtonElement, on: boolean): void {
  if (button.disabled === on) {
    button.disabled = !on;
  }
}

function updateButtons(): void {
  for (const [id, button] of buttons) {
    setEnabled(button, enabled(id));
  }
  const idle = ready && runState === "idle";
  // A test file may bring its own mnemonics, which a run must not see change.
  for (const id of ["load-syntax", "default-syntax", "load-tests"]) {
    setEnabled(element(id) as HTMLButtonElement, idle);
  }
}

function setRunState(state: PageRunState): void {
  runState = state;
  if (document.body.dataset.runState !== state) {
    document.body.dataset.runState = state;
  }
  updateButtons();
}

// --- files ---

// Unsaved changes first: Ja saves, Nein drops them, Abbrechen keeps all.
async function mayDropText(): Promise<boolean> {
  if (!modified()) {
    return true;
  }
  const answer = await ask("Die Datei wurde geändert. Sollen die geänderten Daten gespeichert werden?",
                           ["Ja", "Nein", "Abbrechen"]);
  return answer === "Nein" || (answer === "Ja" && await save(false));
}

function takeDocument(text: string, name: string, handle: FileHandle | null, format: FileFormat,
                      saved: string | null): void {
  replaceDocument(editor, text);
  fileName = name;
  fileHandle = handle;
  fileFormat = format;
  savedText = saved;
  showTitle();
  element("caret").textContent = caretText(editor);
  showExecutingLine(editor, null);
  // Schritt zurück cannot lead back into the text that went.
  send({ kind: "forgetHistory" });
  canStepBack = false;
  updateButtons();
}

async function openFile(file: OpenedFile): Promise<void> {
  if (file.name.toLowerCase().endsWith(".test")) {
    await openExercise(file);
    return;
  }
  const { info } = await request({ kind: "detect", bytes: file.bytes }, "detected");
  const text = decodeProgram(file.bytes, info as ProgramInfo);
  takeDocument(text, file.name, file.handle, info, text);
  await recovery.remove();
  if (file.handle) {
    void recentMenu?.add(file.handle);
  }
}

// Where the browser lets a page open a file again (the File System Access API).
const recentMenu = keepsRecentFiles() ? new RecentMenu(async (file) => {
  if (await mayDropText()) {
    await openFile(file);
  }
}) : null;

async function open(): Promise<void> {
  if (!await mayDropText()) {
    return;
  }
  let file;
  try {
    file = await chooseProgram();
  } catch (error) {
    await tellOpenFailed(error);
    return;
  }
  if (file) {
    await openFile(file);
  }
}

async function newDocument(): Promise<void> {
  if (await mayDropText()) {
    takeDocument("", "", null, newFileFormat, "");
    await recovery.remove();
  }
}

/** True once the text is in a file (or handed to the browser as a download). */
async function save(askName: boolean): Promise<boolean> {
  const text = program();
  const name = fileName || "unbenannt.txt";
  const bytes = encodeProgram(text, fileFormat);
  if (!(bytes instanceof Uint8Array)) {
    await tell(unencodableMessage(name, bytes));
    return false;
  }
  try {
    const written = await writeProgram(bytes, name, fileHandle, askName || !fileName);
    if (written === undefined) {
      return false;
    }
    fileHandle = written;
    fileName = written?.name ?? name;
  } catch (error) {
    await tell(`Die Datei „${name}“ wurde nicht gespeichert: ${error instanceof Error ? error.message : error}`);
    return false;
  }
  savedText = text;
  showTitle();
  await recovery.remove();
  return true;
}

// A program file dropped on the page opens, after the save question; the
// editor would otherwise paste its text where it fell.
document.addEventListener("dragover", (event) => {
  if (event.dataTransfer?.types.includes("Files")) {
    event.preventDefault();
    event.dataTransfer.dropEffect = "copy";
  }
}, { capture: true });
document.addEventListener("drop", (event) => {
  const item = [...event.dataTransfer?.items ?? []].find((entry) => entry.kind === "file");
  if (!item) {
    return;
  }
  event.preventDefault();
  event.stopPropagation();
  const file = item.getAsFile() as File;
  // Where the browser hands out the file itself, it can be saved in place.
  const handle = (item as unknown as { getAsFileSystemHandle?(): Promise<FileHandle | null> })
    .getAsFileSystemHandle?.() ?? Promise.resolve(null);
  void (async () => {
    const opened = await readFile(file, await handle.catch(() => null));
    if (await mayDropText()) {
      await openFile(opened);
    }
  })();
}, { capture: true });

async function offerRecovery(): Promise<void> {
  let copies;
  try {
    copies = await recovery.offers();
  } catch {
    return; // a browser without IndexedDB (a private window) keeps nothing
  }
  for (const copy of copies) {
    if (await ask(recoveryQuestion(copy)) === "Ja") {
      // Back as a changed document under its old name, kept under this page's name.
      takeDocument(copy.text, copy.name, null, { encoding: copy.encoding, lineBreak: copy.lineBreak }, null);
      await recovery.write({ ...copy, id: recovery.id, written: Date.now() });
      await recovery.forget(copy);
      return;
    }
    await recovery.forget(copy);
  }
}

// --- breakpoints and the run ---

async function toggleBreakpoint(line = caretLine(editor)): Promise<void> {
  if (hasBreakpoint(editor, line)) {
    putBreakpoint(editor, line, false);
  } else {
    const text = editor.state.doc.line(line + 1).text;
    const { holds } = await request({ kind: "holdsCommand", line, text }, "holdsCommand");
    if (!holds) {
      notice(`Haltepunkt nicht gesetzt: Zeile ${line} enthält keinen Befehl.`);
      return;
    }
    putBreakpoint(editor, line, true);
  }
  if (runState !== "idle") {
    send({ kind: "stopLines", lines: breakpointLines(editor) });
  }
}

function startRun(untilLine?: number): void {
  beforePress = runState;
  stepping = false;
  keepRunCopy(editor, true);
  setRunState("running");
  send({ kind: "run", program: program(), stopLines: breakpointLines(editor), untilLine });
}

// --- Testen ---

// The test file loaded, with the mnemonic set it names once read (or the
// test file itself, for a set written into it), or why that set cannot be used.
type ExerciseSet = StoredFile & { inTestFile?: boolean };
let tests: (StoredFile & { info: TestFileInfo; syntax: ExerciseSet | null; problem: string | null }) | null = null;
const testsPage = new TestsPage(element("tests"), replay);

// The set a test file names lies beside it, where a page cannot look: it
// is chosen with the test file, or asked for.
async function exerciseSyntaxFile(name: string, chosen: File[]): Promise<File | null> {
  const named = chosen.find((file) => file.name === name) ??
    chosen.find((file) => file.name.toLowerCase() === name.toLowerCase());
  if (named) {
    return named;
  }
  if (await ask(`Die Aufgabe verwendet den Befehlssatz „${name}“ aus dem Ordner der Testdatei. ` +
                "Diese Datei jetzt wählen?") !== "Ja") {
    return null;
  }
  return chooseWithField(".ini");
}

const exerciseSyntaxProblem = (reason: string) =>
  `Der Befehlssatz der Aufgabe ist nicht verwendbar: ${reason}\n\nEs gilt weiter der bisherige Befehlssatz.`;

async function loadTests(): Promise<boolean> {
  const chosen = await chooseFiles(".test,.ini", true);
  const file = chosen.find((entry) => !entry.name.toLowerCase().endsWith(".ini")) ?? chosen[0];
  if (!file) {
    return false;
  }
  return useTestFile(file.name, new Uint8Array(await file.arrayBuffer()), chosen);
}

// A test file opened as a program is its exercise. The page cannot look for
// a program beside it, so an untitled program of the exercise begins; an
// unreadable test file leaves the document as it was.
async function openExercise(file: OpenedFile): Promise<void> {
  if (runState !== "idle") {
    notice("Eine Aufgabe kann erst geöffnet werden, wenn das Programm beendet ist.");
    return;
  }
  const opened = await useTestFile(file.name, file.bytes, [], async () => {
    takeDocument("", "", null, newFileFormat, "");
    await recovery.remove();
  });
  if (opened && file.handle) {
    void recentMenu?.add(file.handle);
  }
}

// `chosen`: files picked with it, where the set it names may be. `accepted`
// runs once the file is known to be a test file, before its set is used.
async function useTestFile(name: string, bytes: Uint8Array, chosen: File[],
                           accepted: () => Promise<void> = async () => {}): Promise<boolean> {
  const answer = await request({ kind: "readTests", bytes, name }, "tests", "testsFailed");
  if (answer.kind === "testsFailed") {
    await tell(answer.message);
    return false;
  }
  await accepted();
  // The last exercise's set goes with it.
  await leaveExercise();
  tests = { name, bytes, info: answer.info, syntax: null, problem: null };
  const syntaxName = answer.info.syntaxFile;
  if (answer.info.embeddedSyntax) {
    tests.syntax = { name, bytes, inTestFile: true };
  } else if (syntaxName) {
    const syntaxFile = await exerciseSyntaxFile(syntaxName, chosen);
    if (syntaxFile) {
      tests.syntax = { name: syntaxFile.name, bytes: new Uint8Array(await syntaxFile.arrayBuffer()) };
    } else {
      tests.problem = exerciseSyntaxProblem(`Die Datei „${syntaxName}“ wurde nicht gewählt.`);
    }
  }
  await enterExercise();
  testsPage.showMessage(tests.problem ??
    "Testen (Umschalt+F9) wendet die Testfälle der Aufgabe auf das Programm an.");
  testsPage.showTask(answer.info.task);
  showPage("tests");
  return true;
}
element("load-tests").addEventListener("click", () => void loadTests());

async function runTests(): Promise<void> {
  if (!tests && !await loadTests()) {
    return;
  }
  const chosen = tests as NonNullable<typeof tests>;
  // The exercise's set again, should the teacher's buttons have replaced it.
  await enterExercise();
  if (chosen.problem) {
    testsPage.showMessage(chosen.problem);
    testsPage.showTask(chosen.info.task);
    showPage("tests");
    return;
  }
  const answer = await request({ kind: "grade", program: program(), bytes: chosen.bytes, name: chosen.name },
                               "graded", "testsFailed");
  showPage("tests");
  if (answer.kind === "testsFailed") {
    testsPage.showMessage(answer.message);
    return;
  }
  if (answer.result.status === "syntaxError") {
    showMessages(answer.result.messages);
    testsPage.showMessage("Der Syntaxtest ist nicht bestanden; die Fehlerliste nennt die Fehler. " +
      "Getestet wird erst danach.");
    return;
  }
  testsPage.showTask(chosen.info.task);
  testsPage.show(chosen.name, answer.result);
}

function replay(verdict: CaseVerdict): void {
  if (!runActionsFor(runState).run) {
    return;
  }
  showPage("console");
  consoleView.append(`--- Test: Fall „${verdict.name}“ ---\n`);
  beforePress = runState;
  stepping = false;
  keepRunCopy(editor, true);
  setRunState("running");
  send({ kind: "replay", program: program(), inputs: verdict.inputs, stopLines: breakpointLines(editor) });
}

// --- the teacher's Syntax.ini ---

function showSyntaxNote(name: string | null): void {
  element("syntax-note").textContent = name ? `Befehlssatz: ${name}` : "Befehlssatz: Standard";
}

// Puts a set in effect; the core's reason when it cannot be used.
async function applySyntax(file: ExerciseSet | null, note: string | null): Promise<string | null> {
  const answer = await request(file?.inTestFile ? { kind: "loadTestSyntax", bytes: file.bytes, name: file.name }
    : { kind: "loadSyntax", bytes: file?.bytes ?? null }, "syntax", "syntaxFailed");
  if (answer.kind === "syntaxFailed") {
    return answer.message;
  }
  reference = answer.syntax.reference;
  values.setStackSize(answer.syntax.stackSize);
  values.reset(false);
  values.show(answer.state, answer.cells, false);
  showSyntaxNote(note);
  return null;
}

// Whether the loaded exercise's own set is the one in effect.
let inExercise = false;

async function useSyntax(file: StoredFile | null, remember: boolean): Promise<void> {
  const refusal = await applySyntax(file, file?.name ?? null);
  if (refusal !== null) {
    await tell(refusal);
    if (!remember) {
      storeFile("syntax", null); // a stored file the core refuses is not offered again
    }
    return;
  }
  inExercise = false;
  if (remember) {
    storeFile("syntax", file);
  }
}

async function enterExercise(): Promise<void> {
  if (!tests?.syntax || inExercise) {
    return;
  }
  const refusal = await applySyntax(tests.syntax, `${tests.syntax.name} (Aufgabe)`);
  if (refusal !== null) {
    tests.problem = exerciseSyntaxProblem(refusal);
    tests.syntax = null;
    return;
  }
  inExercise = true;
}

// Back to the page's own set (the teacher's Syntax.ini or the built-in one).
async function leaveExercise(): Promise<void> {
  if (inExercise) {
    await useSyntax(storedFile("syntax"), false);
  }
}

element("load-syntax").addEventListener("click", () => void (async () => {
  const file = await chooseWithField(".ini");
  if (file) {
    await useSyntax({ name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) }, true);
  }
})());
element("default-syntax").addEventListener("click", () => void useSyntax(null, true));

// --- the view's choices ---

function fillChoice<T extends string>(id: string, choices: Array<[T, string]>, key: string,
                                      fallback: T, apply: (value: T) => void): void {
  const select = element(id) as HTMLSelectElement;
  for (const [value, caption] of choices) {
    select.add(new Option(caption, value));
  }
  const stored = storedChoice(key, choices.map(([value]) => value), fallback);
  select.value = stored;
  apply(stored);
  select.addEventListener("change", () => {
    storeChoice(key, select.value);
    apply(select.value as T);
  });
}

fillChoice<string>("tempo", [["1", "1/s"], ["2", "2/s"], ["5", "5/s"], ["10", "10/s"],
  ["25", "25/s"], ["0", "maximal"]], "tempo", "0",
  (perSecond) => {
    tempo = Number(perSecond);
    send({ kind: "tempo", perSecond: tempo });
  });
fillChoice<NumberFormat>("number-format", [["decimal", "Zahlen dezimal"],
  ["hexadecimal", "Zahlen hexadezimal"], ["both", "Zahlen dezimal und hexadezimal"]], "format",
  "decimal", (format) => values.setFormat(format));
fillChoice<Colours>("colours", colourChoices, "colours", "system", applyColours);
fillChoice<Layout>("layout", layoutChoices, "layout", "side", applyLayout);

// --- the actions ---

const perform: Record<ActionId, () => void> = {
  new: () => void newDocument(),
  open: () => void open(),
  save: () => void save(false),
  saveAs: () => void save(true),
  undo: () => undo(editor),
  redo: () => redo(editor),
  checkSyntax: () => send({ kind: "syntaxTest", program: program() }),
  run: () => startRun(),
  step: () => {
    beforePress = runState;
    stepping = true;
    if (runState === "idle") {
      keepRunCopy(editor, true); // a new sequence copies the text
    }
    setRunState("stepExecuting");
    send({ kind: "step", program: program() });
    // A sequence the step began stops at the breakpoints too.
    send({ kind: "stopLines", lines: breakpointLines(editor) });
  },
  test: () => void runTests(),
  abort: () => send({ kind: "abort" }),
  continue: () => {
    stepping = false;
    setRunState("running");
    send({ kind: "continue" });
  },
  runToCursor: () => {
    if (runState === "stepPaused") {
      stepping = false;
      setRunState("running");
      // A line typed since the start is not in the running copy: no stop there.
      send({ kind: "continue", untilLine: toCopyLines(editor, [caretLine(editor)])[0] });
    } else {
      startRun(caretLine(editor));
    }
  },
  pause: () => send({ kind: "pause" }),
  stepBack: () => send({ kind: "stepBack" }),
  toggleBreakpoint: () => void toggleBreakpoint(),
  clearConsole: () => consoleView.clear(),
  presentation: () => setPresentation(!inPresentation()),
  switchPage,
  // The licence's text only when asked for: not in the way of the first key.
  about: () => void import("./about.ts").then(({ showAbout }) => showAbout(reference)),
};

function trigger(id: ActionId): void {
  if (enabled(id)) {
    perform[id]();
  }
}

let group = "";
for (const action of actions) {
  if (action.group !== group && group !== "") {
    const gap = document.createElement("span");
    gap.className = "separator";
    gap.setAttribute("aria-hidden", "true");
    element("toolbar").append(gap);
  }
  group = action.group;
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
if (recentMenu) {
  buttons.get("saveAs")?.after(recentMenu.button); // where the window's Datei menu has it
}
updateButtons();

// The run keys work wherever the focus is, and the browser does not act on them.
document.addEventListener("keydown", (event) => {
  const action = actionForKey(event);
  // While a question waits for its answer, the keys do nothing, the browser's neither.
  const asking = document.querySelector("dialog[open]") !== null;
  if (action) {
    event.preventDefault();
    if (!asking) {
      trigger(action.id);
    }
  } else if (event.key === "Escape" && inPresentation()) {
    setPresentation(false);
  }
}, { capture: true });

// Closing the tab with unsaved changes: the browser asks (in its own words).
window.addEventListener("beforeunload", (event) => {
  if (modified()) {
    event.preventDefault();
  }
});

function applyRun(cause: string, state: RunState, refused: boolean): void {
  const after = refused ? beforePress : runState;
  const next = nextRunState(after, state, refused, stepping);
  if (cause === "run" || cause === "step") {
    // A run brings its console to the front; a refused one, the messages.
    showPage(refused ? "code" : "console");
    if (!refused) {
      element("console").focus();
    }
  }
  canStepBack = state.canStepBack;
  setRunState(next);
  const executing = next === "stepPaused" ? fromCopyLine(editor, state.next) : null;
  showExecutingLine(editor, executing);
  // The marked line is not seen by a screen reader: it hears where the run stands.
  element("announce").textContent = executing !== null ? `Angehalten vor Zeile ${executing}` : "";
  // Anhalten during a read answers while the prompt keeps what was typed.
  if (state.status === "needsNumber") {
    if (!consoleView.asking()) {
      tellNews([numberPrompt.trim()]);
      consoleView.ask((typed) => send({ kind: "answer", typed }));
    }
  } else {
    consoleView.cancelQuestion();
  }
}

// The console redraws the rows it shows, which a screen reader must not
// hear again: it hears the lines that are news instead. A run at full speed
// says nothing until it stops (then its last lines); at a tempo, and step
// by step, each command's lines.
const newsKept = 10;
function tellConsoleNews(written: number, state: RunState): void {
  if (written === 0 || (state.status === "running" && tempo === 0)) {
    return;
  }
  tellNews(consoleView.newest(Math.min(written, 3)).filter((line) => line !== ""));
}

function tellNews(lines: string[]): void {
  if (lines.length === 0) {
    return;
  }
  const news = element("console-news");
  const item = document.createElement("div");
  item.textContent = lines.join("\n");
  news.append(item);
  while (news.childElementCount > newsKept) {
    news.firstElementChild?.remove();
  }
}

function takeReport(event: MessageEvent<Report>): void {
  const report = event.data;
  const answer = waiting.get(report.kind);
  if (answer) {
    answer(report);
    return;
  }
  switch (report.kind) {
  case "ready": {
    ready = true;
    reference = report.syntax.reference;
    values.setStackSize(report.syntax.stackSize);
    values.show(report.state, report.cells, false);
    element("load-state").textContent = "";
    updateButtons();
    const stored = storedFile("syntax");
    void (stored ? useSyntax(stored, false) : Promise.resolve(showSyntaxNote(null)))
      .then(() => {
        document.body.dataset.ready = "true";
        performance.mark("quarnel32-ready"); // for the benchmark
        // Once the page works, not to compete with its load.
        keepForOffline();
        return offerRecovery();
      });
    return;
  }
  case "failed":
    element("load-state").textContent = report.message;
    return;
  case "syntaxTest":
    showPage("code"); // where its messages are
    showTest(report.result);
    return;
  case "update": {
    if (report.fresh) {
      values.reset(true);
    }
    if (report.cause === "stepBack") {
      consoleView.takeBack(report.state.takenBack);
    }
    consoleView.append(report.console);
    if (report.cause === "view") {
      values.show(report.state, report.cells, false);
      return;
    }
    if (report.test) {
      showTest(report.test);
    }
    const refused = report.test !== undefined && !report.test.passed;
    tellConsoleNews(report.console.lines, report.state);
    applyRun(report.cause, report.state, refused);
    values.show(report.state, report.cells, !refused);
    element("steps").textContent = `Schritte: ${report.state.steps}`;
    if (report.state.status === "running") {
      // The next update once this one is drawn; the worker runs on meanwhile.
      // At full speed not before a moment has passed: lines that fly by
      // faster than anyone reads show a run going on as well at twenty draws
      // a second, and drawing every frame cost a machine of two cores as
      // much as the run itself. A click never waits for this. A hidden page
      // draws no frames, so there the updates just go on.
      setTimeout(() => {
        if (document.hidden) {
          send({ kind: "taken" });
        } else {
          requestAnimationFrame(() => send({ kind: "taken" }));
        }
      }, tempo === 0 ? fullSpeedUpdatePeriod : 0);
    }
    return;
  }
  default:
    return;
  }
}

// For the browser tests: the editor's whole text lives in its state, not in
// the lines drawn.
// The benchmark adds its own listener to the editor's updates.
declare global {
  interface Window {
    quarnelPage: {
      editor: typeof editor;
      consoleLines: () => string[];
      appendConfig: typeof StateEffect.appendConfig.of;
      updateListener: typeof EditorView.updateListener.of;
    };
  }
}
window.quarnelPage = {
  editor,
  consoleLines: () => consoleView.lines(),
  appendConfig: (extension) => StateEffect.appendConfig.of(extension),
  updateListener: (listener) => EditorView.updateListener.of(listener),
};
