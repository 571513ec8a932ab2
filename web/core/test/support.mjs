// What the web core's Node tests share: the module as the page loads it,
// the native tools to compare it with, and one way to drive a program that
// the native driver (web/core/native_driver.cpp) follows step for step.

import { execFileSync, spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

export const root = resolve(dirname(fileURLToPath(import.meta.url)), "../../..");
export const wasmDir = process.env.QUARNEL_WASM_DIR ?? join(root, "build-wasm");
export const binDir = process.env.QUARNEL_BIN_DIR ?? join(root, "build/bin");
export const cli = join(binDir, "quarnel32-cli");
export const driver = join(binDir, "quarnel32-core-driver");

const { default: createQuarnelCore } = await import(join(wasmDir, "quarnel32-core.mjs"));
const { QuarnelCore, CoreError } = await import(join(root, "web/core/dist/quarnel-core.js"));
const wasmBinary = readFileSync(join(wasmDir, "quarnel32-core.wasm"));

export { CoreError };

// A fresh module: one session each, so runs never share a machine.
export function newCore() {
  return QuarnelCore.create(createQuarnelCore, { wasmBinary });
}

// Runs a program through the web core as the native driver does: the
// syntax, the program, the syntax test, a run in slices of `slice` lines
// with each read answered from `inputs` (an empty answer once they run
// out), then the console, the cells and, given a test file, its grades.
export async function drive({ syntax = null, program, inputs = [], slice = 1000000,
                              maxSteps = 0, testFile = null }) {
  const core = await newCore();
  const out = {};
  out.syntax = core.loadSyntax(syntax);
  out.program = core.setProgram(program);
  out.syntaxTest = core.syntaxTest();
  core.setStepLimit(maxSteps);
  let state = core.start();
  out.start = state;
  const changed = [];
  let nextInput = 0;
  for (;;) {
    if (state.status === "running") {
      state = core.runSlice(slice);
    } else if (state.status === "needsNumber") {
      state = core.answer(nextInput < inputs.length ? inputs[nextInput++] : "");
    } else {
      break;
    }
    changed.push(...state.changed);
  }
  out.final = state;
  out.changed = changed;
  out.console = core.takeConsole();
  out.cells = Array.from(core.cells(0, 1 << 21));
  if (testFile) {
    out.grade = core.grade(testFile.bytes, testFile.name);
  }
  return out;
}

// The same through the native driver, from files.
export function driveNative({ syntaxFile = null, programFile, inputs = [], slice = 1000000,
                              maxSteps = 0, testFile = null }) {
  const args = ["--slice", String(slice), "--max-steps", String(maxSteps)];
  if (syntaxFile) args.push("--syntax", syntaxFile);
  if (testFile) args.push("--test", testFile);
  args.push(programFile);
  const output = execFileSync(driver, args, { input: inputs.map((i) => i + "\n").join("") });
  return JSON.parse(output.toString("utf8"));
}

// quarnel32-cli with its exit code, standard output and standard error.
export function runCli(args, input = "") {
  const result = spawnSync(cli, args, { input, maxBuffer: 1 << 28 });
  return { code: result.status, stdout: result.stdout.toString("utf8"),
           stderr: result.stderr.toString("utf8") };
}

// Lines of a text in which every line ends with "\n".
export function linesOf(text) {
  const lines = text.split("\n");
  lines.pop();
  return lines;
}

// The exit code quarnel32-cli run gives for the way a run of the core ended.
export function exitCodeOf(result) {
  if (!result.syntaxTest.passed) return 1;
  switch (result.final.status) {
    case "failed": return 3;
    case "aborted": return result.final.limitReached ? 4 : 0;
    default: return 0;
  }
}

// The numbers a test file's case types at the prompts, one list per case.
export function inputsOfCases(testText) {
  const cases = [];
  for (const line of testText.split(/\r\n|\n|\r/)) {
    if (/^\s*\[Fall:/.test(line)) cases.push([]);
    const input = /^\s*Eingabe:(.*)$/.exec(line);
    if (input && cases.length > 0) {
      cases[cases.length - 1].push(...input[1].trim().split(/\s+/).filter((n) => n !== ""));
    }
  }
  return cases;
}
