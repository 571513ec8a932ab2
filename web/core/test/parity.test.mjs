// The WebAssembly core against the native programs: the native driver runs
// the same C API source (registers, cells, states must agree exactly), and
// quarnel32-cli is the independent witness for checker messages,
// transcripts, exit reasons and the grader's verdicts.

import assert from "node:assert/strict";
import { mkdtempSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";
import { describe, test } from "node:test";

import { generateProgram, programBytes } from "./program_generator.mjs";
import { drive, driveNative, exitCodeOf, inputsOfCases, linesOf, root, runCli } from "./support.mjs";

const examples = join(root, "examples");
const programs = readdirSync(examples).filter((f) => f.endsWith(".txt")).sort();
const testFiles = readdirSync(examples).filter((f) => f.endsWith(".test")).sort();

// Compares one run of the core with the driver and with quarnel32-cli.
async function assertParity({ programFile, inputs, maxSteps = 0, slice = 1000000, testFile = null }) {
  const program = readFileSync(programFile);
  const test = testFile ? { bytes: readFileSync(testFile), name: basename(testFile) } : null;
  const wasm = await drive({ program, inputs, maxSteps, slice, testFile: test });
  const native = driveNative({ programFile, inputs, maxSteps, slice, testFile });
  assert.deepEqual(wasm, native, "the WebAssembly core and the native driver differ");

  const args = maxSteps > 0 ? ["run", "--max-steps", String(maxSteps), programFile] : ["run", programFile];
  const run = runCli(args, inputs.map((i) => i + "\n").join(""));
  assert.equal(exitCodeOf(wasm), run.code, "exit reason");
  assert.deepEqual(wasm.syntaxTest.messages, linesOf(run.stderr), "checker messages");
  assert.deepEqual(wasm.console, linesOf(run.stdout), "console transcript");
  return wasm;
}

describe("examples", () => {
  for (const name of programs) {
    const testName = name.replace(/\.txt$/, ".test");
    const programFile = join(examples, name);
    const cases = testFiles.includes(testName)
      ? inputsOfCases(readFileSync(join(examples, testName), "latin1"))
      : [[]];
    test(name, async () => {
      for (const inputs of cases) {
        const whole = await assertParity({ programFile, inputs, testFile: join(examples, testName) });
        // Slices of any size write what one run writes and end the same.
        for (const slice of [1, 7]) {
          const sliced = await drive({ program: readFileSync(programFile), inputs, slice });
          assert.deepEqual(sliced.console, whole.console, `slices of ${slice}`);
          assert.deepEqual({ ...sliced.final, changed: [] }, { ...whole.final, changed: [] });
          assert.deepEqual(sliced.cells, whole.cells);
        }
        const check = runCli(["check", programFile]);
        assert.deepEqual(whole.syntaxTest.messages, linesOf(check.stdout));
        assert.equal(whole.syntaxTest.passed, check.code === 0);
      }
    });
  }
});

// Every example graded against every test file: passed and failed cases
// with their first differences.
describe("test verdicts", () => {
  const files = programs.map((name) => join(examples, name));
  for (const testName of testFiles) {
    test(testName, async () => {
      const testFile = join(examples, testName);
      const report = JSON.parse(runCli(["test", "--format", "json", testFile, ...files]).stdout);
      for (const [i, programFile] of files.entries()) {
        const { grade } = await drive({ program: readFileSync(programFile),
                                        testFile: { bytes: readFileSync(testFile), name: testName } });
        const expected = report.programme[i];
        assert.deepEqual(grade.messages, expected.meldungen, programFile);
        assert.deepEqual(
          grade.cases.map((c) => ({ fall: c.name, bestanden: c.passed, ...(c.passed ? {} : { meldung: c.message }),
                                    punkte: c.points, sichtbar: c.visible })),
          expected.faelle,
          `${basename(programFile)} against ${testName}`,
        );
      }
    });
  }
});

describe("generated programs", () => {
  const dir = mkdtempSync(join(tmpdir(), "quarnel-parity-"));
  const count = Number(process.env.QUARNEL_PARITY_PROGRAMS ?? 300);
  test(`${count} programs`, async () => {
    const slices = [1, 7, 1000000];
    const outcomes = new Set();
    for (let seed = 1; seed <= count; seed++) {
      const generated = generateProgram(seed);
      const programFile = join(dir, `p${seed}.txt`);
      writeFileSync(programFile, programBytes(generated));
      try {
        const result = await assertParity({ programFile, inputs: generated.inputs, maxSteps: 2000,
                                            slice: slices[seed % slices.length] });
        outcomes.add(result.syntaxTest.passed ? result.final.status : "refused");
      } catch (error) {
        error.message = `seed ${seed}: ${error.message}`;
        throw error;
      }
    }
    // The programs reach every way a run can end, or the generator has rotted.
    assert.deepEqual([...outcomes].sort(), ["aborted", "ended", "failed", "refused"]);
  });
});
