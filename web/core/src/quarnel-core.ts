// The typed face of the WebAssembly core (quarnel32-core.mjs and .wasm,
// built from core/, source/, engine/ and exercise/ with the C API in
// web/core/quarnel_web_api.h). The page calls only this class; it never
// re-implements a rule of the language.
//
// Texts are JavaScript strings; the core keeps Windows-1252 inside, exactly
// as the desktop workbench does. Files go in as bytes, so their encoding is
// recognised by the core's own rules.

export type RunStatus =
  | "idle"
  | "running"
  | "needsNumber"
  | "paused"
  | "ended"
  | "failed"
  | "aborted";

export type PauseCause = "none" | "stopLine" | "request" | "step" | "stepBack";

export interface RunState {
  status: RunStatus;
  pause: PauseCause;
  /** Start or step: the syntax test failed, nothing ran. */
  refused: boolean;
  /** Start and step only: the syntax test's messages, as the error list shows them. */
  messages?: string[];
  /** The line executing now, or the last one executed. */
  line: number;
  /** The line the next command stands on. */
  next: number;
  accumulator: number;
  instructionPointer: number;
  zeroFlag: boolean;
  signFlag: boolean;
  /** A command of this machine has set a flag: until then the window writes them "false". */
  flagsWritten: boolean;
  /** Commands executed since the run or step sequence began. */
  steps: number;
  stackSize: number;
  /** needsNumber: the cell the number goes into; -1 otherwise. */
  readCell: number;
  /** Cell ranges [first, last] that may have been written since the last state. */
  changed: Array<[number, number]>;
  /** stepBack: console lines, already taken, that the page removes again. */
  takenBack: number;
  /** The step limit (setStepLimit) aborted the run. */
  limitReached: boolean;
  /** stepBack has a command to undo. */
  canStepBack: boolean;
}

export interface SyntaxInfo {
  stackSize: number;
  caseSensitive: boolean;
  /** Keyed as in Syntax.ini: ReadInt, WriteInt, ..., Label, End, ... */
  mnemonics: Record<string, string>;
  /** The command reference as the Info dialog lists it. */
  reference: string[];
}

export type FileEncoding = "windows-1252" | "utf-8" | "utf-8-bom";
export type LineBreak = "crlf" | "lf" | "cr";

export interface ProgramInfo {
  encoding: FileEncoding;
  lineBreak: LineBreak;
  lines: number;
}

/** Console lines as UTF-8 bytes, each followed by "\n". */
export interface ConsoleBytes {
  bytes: Uint8Array;
  /** The number of lines in `bytes`. */
  lines: number;
  /** Lines written but left out (only the newest were asked for). */
  skipped: number;
}

export interface SyntaxTestResult {
  passed: boolean;
  messages: string[];
}

export type Ending = "normal" | "failure" | "stepLimit" | "outputLimit";

export interface CaseVerdict {
  name: string;
  passed: boolean;
  /** Points reached (the case's points when passed, else 0) and possible. */
  points: number;
  pointsPossible: number;
  /** False for a hidden case: message, inputs, expected and actual lines are then empty. */
  visible: boolean;
  /** The first difference, worded as the grader's report words it; empty when passed. */
  message: string;
  ending: Ending;
  compare: "none" | "output" | "transcript";
  inputs: string[];
  expected: string[];
  actual: string[];
  /** The rows (from 0) where the actual line is not the expected one, as grading compares them. */
  differing: number[];
}

export interface TestFileInfo {
  /** The [Aufgabe] section's lines; empty without one. */
  task: string[];
  cases: number;
  /** The mnemonic set the exercise names ("Syntax:"), a file beside the test file; empty without one. */
  syntaxFile: string;
  /** The exercise's set is written into the test file itself ([Syntax]): loadTestFileSyntax puts it in effect. */
  embeddedSyntax: boolean;
}

export interface GradeResult {
  status: "graded" | "syntaxError";
  messages: string[];
  cases: CaseVerdict[];
}

/** A failure the core reports in German (a bad stack size, a malformed test file). */
export class CoreError extends Error {}

/** The part of the emscripten module this wrapper uses. */
export interface CoreModule {
  HEAPU8: Uint8Array;
  HEAP32: Int32Array;
  _q32_load_syntax(bytes: number, length: number): number;
  _q32_syntax(): number;
  _q32_set_program(bytes: number, length: number): number;
  _q32_syntax_test(): number;
  _q32_start(lines: number, count: number): number;
  _q32_run_slice(budget: number): number;
  _q32_run_for(milliseconds: number): number;
  _q32_step(): number;
  _q32_continue(): number;
  _q32_pause(): number;
  _q32_abort(): number;
  _q32_answer(typed: number): number;
  _q32_step_back(): number;
  _q32_set_stop_lines(lines: number, count: number): number;
  _q32_state(): number;
  _q32_keep_history(keep: number): void;
  _q32_set_step_limit(lines: number): void;
  _q32_take_console(): number;
  _q32_take_console_newest(maxLines: number): number;
  _q32_console_skipped(): number;
  _q32_console_lines(): number;
  _q32_answer_length(): number;
  _q32_cells(first: number, count: number): number;
  _q32_grade(bytes: number, length: number, fileName: number): number;
  _q32_line_holds_command(line: number): number;
  _q32_read_test_file(bytes: number, length: number, fileName: number): number;
  _q32_load_test_file_syntax(bytes: number, length: number, fileName: number): number;
  _q32_alloc(size: number): number;
  _q32_free(pointer: number): void;
}

export interface CoreOptions {
  /** The .wasm's bytes, where fetching it is not wanted (Node, tests). */
  wasmBinary?: ArrayBuffer | Uint8Array;
  /** Where the .wasm lies, for a page that serves it elsewhere. */
  locateFile?: (path: string, prefix: string) => string;
}

/** The default export of quarnel32-core.mjs. */
export type CoreFactory = (options?: CoreOptions) => Promise<CoreModule>;

const encoder = new TextEncoder();
const decoder = new TextDecoder();

function bytesOf(data: Uint8Array | string): Uint8Array {
  return typeof data === "string" ? encoder.encode(data) : data;
}

export class QuarnelCore {
  // How long a takeConsoleBytes takes, from the last few.
  private takeMilliseconds = 0;

  private constructor(private readonly module: CoreModule) {}

  static async create(factory: CoreFactory, options: CoreOptions = {}): Promise<QuarnelCore> {
    return new QuarnelCore(await factory(options));
  }

  /** A Syntax.ini's bytes, or null for the built-in syntax. A new syntax brings a new machine. */
  loadSyntax(bytes: Uint8Array | null): SyntaxInfo {
    if (bytes === null) {
      return this.json(this.module._q32_load_syntax(0, -1));
    }
    return this.withBytes(bytes, (p, n) => this.json(this.module._q32_load_syntax(p, n)));
  }

  syntax(): SyntaxInfo {
    return this.json(this.module._q32_syntax());
  }

  /** The program's bytes as a file holds them, or the editor's text (taken as UTF-8). */
  setProgram(program: Uint8Array | string): ProgramInfo {
    return this.withBytes(bytesOf(program), (p, n) =>
      this.json(this.module._q32_set_program(p, n)),
    );
  }

  syntaxTest(): SyntaxTestResult {
    return this.json(this.module._q32_syntax_test());
  }

  /** The syntax test, then a run from line 0 that stops before the given lines. */
  start(stopLines: readonly number[] = []): RunState {
    return this.withLines(stopLines, (p, n) => this.json(this.module._q32_start(p, n)));
  }

  /** At most `budget` lines of the run (blank lines count). */
  runSlice(budget: number): RunState {
    return this.json(this.module._q32_run_slice(budget));
  }

  /**
   * Runs until the run stops or about `milliseconds` have passed, so a page
   * stays responsive; `changed` holds the cells changed during all of it.
   * The core reads the clock itself every 0.2 ms or so, and answers once:
   * a slice ends at most that much after the time (unless the thread itself
   * was held up), and at least a few lines run.
   *
   * With `thenTake`, a takeConsoleBytes follows within the same time: the
   * run leaves it as long as the takes before took (a fast run's newest
   * 100,000 lines are a copy of some two MB).
   */
  runFor(milliseconds: number, thenTake = false): RunState {
    const reserve = thenTake ? Math.min(this.takeMilliseconds, milliseconds / 2) : 0;
    return this.json(this.module._q32_run_for(milliseconds - reserve));
  }

  step(): RunState {
    return this.json(this.module._q32_step());
  }

  /** From a pause; then runSlice goes on. */
  continue(): RunState {
    return this.json(this.module._q32_continue());
  }

  pause(): RunState {
    return this.json(this.module._q32_pause());
  }

  abort(): RunState {
    return this.json(this.module._q32_abort());
  }

  /** The text typed at the prompt of the pending read. */
  answer(typed: string): RunState {
    return this.withBytes(encoder.encode(typed + "\0"), (p) =>
      this.json(this.module._q32_answer(p)),
    );
  }

  stepBack(): RunState {
    return this.json(this.module._q32_step_back());
  }

  setStopLines(lines: readonly number[]): RunState {
    return this.withLines(lines, (p, n) => this.json(this.module._q32_set_stop_lines(p, n)));
  }

  state(): RunState {
    return this.json(this.module._q32_state());
  }

  /** Whether Schritt zurück's history is kept (it is unless turned off). */
  keepHistory(keep: boolean): void {
    this.module._q32_keep_history(keep ? 1 : 0);
  }

  /**
   * Aborts a run once it has passed `lines` lines, blank ones included, as
   * `quarnel32-cli run --max-steps` does; 0 for none.
   */
  setStepLimit(lines: number): void {
    this.module._q32_set_step_limit(lines);
  }

  /** The console lines written since the last call. */
  takeConsole(): string[] {
    const text = this.takeConsoleText();
    if (text === "") {
      return [];
    }
    const lines = text.split("\n");
    lines.pop(); // every line ends in "\n"
    return lines;
  }

  /**
   * The same as one text, each line followed by "\n": cheaper for a page
   * that appends a slice's lines to its console in one go.
   */
  takeConsoleText(): string {
    return this.text(this.module._q32_take_console());
  }

  /**
   * Only the newest `maxLines` of the lines since the last call, for a
   * console that keeps no more (the window's keeps 100,000): a fast run
   * writes more in one slice than such a console shows. `skipped` counts
   * the lines left out.
   */
  takeConsoleNewest(maxLines: number): { text: string; skipped: number } {
    const text = this.text(this.module._q32_take_console_newest(maxLines));
    return { text, skipped: this.module._q32_console_skipped() };
  }

  /**
   * The lines since the last call as UTF-8 bytes, each followed by "\n", or
   * only the newest `maxLines` of them: a copy that the caller may hand to
   * another thread without copying it again, and decode only where it shows
   * lines. A traced run writes far more text than a page shows, and turning
   * it all into strings would cost as much as running it. `skipped` counts
   * the lines left out, `lines` those given.
   */
  takeConsoleBytes(maxLines?: number): ConsoleBytes {
    const begin = performance.now();
    const pointer = maxLines === undefined
      ? this.module._q32_take_console()
      : this.module._q32_take_console_newest(Math.max(0, Math.min(maxLines, Number.MAX_SAFE_INTEGER)));
    const length = this.module._q32_answer_length();
    const bytes = this.module.HEAPU8.slice(pointer, pointer + length);
    const taken = { bytes, lines: this.module._q32_console_lines(), skipped: this.module._q32_console_skipped() };
    this.takeMilliseconds += (performance.now() - begin - this.takeMilliseconds) / 4;
    return taken;
  }

  /** `count` cells from `first`, fewer at the end of the stack. */
  cells(first: number, count: number): Int32Array {
    const at = this.module._q32_cells(first, count) >> 2;
    const given = this.module.HEAP32[at];
    return this.module.HEAP32.slice(at + 1, at + 1 + given);
  }

  /** Grades the program against a test file; fileName appears in messages about the file. */
  grade(testFile: Uint8Array | string, fileName: string): GradeResult {
    return this.withTestFile(testFile, fileName, this.module._q32_grade);
  }

  /** Whether a program line holds a command (a breakpoint goes only there). */
  lineHoldsCommand(line: string): boolean {
    return this.withBytes(encoder.encode(line + "\0"), (p) =>
      this.module._q32_line_holds_command(p) === 1);
  }

  /** Reads a test file without grading: its task and how many cases it has. */
  readTestFile(testFile: Uint8Array | string, fileName: string): TestFileInfo {
    return this.withTestFile(testFile, fileName, this.module._q32_read_test_file);
  }

  /**
   * Puts the set written into a test file ([Syntax]) in effect, as
   * loadSyntax does a Syntax.ini. An unusable set throws a CoreError that
   * names the test file and the section's line, and changes nothing; a test
   * file without such a set leaves the syntax as it is.
   */
  loadTestFileSyntax(testFile: Uint8Array | string, fileName: string): SyntaxInfo {
    return this.withTestFile(testFile, fileName, this.module._q32_load_test_file_syntax);
  }

  private text(pointer: number): string {
    const length = this.module._q32_answer_length();
    return decoder.decode(this.module.HEAPU8.subarray(pointer, pointer + length));
  }

  private json<T>(pointer: number): T {
    const answer = JSON.parse(this.text(pointer));
    if (answer && typeof answer === "object" && "error" in answer) {
      throw new CoreError(answer.error);
    }
    return answer as T;
  }

  private withBytes<T>(bytes: Uint8Array, call: (pointer: number, length: number) => T): T {
    const pointer = this.module._q32_alloc(bytes.length);
    try {
      this.module.HEAPU8.set(bytes, pointer);
      return call(pointer, bytes.length);
    } finally {
      this.module._q32_free(pointer);
    }
  }

  // The C calls that take a test file's bytes and its name for messages.
  private withTestFile<T>(testFile: Uint8Array | string, fileName: string,
                          call: (bytes: number, length: number, fileName: number) => number): T {
    const name = encoder.encode(fileName + "\0");
    return this.withBytes(name, (namePointer) =>
      this.withBytes(bytesOf(testFile), (p, n) => this.json<T>(call(p, n, namePointer))),
    );
  }

  private withLines<T>(lines: readonly number[], call: (pointer: number, count: number) => T): T {
    const pointer = this.module._q32_alloc(lines.length * 4);
    try {
      this.module.HEAP32.set(lines, pointer >> 2);
      return call(pointer, lines.length);
    } finally {
      this.module._q32_free(pointer);
    }
  }
}
