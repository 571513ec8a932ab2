// The web core's session as the page uses it: what it adds to the engine's
// run in slices (the syntax test before a run or step, the prompt left by an
// abort, console lines taken back by a step back, the changed cells), files
// as bytes, the teacher's Syntax.ini and test files, and its German errors.

import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { CoreError, newCore } from "./support.mjs";

const END = ["--- Programmende ---", "", ""];
const PASSED = "--- keine Syntax-Fehler gefunden ---";

// Runs slices of `slice` lines until the run stops for a reason other than
// its budget.
function runOn(core, state, slice = 1000) {
  while (state.status === "running") state = core.runSlice(slice);
  return state;
}

describe("syntax test", () => {
  const cases = [
    { name: "passes", program: "lade 0\nend.", passed: true, messages: [PASSED] },
    { name: "hint only", program: ":a\nend.", passed: true,
      messages: ["Hinweis [Zeile: 0] Das Label :a wurde nicht verwendet", PASSED] },
    { name: "invalid line, umlaut in the message", program: "lade x\nend.", passed: false,
      messages: ["Fehler [Zeile: 0] lade ist keine gültige Operation oder x kein passendes Argument."] },
    { name: "missing end", program: "lade 5", passed: false,
      messages: ["Fehler [Zeile: 0] end. fehlt."] },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      const core = await newCore();
      core.setProgram(c.program);
      assert.deepEqual(core.syntaxTest(), { passed: c.passed, messages: c.messages });
    });
  }

  test("a failed test refuses run and step, and nothing is written", async () => {
    const core = await newCore();
    core.setProgram("goto :x\nend.");
    for (const state of [core.start(), core.step()]) {
      assert.equal(state.refused, true);
      assert.equal(state.status, "idle");
      assert.deepEqual(state.messages, ["Fehler [Zeile: 0] Das Label :x wurde nicht gefunden"]);
    }
    assert.deepEqual(core.takeConsole(), []);
  });
});

describe("run control", () => {
  const loop = "data 1\nstor 1\n:loop\nlade 0\nadd+ 1\nstor 0\ngoto :loop\nend.";

  test("a breakpoint pauses before its line, Fortsetzen runs on", async () => {
    const core = await newCore();
    core.setProgram("data 1\nstor 0\nprint A\nend.");
    let state = runOn(core, core.start([2]));
    assert.deepEqual([state.status, state.pause, state.next], ["paused", "stopLine", 2]);
    assert.deepEqual(core.takeConsole(), ["0: data 1\t<AC> = 1", "1: stor 0"]);
    state = runOn(core, core.continue());
    assert.equal(state.status, "ended");
    assert.deepEqual(core.takeConsole(), ["A", ...END]);
  });

  test("Anhalten in an endless loop, then Abbrechen", async () => {
    const core = await newCore();
    core.setProgram(loop);
    core.start();
    let state = core.runSlice(1000);
    assert.equal(state.status, "running");
    state = core.pause();
    assert.deepEqual([state.status, state.pause], ["paused", "request"]);
    state = core.abort();
    assert.equal(state.status, "aborted");
    assert.deepEqual(core.takeConsole().slice(-3), END);
  });

  test("Abbrechen at a pending read leaves the bare prompt, as the window's console does", async () => {
    const core = await newCore();
    core.setProgram("read 3\nend.");
    const state = runOn(core, core.start());
    assert.deepEqual([state.status, state.readCell], ["needsNumber", 3]);
    assert.equal(core.abort().status, "aborted");
    assert.deepEqual(core.takeConsole(), ["Bitte geben Sie eine Zahl ein: ", ...END]);
  });

  test("steps, a read inside a step, and Schritt zurück taking console lines back", async () => {
    const core = await newCore();
    core.setProgram("data 5\nread 2\nadd+ 2\nend.");
    let state = core.step();
    assert.deepEqual([state.status, state.pause, state.accumulator], ["paused", "step", 5]);
    state = core.step();
    assert.equal(state.status, "needsNumber");
    state = core.answer(" 37 ");
    assert.deepEqual([state.status, state.pause], ["paused", "step"]);
    state = core.step();
    assert.equal(state.accumulator, 42);
    assert.deepEqual(core.takeConsole(), [
      "0: data 5\t<AC> = 5", "Bitte geben Sie eine Zahl ein: 37", "2: add+ 2\t<AC> = 42",
    ]);
    // The page took three lines; each step back hands back how many to remove.
    state = core.stepBack();
    assert.deepEqual([state.pause, state.accumulator, state.next, state.takenBack], ["stepBack", 5, 2, 1]);
    state = core.stepBack();
    assert.deepEqual([state.next, state.takenBack, Array.from(core.cells(2, 1))], [1, 1, [0]]);
    assert.equal(core.step().status, "needsNumber");
  });

  test("Schritt zurück drops lines the page has not taken yet", async () => {
    const core = await newCore();
    core.setProgram("data 1\ndata 2\nend.");
    core.step();
    core.step();
    const state = core.stepBack();
    assert.equal(state.takenBack, 0);
    assert.deepEqual(core.takeConsole(), ["0: data 1\t<AC> = 1"]);
  });

  test("registers and cells carry over to the next run, as in the window", async () => {
    const core = await newCore();
    core.setProgram("data 3\nstor 0\nend.");
    runOn(core, core.start());
    core.setProgram("add+ 0\nend.");
    const state = runOn(core, core.start());
    assert.equal(state.accumulator, 6);
  });

  test("changed cells: one range for a write, the moved cells for a push", async () => {
    const core = await newCore();
    core.setProgram("data 7\nstor 5\npush\nend.");
    core.start();
    assert.deepEqual(core.runSlice(2).changed, [[5, 5]]);
    assert.deepEqual(core.runSlice(1).changed, [[0, 31]]);
    assert.deepEqual(core.runSlice(1).changed, []);
  });

  test("the step limit ends an endless loop as --max-steps does", async () => {
    const core = await newCore();
    core.setStepLimit(10);
    core.setProgram(loop);
    const state = runOn(core, core.start(), 3);
    assert.deepEqual([state.status, state.limitReached], ["aborted", true]);
  });
});

describe("runFor, the slice a page's worker runs", () => {
  const loop = "data 1\nstor 1\n:loop\nlade 0\nadd+ 1\nstor 0\ngoto :loop\nend.";
  // Counts down from 3000, printing on the way, reads a number, ends: a run
  // of many clock reads in one runFor, and one that runFor must stop at.
  const program = [
    "data 3000", "stor 0", "data 1", "stor 1", ":loop", "print Zähler", "lade 0", "sub- 1",
    "stor 0", "go.0 :weiter", "goto :loop", ":weiter", "read 4", "lade 4", "stor 9", "end.",
  ].join("\n");

  // Drives a run to its end by `next`, answering the read with 12.
  function transcript(core, next) {
    core.setProgram(program);
    let state = core.start();
    const changed = [];
    const stops = [];
    for (let calls = 0; state.status === "running" || state.status === "needsNumber"; ++calls) {
      assert.ok(calls < 100000, "the run makes no progress");
      state = state.status === "running" ? next(core) : core.answer("12");
      changed.push(...state.changed);
      if (state.status !== "running") stops.push(state.status);
    }
    return { state, console: core.takeConsole(), cells: Array.from(core.cells(0, 10)), stops,
             written: [0, 1, 4, 9].map((cell) => changed.some(([f, l]) => f <= cell && cell <= l)) };
  }

  test("gives the same run as slices of one line", async () => {
    const byLine = transcript(await newCore(), (core) => core.runSlice(1));
    for (const ms of [0, 0.5, 50]) {
      const timed = transcript(await newCore(), (core) => core.runFor(ms));
      assert.deepEqual(timed.console, byLine.console, `runFor(${ms})`);
      assert.deepEqual(timed.cells, byLine.cells);
      assert.deepEqual(timed.stops, ["needsNumber", "ended"]);
      assert.deepEqual(timed.written, [true, true, true, true]);
      assert.deepEqual([timed.state.status, timed.state.steps, timed.state.accumulator],
                       ["ended", byLine.state.steps, 12]);
    }
  });

  const stops = [
    { name: "a breakpoint", stopLines: [3], setUp: () => {}, status: "paused", pause: "stopLine", next: 3 },
    { name: "the step limit", stopLines: [], setUp: (core) => core.setStepLimit(40), status: "aborted",
      pause: "none", limitReached: true },
  ];
  for (const c of stops) {
    test(`stops at ${c.name} in an endless loop`, async () => {
      const core = await newCore();
      c.setUp(core);
      core.setProgram(loop);
      core.start(c.stopLines);
      const state = core.runFor(1000);
      assert.deepEqual([state.status, state.pause], [c.status, c.pause]);
      if (c.next !== undefined) assert.equal(state.next, c.next);
      assert.equal(state.limitReached, c.limitReached === true);
    });
  }

  test("an endless loop comes back running, having run on even with no time given", async () => {
    const core = await newCore();
    core.setProgram(loop);
    core.start();
    let steps = 0;
    for (const ms of [0, 1, 0, -5, NaN]) {
      const state = core.runFor(ms);
      assert.equal(state.status, "running");
      assert.ok(state.steps > steps, `runFor(${ms}) ran no command`);
      steps = state.steps;
    }
    // Every line is there once, in order, up to where the run stands.
    const lines = core.takeConsole();
    const counted = lines.filter((line) => line.startsWith("4: add+ 1\t"));
    assert.deepEqual(counted.map((line) => Number(line.split(" = ")[1])),
                     counted.map((_, i) => i + 1));
  });

});

describe("what the page shows beside the run", () => {
  // The flags read "false" until a command first sets them; Schritt zurück
  // has something to undo only after a command ran.
  const cases = [
    { name: "a fresh machine", program: "end.", steps: 0, flagsWritten: false, canStepBack: false },
    { name: "a load writes no flag", program: "data 5\nstor 0\nend.", steps: 2, flagsWritten: false, canStepBack: true },
    { name: "arithmetic writes them", program: "data 5\nadd+ 0\nend.", steps: 2, flagsWritten: true, canStepBack: true },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      const core = await newCore();
      core.setProgram(c.program);
      let state = core.state();
      for (let i = 0; i < c.steps; ++i) state = core.step();
      assert.deepEqual([state.flagsWritten, state.canStepBack], [c.flagsWritten, c.canStepBack]);
    });
  }

  test("written flags stay written when stepped back over, and a new syntax forgets them", async () => {
    const core = await newCore();
    core.setProgram("data 5\nsub- 0\nend.");
    core.step();
    core.step();
    assert.equal(core.stepBack().flagsWritten, true);
    core.loadSyntax(null);
    assert.equal(core.state().flagsWritten, false);
  });

  const lines = [
    { line: "lade 0", holds: true },
    { line: "  print Größe ; Ωmega", holds: true },
    { line: "", holds: false },
    { line: "; nur ein Kommentar", holds: false },
    { line: ":oben", holds: false },
  ];
  test("which lines hold a command, for a breakpoint", async () => {
    const core = await newCore();
    assert.deepEqual(lines.map(({ line }) => core.lineHoldsCommand(line)), lines.map(({ holds }) => holds));
  });
});

describe("console", () => {
  // print A, B, C and the end: six lines, the last two empty.
  const cases = [
    { newest: 2, text: "\n\n", skipped: 4 },
    { newest: 3, text: "--- Programmende ---\n\n\n", skipped: 3 },
    { newest: 5, text: "B\nC\n--- Programmende ---\n\n\n", skipped: 1 },
    { newest: 6, text: "A\nB\nC\n--- Programmende ---\n\n\n", skipped: 0 },
    { newest: 100, text: "A\nB\nC\n--- Programmende ---\n\n\n", skipped: 0 },
    { newest: 0, text: "", skipped: 6 },
  ];
  for (const c of cases) {
    test(`only the newest ${c.newest} lines`, async () => {
      const core = await newCore();
      core.setProgram("print A\nprint B\nprint C\nend.");
      runOn(core, core.start());
      assert.deepEqual(core.takeConsoleNewest(c.newest), { text: c.text, skipped: c.skipped });
      assert.deepEqual(core.takeConsoleNewest(10), { text: "", skipped: 0 });
    });
    test(`only the newest ${c.newest} lines as bytes`, async () => {
      const core = await newCore();
      core.setProgram("print A\nprint B\nprint C\nend.");
      runOn(core, core.start());
      const taken = core.takeConsoleBytes(c.newest);
      assert.deepEqual({ ...taken, bytes: Buffer.from(taken.bytes).toString() },
                       { bytes: c.text, lines: 6 - c.skipped, skipped: c.skipped });
    });
  }
  test("the newest lines of lines of every length near a word", async () => {
    // The newest lines are found by counting breaks eight bytes at a time
    // from the end: words with no break, one, or several.
    const texts = Array.from({ length: 20 }, (_, i) => "y".repeat(i + 1));
    const all = [...texts, ...END];
    const core = await newCore();
    core.setProgram(texts.map((text) => `print ${text}`).join("\n") + "\nend.");
    for (let newest = 0; newest <= all.length + 1; newest++) {
      runOn(core, core.start());
      const kept = all.slice(Math.max(0, all.length - newest));
      assert.deepEqual(core.takeConsoleNewest(newest),
                       { text: kept.map((line) => line + "\n").join(""), skipped: all.length - kept.length },
                       `newest ${newest}`);
    }
  });
  test("all lines as bytes, then none", async () => {
    const core = await newCore();
    core.setProgram("print Gr\u00f6\u00dfe\nend.");
    runOn(core, core.start());
    const all = core.takeConsoleBytes();
    assert.deepEqual({ ...all, bytes: Buffer.from(all.bytes).toString() },
                     { bytes: "Größe\n--- Programmende ---\n\n\n", lines: 4, skipped: 0 });
    assert.deepEqual(core.takeConsoleBytes().lines, 0);
  });
});

describe("files and the teacher's files", () => {
  const encodings = [
    { name: "Windows-1252, CR LF", bytes: Buffer.from("print Gr\xf6\xdfe\r\nend.\r\n", "latin1"),
      info: { encoding: "windows-1252", lineBreak: "crlf", lines: 3 }, line: "Größe" },
    { name: "UTF-8 with mark, CR", bytes: Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from("print Größe\rend.")]),
      info: { encoding: "utf-8-bom", lineBreak: "cr", lines: 2 }, line: "Größe" },
    { name: "UTF-8, a character Windows-1252 lacks", bytes: Buffer.from("print Ωmega\nend."),
      info: { encoding: "utf-8", lineBreak: "lf", lines: 2 }, line: "?mega" },
    { name: "the editor's text", bytes: "print € 5\nend.",
      info: { encoding: "utf-8", lineBreak: "lf", lines: 2 }, line: "€ 5" },
  ];
  for (const c of encodings) {
    test(c.name, async () => {
      const core = await newCore();
      assert.deepEqual(core.setProgram(c.bytes), c.info);
      runOn(core, core.start());
      assert.deepEqual(core.takeConsole(), [c.line, ...END]);
    });
  }

  test("a Syntax.ini with other mnemonics and stack size, and back to the defaults", async () => {
    const core = await newCore();
    const ini = "[GeneralSettings]\r\nStackSize=4\r\n[BasicOperators]\r\nLoad=hole\r\nEnd=ENDE\r\n";
    const syntax = core.loadSyntax(Buffer.from(ini, "latin1"));
    assert.deepEqual([syntax.stackSize, syntax.mnemonics.Load, syntax.mnemonics.End], [4, "hole", "ENDE"]);
    assert.ok(syntax.reference.includes("hole N --> Inhalt des Stack an Position Nin Akku laden"));
    core.setProgram("hole 3\nENDE");
    assert.equal(runOn(core, core.start()).stackSize, 4);
    assert.deepEqual(core.takeConsole()[0], "0: hole 3\t<AC> = 0");
    assert.equal(core.cells(0, 100).length, 4);
    assert.equal(core.loadSyntax(null).mnemonics.Load, "lade");
  });

  test("print texts of every length near a word, with one character beyond ASCII anywhere", async () => {
    // The console copies lines eight bytes at a time, the last eight
    // overlapping: a byte above 127 in any of them must be converted.
    const texts = [];
    for (let length = 1; length <= 18; length++) {
      texts.push("x".repeat(length));
      for (let at = 0; at < length; at++) {
        texts.push("x".repeat(at) + "ä" + "x".repeat(length - at - 1));
      }
    }
    const core = await newCore();
    core.setProgram(texts.map((text) => `print ${text}`).join("\n") + "\nend.");
    runOn(core, core.start());
    assert.deepEqual(core.takeConsole(), [...texts, ...END]);
  });

  test("mnemonics beyond ASCII reach the console's trace lines as UTF-8", async () => {
    const core = await newCore();
    core.loadSyntax(Buffer.from("[BasicOperators]\r\nLoad=l\xf6de\r\nWriteInt=schr\xe4ib\r\n", "latin1"));
    core.setProgram("l\u00f6de 0\nschr\u00e4ib 0\nend.");
    runOn(core, core.start());
    assert.deepEqual(core.takeConsole(),
                     ["0: l\u00f6de 0\t<AC> = 0", "1: schr\u00e4ib 0\t<Stack[0]> = 0", ...END]);
  });

  test("a stack size the machine cannot have is refused in German; the old syntax stays", async () => {
    const core = await newCore();
    assert.throws(() => core.loadSyntax(Buffer.from("[GeneralSettings]\nStackSize=-3\n")),
      (e) => e instanceof CoreError && e.message.includes("Stack") && e.message.includes("negativ"));
    assert.equal(core.syntax().stackSize, 32);
  });

  test("a malformed test file names file and line", async () => {
    const core = await newCore();
    core.setProgram("end.");
    assert.throws(() => core.grade("[Fall: a]\nAusgabe 3\n", "aufgabe.test"),
      (e) => e instanceof CoreError && /aufgabe\.test/.test(e.message) && /2/.test(e.message));
  });

  test("a hidden case gives its name, result and points, never its numbers or lines", async () => {
    const core = await newCore();
    core.setProgram("read 0\nlade 0\nwrit 0\nend.");
    const tests = "[Fall: offen]\nEingabe: 5\nAusgabe: 5\n" +
      "[Fall: geheim]\nSichtbar: nein\nPunkte: 3\nEingabe: -777\nAusgabe: -772\n";
    const [open, hidden] = core.grade(tests, "aufgabe.test").cases;
    assert.deepEqual([open.visible, open.passed, open.points, open.pointsPossible, open.inputs],
      [true, true, 1, 1, ["5"]]);
    assert.deepEqual([hidden.visible, hidden.passed, hidden.points, hidden.pointsPossible],
      [false, false, 0, 3]);
    assert.ok(!JSON.stringify(hidden).includes("777") && !JSON.stringify(hidden).includes("772"),
      JSON.stringify(hidden));
  });

  test("the rows that differ, as grading compares lines", async () => {
    const core = await newCore();
    core.setProgram("read 0\nwrit 0\nwrit 0\nend.");
    // The program writes its number twice.
    const cases = [
      ["the same lines, blanks aside", "Ausgabe: 7\nAusgabe: \t7  \n", []],
      ["the second line other", "Ausgabe: 7\nAusgabe: 8\n", [1]],
      ["a line more expected", "Ausgabe: 7\nAusgabe: 7\nAusgabe: 7\n", [2]],
      ["a line more written", "Ausgabe: 5\n", [0, 1]],
      ["nothing compared", "Akku: 7\n", []],
      ["a hidden case tells nothing", "Sichtbar: nein\nAusgabe: 1\n", []],
    ];
    for (const [name, lines, differing] of cases) {
      const [verdict] = core.grade(`[Fall: a]\nEingabe: 7\n${lines}`, "a.test").cases;
      assert.deepEqual(verdict.differing, differing, name);
    }
  });

  test("a test file's task and case count, read without grading", async () => {
    const core = await newCore();
    const tests = "[Aufgabe]\nLies eine Zahl.\nGib sie aus.\n[Fall: a]\nEingabe: 5\nAusgabe: 5\n" +
      "[Fall: b]\nEingabe: 1\nAusgabe: 1\n";
    assert.deepEqual(core.readTestFile(tests, "a.test"),
      { task: ["Lies eine Zahl.", "Gib sie aus."], cases: 2, syntaxFile: "", embeddedSyntax: false });
    assert.deepEqual(core.readTestFile("Syntax: Lehrer „neu“.ini\n[Fall: a]\nAusgabe: 1\n", "b.test"),
      { task: [], cases: 1, syntaxFile: "Lehrer „neu“.ini", embeddedSyntax: false });
    assert.deepEqual(core.readTestFile("[Syntax]\n[BasicOperators]\nLoad=hole\n[Fall: a]\nAusgabe: 1\n", "d.test"),
      { task: [], cases: 1, syntaxFile: "", embeddedSyntax: true });
    assert.throws(() => core.readTestFile("[Fall: a]\nAusgabe 3\n", "c.test"),
      (e) => e instanceof CoreError && /c\.test/.test(e.message));
  });

  // The set written into a test file; before it, a teacher's set ("nimm",
  // 4 cells) is in effect, so that any change shows.
  const teacher = "[GeneralSettings]\nStackSize=4\n[BasicOperators]\nLoad=nimm\n";
  const embedded = [
    { name: "its own mnemonics and stack", file: "[Aufgabe]\nText\n[Syntax]\n[GeneralSettings]\nStackSize=8\n" +
      "[BasicOperators]\nLoad=hole\n[Fall: a]\nAkku: 0\n", load: "hole", stackSize: 8 },
    { name: "an empty set is the built-in one", file: "[Syntax]\n[Fall: a]\nAkku: 0\n", load: "lade", stackSize: 32 },
    { name: "none written in: the set stays", file: "Syntax: daneben.ini\n[Fall: a]\nAkku: 0\n", load: "nimm", stackSize: 4 },
    { name: "unusable: named with the section's line, the set stays",
      file: "[Aufgabe]\nText\n[Syntax]\n[GeneralSettings]\nStackSize=-3\n[Fall: a]\nAkku: 0\n",
      error: "Testdatei „Größe.test“, Abschnitt [Syntax] in Zeile 3: Die Stack-Größe -3 ist ungültig",
      load: "nimm", stackSize: 4 },
  ];
  for (const c of embedded) {
    test(`a test file's own set: ${c.name}`, async () => {
      const core = await newCore();
      core.loadSyntax(Buffer.from(teacher));
      if (c.error) {
        assert.throws(() => core.loadTestFileSyntax(Buffer.from(c.file), "Größe.test"),
          (e) => e instanceof CoreError && e.message.startsWith(c.error));
      } else {
        core.loadTestFileSyntax(Buffer.from(c.file), "Größe.test");
      }
      const syntax = core.syntax();
      assert.deepEqual([syntax.mnemonics.Load, syntax.stackSize], [c.load, c.stackSize]);
      assert.equal(core.cells(0, 100).length, c.stackSize);
    });
  }

  test("cells are clipped to the stack", async () => {
    const core = await newCore();
    assert.deepEqual([core.cells(30, 10).length, core.cells(-5, 3).length, core.cells(40, 3).length], [2, 3, 0]);
  });
});
