// Watching a program run in the page: breakpoints, Bis Cursor ausführen,
// Schritt zurück, the tempo, the flags as the window writes them and the
// value list's number formats.
import { describe } from "node:test";
import assert from "node:assert/strict";
import { axeViolations, consoleLines, editorText, enabledOf, pageTest as it, setProgram, useSite,
  waitForRunState } from "./support.mjs";

const site = useSite();

const breakpointLines = (page) => page.evaluate(() => {
  const editor = window.quarnelPage.editor;
  return [...document.querySelectorAll(".cm-breakpoints .cm-gutterElement")]
    .filter((element) => element.textContent === "●" && element.style.visibility !== "hidden")
    .map((element) => editor.state.doc.lineAt(editor.lineBlockAtHeight(
      element.getBoundingClientRect().top - editor.documentTop + 1).from).number - 1);
});

async function clickGutter(page, line) {
  const box = await page.locator(".cm-breakpoints").boundingBox();
  const top = await page.evaluate((at) => {
    const editor = window.quarnelPage.editor;
    const block = editor.lineBlockAt(editor.state.doc.line(at + 1).from);
    return editor.documentTop + block.top + block.height / 2;
  }, line);
  await page.mouse.click(box.x + box.width / 2, top);
}

// Setting one asks the core whether the line holds a command: it shows a moment later.
async function waitForBreakpoints(page, count) {
  await page.waitForFunction((n) => document.querySelectorAll(".cm-breakpoint").length === n + 1, count);
}

async function caretTo(page, line) {
  await page.evaluate((at) => {
    const editor = window.quarnelPage.editor;
    editor.dispatch({ selection: { anchor: editor.state.doc.line(at + 1).from } });
  }, line);
}

const executing = (page) => page.locator(".cm-executingLine").textContent();
const stepsShown = async (page) => Number((await page.textContent("#steps")).slice(10));
const value = (page, name) => page.locator("#values .row")
  .filter({ has: page.locator("[role=rowheader]", { hasText: new RegExp(`^${name.replace(/[()]/g, "\\$&")}$`) }) })
  .locator("[role=cell]");

const loop = "data 1\nstor 1\n; zählen\n:oben\nlade 0\nadd+ 1\nstor 0\ngoto :oben\nend.\n";

describe("breakpoints", () => {
  it("a gutter click sets one; the run pauses before it each time round; a second click removes it", async () => {
    const page = await site.open();
    await setProgram(page, loop);
    await clickGutter(page, 5);
    await waitForBreakpoints(page, 1);
    assert.deepEqual(await breakpointLines(page), [5]);
    await page.keyboard.press("F9");
    await waitForRunState(page, "stepPaused");
    assert.equal(await executing(page), "add+ 1");
    assert.equal(await page.textContent("#announce"), "Angehalten vor Zeile 5");
    assert.deepEqual(await axeViolations(page), []);
    await page.click("button[data-action=continue]");
    await page.waitForFunction(() => document.querySelector("#steps").textContent === "Schritte: 7");
    await waitForRunState(page, "stepPaused");
    assert.equal(await value(page, "0").textContent(), "1");

    await clickGutter(page, 5); // removed while paused: Fortsetzen runs on
    await waitForBreakpoints(page, 0);
    assert.deepEqual(await breakpointLines(page), []);
    await page.click("button[data-action=continue]");
    await waitForRunState(page, "running");
    await page.click("button[data-action=abort]");
    await waitForRunState(page, "idle");
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  it("a sequence begun by Step stops there too", async () => {
    const page = await site.open();
    await setProgram(page, loop);
    await caretTo(page, 6);
    await page.keyboard.press("F2");
    await waitForBreakpoints(page, 1);
    await page.keyboard.press("F8");
    await waitForRunState(page, "stepPaused");
    await page.keyboard.press("Control+F8");
    await page.waitForFunction(() => document.querySelector(".cm-executingLine")?.textContent === "stor 0");
    assert.equal(await stepsShown(page), 4);
    await page.click("button[data-action=abort]");
    await waitForRunState(page, "idle");
    await page.context().close();
  });

  it("lines typed while paused leave the paused program as it was: marks and stops follow its lines", async () => {
    const page = await site.open();
    await setProgram(page, loop);
    await clickGutter(page, 5);
    await waitForBreakpoints(page, 1);
    await page.keyboard.press("F9");
    await waitForRunState(page, "stepPaused");
    // A line typed above: the paused command and its breakpoint move down one.
    await page.evaluate(() => window.quarnelPage.editor.dispatch({ changes: { from: 0, insert: "; neu\n" } }));
    assert.equal(await executing(page), "add+ 1");
    // A breakpoint on a line typed since the start is no part of this run.
    await page.evaluate(() => window.quarnelPage.editor.dispatch({ changes: { from: 6, insert: "data 9\n" } }));
    await caretTo(page, 1);
    await page.keyboard.press("F2");
    await waitForBreakpoints(page, 2);
    await page.click("button[data-action=continue]");
    await page.waitForFunction(() => document.querySelector("#steps").textContent === "Schritte: 7");
    await waitForRunState(page, "stepPaused");
    assert.equal(await executing(page), "add+ 1");
    assert.equal(await page.textContent("#announce"), "Angehalten vor Zeile 7");
    await page.click("button[data-action=abort]");
    await waitForRunState(page, "idle");
    await page.context().close();
  });

  const refused = [
    { line: 2, text: "; zählen" },
    { line: 3, text: ":oben" },
    { line: 9, text: "" },
  ];
  it("a line without a command gets none, and the status bar says why", async () => {
    const page = await site.open();
    await setProgram(page, loop);
    for (const { line } of refused) {
      await caretTo(page, line);
      await page.keyboard.press("F2");
      await page.waitForFunction((at) => document.querySelector("#notice").textContent.includes(`Zeile ${at} `), line);
      assert.equal(await page.textContent("#notice"), `Haltepunkt nicht gesetzt: Zeile ${line} enthält keinen Befehl.`);
    }
    assert.deepEqual(await breakpointLines(page), []);
    await page.context().close();
  });

  // Breakpoints on lines 1 and 4 ("stor 1", "lade 0"), then an edit.
  const edits = [
    { name: "a line typed above moves them down", change: { from: 0, insert: "data 1\n" }, lines: [2, 5] },
    { name: "their line deleted takes one with it", change: { from: 7, to: 14 }, lines: [3] },
    { name: "text typed in the line keeps it", change: { from: 7, insert: "  " }, lines: [1, 4] },
  ];
  for (const { name, change, lines } of edits) {
    it(`breakpoints move with the text: ${name}`, async () => {
      const page = await site.open();
      await setProgram(page, loop);
      for (const line of [1, 4]) {
        await caretTo(page, line);
        await page.click("button[data-action=toggleBreakpoint]");
      }
      await waitForBreakpoints(page, 2);
      await page.evaluate((edit) => window.quarnelPage.editor.dispatch({ changes: edit }), change);
      assert.deepEqual(await breakpointLines(page), lines);
      await page.context().close();
    });
  }
});

describe("Bis Cursor ausführen", () => {
  it("runs to the caret's line, from the start and from a pause; the line stops only once", async () => {
    const page = await site.open();
    await setProgram(page, "data 1\nstor 0\nprint a\nprint b\nend.\n");
    await caretTo(page, 2);
    await page.keyboard.press("F4");
    await waitForRunState(page, "stepPaused");
    assert.equal(await executing(page), "print a");
    assert.deepEqual(await enabledOf(page, ["continue", "runToCursor", "stepBack"]),
                     ["continue", "runToCursor", "stepBack"]);
    await caretTo(page, 3);
    await page.click("button[data-action=runToCursor]");
    await page.waitForFunction(() => document.querySelector(".cm-executingLine")?.textContent === "print b");
    await caretTo(page, 0);
    await page.click("button[data-action=continue]");
    await waitForRunState(page, "idle");
    assert.deepEqual(await consoleLines(page),
      ["0: data 1\t<AC> = 1", "1: stor 0", "a", "b", "--- Programmende ---", "", ""]);
    await page.context().close();
  });
});

describe("Schritt zurück", () => {
  it("undoes commands with their console lines and values, also after the end; a new file ends the history", async () => {
    const page = await site.open();
    await setProgram(page, "data 7\nstor 2\nprint x\nend.\n");
    assert.deepEqual(await enabledOf(page, ["stepBack"]), []);
    for (let i = 0; i < 3; ++i) {
      await page.keyboard.press("F8");
      await page.waitForFunction((n) => document.querySelector("#steps").textContent === `Schritte: ${n}`, i + 1);
    }
    await page.keyboard.press("F8"); // end.
    await waitForRunState(page, "idle");
    assert.deepEqual((await consoleLines(page)).slice(-4), ["x", "--- Programmende ---", "", ""]);

    // The first goes back over the end and the print before it.
    const backs = [
      { steps: 2, console: ["0: data 7\t<AC> = 7", "1: stor 2"], cell: "7" },
      { steps: 1, console: ["0: data 7\t<AC> = 7"], cell: "0" },
      { steps: 0, console: [], cell: "0" },
    ];
    for (const back of backs) {
      await page.keyboard.press("Shift+F8");
      await page.waitForFunction((n) => document.querySelector("#steps").textContent === `Schritte: ${n}`, back.steps);
      await waitForRunState(page, "stepPaused");
      assert.deepEqual(await consoleLines(page), back.console, `at ${back.steps}`);
      assert.equal(await value(page, "2").textContent(), back.cell, `at ${back.steps}`);
    }
    assert.deepEqual(await enabledOf(page, ["stepBack", "step"]), ["step"]);
    await page.keyboard.press("F8");
    await page.waitForFunction(() => document.querySelector("#steps").textContent === "Schritte: 1");
    assert.deepEqual(await enabledOf(page, ["stepBack"]), ["stepBack"]);
    await page.click("button[data-action=new]");
    await page.locator("dialog[open] button", { hasText: "Nein" }).click();
    await page.waitForFunction(() => window.quarnelPage.editor.state.doc.length === 0);
    assert.deepEqual(await enabledOf(page, ["stepBack"]), []);
    assert.equal(await editorText(page), "");
    await page.context().close();
  });
});

describe("tempo", () => {
  it("at 25 commands a second every line is shown on its way; Anhalten acts at once", async () => {
    const page = await site.open();
    await page.selectOption("#tempo", "25");
    await setProgram(page, loop);
    await page.keyboard.press("F9");
    const seen = new Set();
    while (seen.size < 4) {
      seen.add(await stepsShown(page));
      await page.waitForTimeout(10);
    }
    assert.ok([...seen].every((steps) => steps < 40), [...seen].join(" "));
    await page.keyboard.press("Control+F7");
    await waitForRunState(page, "stepPaused");
    const paused = await stepsShown(page);
    await page.waitForTimeout(300);
    assert.equal(await stepsShown(page), paused);
    await page.selectOption("#tempo", "0");
    await page.click("button[data-action=continue]");
    await page.waitForFunction(() => Number(document.querySelector("#steps").textContent.slice(10)) > 10000);
    await page.click("button[data-action=abort]");
    await waitForRunState(page, "idle");
    await page.context().close();
  });
});

describe("the value list", () => {
  // "false" until a command first sets the flags, then their value.
  const flags = [
    { program: "data 5\nstor 0\nend.\n", steps: 2, zero: "false", sign: "false" },
    { program: "data 5\nsub- 0\nend.\n", steps: 2, zero: "False", sign: "False" },
    { program: "data 0\nadd+ 0\nend.\n", steps: 2, zero: "True", sign: "False" },
    { program: "data -3\nadd+ 0\nend.\n", steps: 2, zero: "False", sign: "True" },
  ];
  for (const { program, steps, zero, sign } of flags) {
    it(`flags after ${JSON.stringify(program)}: ${zero}, ${sign}`, async () => {
      const page = await site.open();
      await setProgram(page, program);
      for (let i = 0; i < steps; ++i) {
        await page.keyboard.press("F8");
        await page.waitForFunction((n) => document.querySelector("#steps").textContent === `Schritte: ${n}`, i + 1);
      }
      assert.deepEqual([await value(page, "ZeroFlag (ZF)").textContent(),
        await value(page, "SignFlag (SF)").textContent()], [zero, sign]);
      await page.context().close();
    });
  }

  const formats = [
    { format: "decimal", row: ["-1"], accumulator: ["-1"], pointer: ["1"] },
    { format: "hexadecimal", row: ["$FFFFFFFF"], accumulator: ["$FFFFFFFF"], pointer: ["$00000001"] },
    { format: "both", row: ["-1", "$FFFFFFFF"], accumulator: ["-1", "$FFFFFFFF"], pointer: ["1", "$00000001"] },
  ];
  for (const { format, row, accumulator, pointer } of formats) {
    it(`numbers ${format}, remembered for the next visit; the flags stay words`, async () => {
      const page = await site.open();
      await page.selectOption("#number-format", format);
      await setProgram(page, "data -1\nstor 4\nadd+ 4\nend.\n");
      for (let i = 1; i <= 3; ++i) {
        await page.keyboard.press("F8");
        await page.waitForFunction((n) => document.querySelector("#steps").textContent === `Schritte: ${n}`, i);
      }
      await page.reload();
      await page.waitForSelector("body[data-ready=true]");
      await setProgram(page, "data -1\nstor 4\nend.\n");
      await page.keyboard.press("F8");
      await page.waitForFunction(() => document.querySelector("#steps").textContent === "Schritte: 1");
      assert.equal(await page.inputValue("#number-format"), format);
      assert.deepEqual(await value(page, "Akkumulator (EAX)").allTextContents(), accumulator);
      assert.deepEqual(await value(page, "InstructionPointer (EIP)").allTextContents(), pointer);
      await page.keyboard.press("F8");
      await page.waitForFunction(() => document.querySelector("#steps").textContent === "Schritte: 2");
      assert.deepEqual(await value(page, "4").allTextContents(), row);
      assert.deepEqual(await value(page, "ZeroFlag (ZF)").allTextContents(), format === "both" ? ["false", ""] : ["false"]);
      assert.deepEqual(await axeViolations(page), []);
      await page.context().close();
    });
  }
});
