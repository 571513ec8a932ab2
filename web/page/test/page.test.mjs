// The page in Debian's chromium: typing, the syntax test, runs against
// quarnel32-cli, steps, Anhalten and Abbrechen on an endless loop, the
// number input's guard and the run keys.
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { describe } from "node:test";
import assert from "node:assert/strict";
import { answer, axeViolations, cli, consoleLines, enabledOf, pageTest as it, root, setProgram,
  useSite, waitForRunState } from "./support.mjs";

const site = useSite();
const openPage = () => site.open();

const runState = (page) => page.evaluate(() => document.body.dataset.runState);

// Which of the run buttons are enabled, in the order of the window's table.
const enabledButtons = (page) =>
  enabledOf(page, ["run", "checkSyntax", "step", "abort", "continue", "pause"]);

const example = (name) => readFileSync(join(root, "examples", name), "latin1");

// The runner's transcript on stdout; a failed run exits with 3.
function cliRun(file, inputs) {
  const run = spawnSync(cli, ["run", join(root, "examples", file)], {
    input: inputs.map((value) => value + "\n").join(""),
    encoding: "utf8",
    maxBuffer: 64 * 1024 * 1024,
  });
  assert.ok(run.status === 0 || run.status === 3, run.stderr);
  return run.stdout.split("\n").slice(0, -1);
}

describe("the editor", () => {
  it("numbers lines from 0, colours comments and numbers, tells the caret, undoes", async () => {
    const page = await openPage();
    await page.click(".cm-content");
    await page.keyboard.type("lade 0 ; Wert\nadd+ $1F\n");
    // The gutter's first element is a hidden one that only holds its width.
    const gutter = await page.locator(".cm-lineNumbers .cm-gutterElement:not([style*=hidden])")
      .allTextContents();
    assert.deepEqual(gutter, ["0", "1", "2"]);
    const colour = (text) => page.locator(".cm-line span", { hasText: text }).first()
      .evaluate((span) => getComputedStyle(span).color);
    assert.equal(await colour("; Wert"), "rgb(0, 128, 0)");
    assert.equal(await colour("$1F"), "rgb(0, 0, 255)");
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("End");
    assert.equal(await page.textContent("#caret"), "Zeile: 1  Spalte: 8");

    // Typing is undone in groups, as many as the editor made: the buttons
    // stay enabled until the text is back where it began.
    const text = () => page.evaluate(() => window.quarnelPage.editor.state.doc.toString());
    assert.equal(await page.isDisabled("button[data-action=redo]"), true);
    while (await page.isEnabled("button[data-action=undo]")) {
      await page.click("button[data-action=undo]");
    }
    assert.equal(await text(), "");
    while (await page.isEnabled("button[data-action=redo]")) {
      await page.click("button[data-action=redo]");
    }
    assert.equal(await text(), "lade 0 ; Wert\nadd+ $1F\n");
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
});

describe("the syntax test", () => {
  it("lists the checker's messages; a click goes to the line and marks it", async () => {
    const page = await openPage();
    const program = "lade 0\n\nfoo 1\nend.\n";
    await setProgram(page, program);
    await page.click("button[data-action=checkSyntax]");
    await page.waitForSelector("#messages li");
    const shown = await page.locator("#messages li").allTextContents();
    const file = join(mkdtempSync(join(tmpdir(), "quarnel-page-")), "falsch.txt");
    writeFileSync(file, program, "latin1");
    let expected;
    try {
      execFileSync(cli, ["check", file], { encoding: "utf8" });
      assert.fail("the checker passed a wrong program");
    } catch (error) {
      expected = (error.stdout + error.stderr).split("\n").filter((line) => line !== "");
    }
    assert.deepEqual(shown, expected);
    assert.match(shown[0], /\[Zeile: 2\]/);

    await page.locator("#messages button").first().click();
    assert.equal(await page.textContent("#caret"), "Zeile: 2  Spalte: 0");
    assert.equal(await page.locator(".cm-errorLine").textContent(), "foo 1");
    await page.keyboard.press("ArrowDown");
    assert.equal(await page.locator(".cm-errorLine").count(), 0);

    await setProgram(page, "end.\n");
    await page.click("button[data-action=checkSyntax]");
    await page.waitForFunction(() =>
      document.querySelector("#messages li")?.textContent ===
        "--- keine Syntax-Fehler gefunden ---");
    await page.context().close();
  });
});

describe("the page at start", () => {
  // The core has run a long loop before the page gets it (for the speed of
  // the first run): the page must see nothing of it.
  it("shows a fresh machine: values 0, flags unwritten, no steps, an empty console", async () => {
    const page = await openPage();
    const shown = await page.evaluate(() => ({
      rows: [...document.querySelectorAll("#values .value-rows [role=row]")].slice(0, 9)
        .map((row) => [...row.children].map((cell) => cell.textContent)),
      changed: document.querySelectorAll("#values .changed").length,
      steps: document.querySelector("#steps").textContent,
      lines: window.quarnelPage.consoleLines(),
    }));
    assert.deepEqual(shown, {
      rows: [["Akkumulator (EAX)", "0"], ["InstructionPointer (EIP)", "0"], [" ", ""],
             ["ZeroFlag (ZF)", "false"], ["SignFlag (SF)", "false"], [" ", ""],
             ["0", "0"], ["1", "0"], ["2", "0"]],
      changed: 0,
      steps: "",
      lines: [],
    });
    assert.deepEqual(await enabledOf(page, ["stepBack", "continue", "abort"]), []);

    // The first step is the machine's first: one step back and no further.
    await setProgram(page, "data 1\nstor 1\nend.\n");
    await page.keyboard.press("F8");
    await waitForRunState(page, "stepPaused");
    assert.equal(await page.textContent("#steps"), "Schritte: 1");
    await page.click("button[data-action=stepBack]");
    await page.waitForFunction(() => document.querySelector("#steps").textContent === "Schritte: 0");
    assert.deepEqual(await enabledOf(page, ["stepBack"]), []);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
});

describe("a run", () => {
  // The transcript equals quarnel32-cli's for the same program and numbers.
  const cases = [
    { file: "countdown.txt", inputs: ["3"] },
    { file: "division_mit_rest.txt", inputs: ["17", "5"] },
    { file: "division_mit_rest.txt", inputs: ["-40", ""] }, // divides by 0: a failed run
    { file: "hallo.txt", inputs: [] },
  ];
  for (const { file, inputs } of cases) {
    it(`${file} with ${JSON.stringify(inputs)} as quarnel32-cli runs it`, async () => {
      const page = await openPage();
      await setProgram(page, example(file));
      await page.keyboard.press("F9");
      for (const typed of inputs) {
        await answer(page, typed);
      }
      await waitForRunState(page, "idle");
      assert.deepEqual(await consoleLines(page), cliRun(file, inputs));
      assert.deepEqual(await enabledButtons(page), ["run", "checkSyntax", "step"]);
      assert.deepEqual(page.errors, []);
      await page.context().close();
    });
  }

  it("keeps the newest 100,000 console lines", async () => {
    const page = await openPage();
    await setProgram(page, example("countdown.txt"));
    await page.click("button[data-action=run]");
    await answer(page, "30000"); // about 120,000 lines
    await waitForRunState(page, "idle");
    const lines = await consoleLines(page);
    const expected = cliRun("countdown.txt", ["30000"]);
    assert.ok(expected.length > 100000);
    assert.equal(lines.length, 100000);
    assert.deepEqual(lines, expected.slice(-100000));
    await page.context().close();
  });
});

describe("run control", () => {
  it("Step goes line by line with the window's enabled states; Fortsetzen ends", async () => {
    const page = await openPage();
    await setProgram(page, "data 5\nstor 3\nprint fertig\nend.\n");
    await page.keyboard.press("F8");
    await waitForRunState(page, "stepPaused");
    assert.deepEqual(await enabledButtons(page), ["step", "abort", "continue"]);
    assert.deepEqual(await consoleLines(page), ["0: data 5\t<AC> = 5"]);
    assert.equal(await page.locator(".cm-executingLine").textContent(), "stor 3");
    assert.equal(await page.textContent("#announce"), "Angehalten vor Zeile 1");
    assert.equal(await page.textContent("#steps"), "Schritte: 1");
    const accumulator = page.locator("#values .row", { hasText: "Akkumulator (EAX)" });
    assert.equal(await accumulator.locator("[role=cell]").textContent(), "5");
    assert.match(await accumulator.getAttribute("class"), /changed/);

    await page.click("button[data-action=step]");
    await page.waitForFunction(() => document.querySelector("#steps").textContent === "Schritte: 2");
    const cell = page.locator("#values .row").filter({ has: page.locator("[role=rowheader]", { hasText: /^3$/ }) });
    assert.equal(await cell.locator("[role=cell]").textContent(), "5");
    assert.match(await cell.getAttribute("class"), /changed/);
    assert.doesNotMatch(await accumulator.getAttribute("class"), /changed/);

    await page.click("button[data-action=continue]");
    await waitForRunState(page, "idle");
    assert.equal(await page.locator(".cm-executingLine").count(), 0);
    assert.deepEqual((await consoleLines(page)).slice(-4),
                     ["fertig", "--- Programmende ---", "", ""]);
    assert.deepEqual(await enabledButtons(page), ["run", "checkSyntax", "step"]);
    await page.context().close();
  });

  it("a Step on a text that fails the test keeps the sequence, refused", async () => {
    const page = await openPage();
    await setProgram(page, "data 5\nend.\n");
    await page.click("button[data-action=step]");
    await waitForRunState(page, "stepPaused");
    await setProgram(page, "data 5\nfoo\nend.\n");
    await page.click("button[data-action=step]");
    await waitForRunState(page, "stepRefused");
    assert.deepEqual(await enabledButtons(page), ["run", "checkSyntax", "step"]);
    await setProgram(page, "data 5\nend.\n");
    await page.click("button[data-action=step]"); // the old copy goes on: end.
    await waitForRunState(page, "idle");
    assert.deepEqual(await consoleLines(page),
                     ["0: data 5\t<AC> = 5", "--- Programmende ---", "", ""]);
    await page.context().close();
  });

  it("Anhalten and Abbrechen answer during an endless loop; the page stays usable", async () => {
    const page = await openPage();
    await setProgram(page, ":oben\ngoto :oben\nend.\n");
    await page.click("button[data-action=run]");
    await waitForRunState(page, "running");
    assert.deepEqual(await enabledButtons(page), ["abort", "pause"]);
    // The editor takes keys while the loop runs.
    await page.click(".cm-content");
    await page.keyboard.press("Control+End");
    await page.keyboard.type("; still");
    assert.match(await page.evaluate(() => window.quarnelPage.editor.state.doc.toString()),
                 /; still$/);

    // A tight loop writes a trace line per command, far more than a page
    // draws: the run waits for the page, and the page neither stalls nor dies.
    await page.waitForFunction(() =>
      Number(document.querySelector("#steps").textContent.slice(10)) > 300000);
    assert.equal(await runState(page), "running");

    await page.keyboard.press("Control+F7");
    await waitForRunState(page, "stepPaused");
    assert.deepEqual(await enabledButtons(page), ["step", "abort", "continue"]);
    const paused = (await page.textContent("#steps")).match(/^Schritte: (\d+)$/);
    assert.ok(Number(paused[1]) > 1000);

    await page.click("button[data-action=continue]");
    await waitForRunState(page, "running");
    await page.click("button[data-action=abort]");
    await waitForRunState(page, "idle");
    assert.deepEqual((await consoleLines(page)).slice(-3), ["--- Programmende ---", "", ""]);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  it("Abbrechen at the number prompt leaves the prompt standing", async () => {
    const page = await openPage();
    await setProgram(page, example("countdown.txt"));
    await page.click("button[data-action=run]");
    await page.locator("#console .prompt input").waitFor();
    await page.keyboard.press("Control+F2");
    await waitForRunState(page, "idle");
    assert.equal(await page.locator("#console .prompt").count(), 0);
    assert.deepEqual(await consoleLines(page),
                     ["Bitte geben Sie eine Zahl ein: ", "--- Programmende ---", "", ""]);
    await page.context().close();
  });
});

describe("the number input", () => {
  const cases = [
    { typed: "12", field: "12" },
    { typed: "-7", field: "-7" },
    { typed: "a1 b2", field: "12" },
    { typed: "1-2", field: "12" },
    { typed: "--3", field: "-3" },
    { typed: "$1F", field: "1" },
  ];
  it("takes digits and a leading minus only", async () => {
    const page = await openPage();
    await setProgram(page, "read 0\nend.\n");
    for (const { typed, field } of cases) {
      await page.click("button[data-action=run]");
      const input = page.locator("#console .prompt input");
      await input.pressSequentially(typed);
      assert.equal(await input.inputValue(), field, `typed ${typed}`);
      await input.press("Enter");
      await waitForRunState(page, "idle");
    }
    await page.context().close();
  });
});

describe("Anhalten at the number prompt", () => {
  it("keeps what was typed and pauses once the number is in", async () => {
    const page = await openPage();
    await setProgram(page, "read 0\nend.\n");
    await page.click("button[data-action=run]");
    const input = page.locator("#console .prompt input");
    await input.pressSequentially("4");
    await page.click("button[data-action=pause]");
    // The worker's answer to Anhalten, once the page has drawn it.
    await page.evaluate(() => new Promise((done) => setTimeout(done, 200)));
    assert.equal(await input.inputValue(), "4");
    await input.press("Enter");
    await waitForRunState(page, "stepPaused");
    assert.deepEqual(await consoleLines(page), ["Bitte geben Sie eine Zahl ein: 4"]);
    await page.context().close();
  });
});

describe("keys", () => {
  // Headless chromium never acts on keys itself, so what counts is that the
  // page claims the keys it uses.
  const cases = [
    { key: "F9", action: "Ausführen", name: "F9" },
    { key: "F9", ctrlKey: true, action: "Syntaxtest", name: "Strg+F9" },
    { key: "F8", action: "Step", name: "F8" },
    { key: "F2", ctrlKey: true, action: "Programm abbrechen", name: "Strg+F2" },
    { key: "F8", ctrlKey: true, action: "Fortsetzen", name: "Strg+F8" },
    { key: "F7", ctrlKey: true, action: "Anhalten", name: "Strg+F7" },
    { key: "F4", action: "Bis Cursor ausführen", name: "F4" },
    { key: "F8", shiftKey: true, action: "Schritt zurück", name: "Umschalt+F8" },
    { key: "F2", action: "Haltepunkt umschalten", name: "F2" },
    { key: "F9", shiftKey: true, action: "Testen", name: "Umschalt+F9" },
    { key: "o", ctrlKey: true, action: "Öffnen...", name: "Strg+O" },
    { key: "s", ctrlKey: true, action: "Speichern", name: "Strg+S" },
    { key: "S", ctrlKey: true, shiftKey: true, action: "Speichern unter...", name: "Umschalt+Strg+S" },
    { key: "n", ctrlKey: true, altKey: true, action: "Neu", name: "Strg+Alt+N" },
    { key: "F11", shiftKey: true, action: "Präsentationsmodus", name: "Umschalt+F11" },
    { key: "F1", action: "Info...", name: "F1" },
    { key: "F12", ctrlKey: true, action: "Umschalten Code/Console", name: "Strg+F12" },
  ];
  it("the page's keys are its own, and each button's title names its key", async () => {
    const page = await openPage();
    for (const { key, ctrlKey = false, shiftKey = false, altKey = false, action, name } of cases) {
      const claimed = await page.evaluate((init) =>
        !document.body.dispatchEvent(new KeyboardEvent("keydown",
          { ...init, bubbles: true, cancelable: true })), { key, ctrlKey, shiftKey, altKey });
      assert.equal(claimed, true, action);
      const title = await page.locator("#toolbar button").filter({ hasText: new RegExp(`^${action.replace(/[.]/g, "\\.")}$`) })
        .getAttribute("title");
      assert.ok(title.endsWith(`(${name})`), `${action}: ${title}`);
    }
    await page.context().close();
  });
});

describe("accessibility", () => {
  // Each state of the page that shows something new: at start, with the
  // syntax test's messages, at the number prompt, after a run.
  const states = [
    { name: "at start", reach: async () => {} },
    { name: "with messages", reach: async (page) => {
      await setProgram(page, "foo\nend.\n");
      await page.click("button[data-action=checkSyntax]");
      await page.waitForSelector("#messages li");
    } },
    { name: "at the number prompt", reach: async (page) => {
      await setProgram(page, "read 0\nend.\n");
      await page.click("button[data-action=run]");
      await page.locator("#console .prompt input").waitFor();
    } },
    { name: "paused after a step", reach: async (page) => {
      await setProgram(page, "data 5\nend.\n");
      await page.click("button[data-action=step]");
      await waitForRunState(page, "stepPaused");
    } },
  ];
  for (const { name, reach } of states) {
    it(`no WCAG 2.1 A/AA violations ${name}, light and dark`, async () => {
      const page = await openPage();
      await reach(page);
      for (const scheme of ["light", "dark"]) {
        await page.emulateMedia({ colorScheme: scheme });
        assert.deepEqual((await axeViolations(page)).map((found) => `${scheme}: ${found}`), []);
      }
      await page.context().close();
    });
  }
});
