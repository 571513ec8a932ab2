// The teacher's files in the page: a Syntax.ini with other mnemonics, kept
// for the next visit and taken back to the defaults, and a test file with
// Testen, its Tests page and the replay of a failed case.
import { spawnSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { describe } from "node:test";
import assert from "node:assert/strict";
import { answer, axeViolations, cli, consoleLines, editorText, pageTest as it, setProgram, useSite, waitForRunState }
  from "./support.mjs";

const site = useSite();

async function choose(page, button, name, text) {
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.click(button)]);
  await chooser.setFiles({ name, mimeType: "text/plain", buffer: Buffer.from(text, "latin1") });
}

// The message a refused file brings, its box then closed.
async function refusal(page, button, name, text) {
  await choose(page, button, name, text);
  const box = page.locator("dialog[open] p");
  await box.waitFor();
  const message = await box.textContent();
  await page.click("dialog[open] button");
  return message;
}

async function runToEnd(page, program) {
  await setProgram(page, program);
  await page.click("button[data-action=run]");
  await waitForRunState(page, "idle");
  return consoleLines(page);
}

const teacherIni = "[GeneralSettings]\r\nStackSize=4\r\n[BasicOperators]\r\nLoad=hole\r\nEnd=ENDE\r\n";

describe("a teacher's Syntax.ini", () => {
  it("brings its mnemonics and stack, says so, stays for the next visit, and goes back to the defaults", async () => {
    const page = await site.open();
    await choose(page, "#load-syntax", "lehrer.ini", teacherIni);
    await page.waitForFunction(() => document.querySelector("#syntax-note").textContent === "Befehlssatz: lehrer.ini");
    assert.equal((await runToEnd(page, "hole 3\nENDE\n"))[0], "0: hole 3\t<AC> = 0");
    assert.deepEqual(await page.locator("#values [role=rowheader]").allTextContents(),
      ["Akkumulator (EAX)", "InstructionPointer (EIP)", " ", "ZeroFlag (ZF)", "SignFlag (SF)", " ", "0", "1", "2", "3"]);
    await page.keyboard.press("F1");
    assert.match(await page.locator("dialog[open] [role=tabpanel]:not([hidden])").textContent(), /^hole N --> /m);
    await page.click("dialog[open] button:text-is('Schließen')");

    await page.reload();
    await page.waitForSelector("body[data-ready=true]");
    assert.equal(await page.textContent("#syntax-note"), "Befehlssatz: lehrer.ini");
    await page.click("button[data-action=clearConsole]");
    assert.equal((await runToEnd(page, "hole 3\nENDE\n"))[0], "0: hole 3\t<AC> = 0");

    await page.click("#default-syntax");
    await page.waitForFunction(() => document.querySelector("#syntax-note").textContent === "Befehlssatz: Standard");
    await page.click("button[data-action=clearConsole]");
    assert.equal((await runToEnd(page, "lade 3\nend.\n"))[0], "0: lade 3\t<AC> = 0");
    await page.reload();
    await page.waitForSelector("body[data-ready=true]");
    assert.equal(await page.textContent("#syntax-note"), "Befehlssatz: Standard");
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  it("one the machine cannot use is refused with the core's German reason; the syntax stays", async () => {
    const page = await site.open();
    assert.match(await refusal(page, "#load-syntax", "kaputt.ini", "[GeneralSettings]\nStackSize=-3\n"),
                 /negativ/);
    assert.equal(await page.textContent("#syntax-note"), "Befehlssatz: Standard");
    await page.context().close();
  });
});

describe("Testen", () => {
  const tests = "[Aufgabe]\nAddiere zwei Zahlen.\n" +
    "[Fall: richtig]\nEingabe: 2 3\nAusgabe: 5\n" +
    "[Fall: falsch]\nEingabe: 4 4\nAusgabe: 9\n" +
    "[Fall: geheim]\nSichtbar: nein\nEingabe: 1 1\nAusgabe: 3\n";
  const program = "read 0\nread 1\nlade 0\nadd+ 1\nstor 2\nwrit 2\nend.\n";
  const rows = (page) => page.$$eval("#tests .comparison tbody tr", (trs) =>
    trs.map((tr) => [...tr.cells].map((cell) => cell.textContent)));

  it("lists the cases with the task, shows expected beside actual, hides a hidden case, replays a failed one", async () => {
    const page = await site.open();
    await setProgram(page, program);
    const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.keyboard.press("Shift+F9")]);
    await chooser.setFiles({ name: "aufgabe.test", mimeType: "text/plain", buffer: Buffer.from(tests) });
    await page.locator("#tests .cases li").first().waitFor();
    assert.equal(await page.textContent("#tests .task"), "Addiere zwei Zahlen.");
    assert.equal(await page.textContent("#tests .summary"),
      "aufgabe.test: 1 von 3 Fällen bestanden. Ein Klick auf einen nicht bestandenen Fall führt ihn aus.");
    assert.deepEqual(await page.locator("#tests .cases .mark").allTextContents(), ["✔", "✘", "✘"]);
    assert.deepEqual(await rows(page), [["9", "8"]]);
    assert.notEqual(await page.textContent("#tests .difference"), "");
    assert.deepEqual(await axeViolations(page), []);

    await page.locator("#tests .cases button", { hasText: "geheim" }).click();
    assert.equal(await page.textContent("#tests .difference"), "nicht bestanden (verborgener Fall)");
    assert.deepEqual(await rows(page), []);
    assert.equal(await page.isHidden("#console"), true); // no replay of a hidden case
    assert.ok(!(await page.content()).includes("Ausgabe: 3"));

    await page.locator("#tests .cases button", { hasText: "falsch" }).click();
    await waitForRunState(page, "idle");
    const file = join(mkdtempSync(join(tmpdir(), "quarnel-page-")), "summe.txt");
    writeFileSync(file, program);
    const expected = spawnSync(cli, ["run", file], { input: "4\n4\n", encoding: "utf8" }).stdout
      .split("\n").slice(0, -1);
    assert.deepEqual(await consoleLines(page), ["--- Test: Fall „falsch“ ---", ...expected]);
    const flag = page.locator("#values .row", { hasText: "ZeroFlag (ZF)" }).locator("[role=cell]");
    assert.equal(await flag.textContent(), "False"); // a fresh machine, as grading starts
    await page.context().close();
  });

  it("colours the actual lines that differ from the expected ones, in either theme", async () => {
    const page = await site.open();
    // The program writes its number twice; blanks at the ends and runs of them do not count.
    await setProgram(page, "read 0\nwrit 0\nwrit 0\nend.\n");
    await choose(page, "#load-tests", "zweimal.test",
      "[Fall: a]\nEingabe: 7\nAusgabe:  7 \nAusgabe: 8\nAusgabe: 9\n");
    await page.waitForSelector("#tests:not([hidden])"); // read, else Testen would ask for a file
    await page.keyboard.press("Shift+F9");
    await page.locator("#tests .comparison tbody tr").first().waitFor();
    const marked = () => page.$$eval("#tests .comparison tbody tr", (trs) => trs.map((tr) =>
      [tr.cells[1].textContent, getComputedStyle(tr.cells[1]).backgroundColor !==
        getComputedStyle(tr.cells[0]).backgroundColor]));
    for (const colours of ["light", "dark"]) {
      await page.selectOption("#colours", colours);
      assert.deepEqual(await marked(), [["7", false], ["7", true], ["", true]], colours);
    }
    // The light colours are the window's; the dark ones must keep the text readable.
    assert.deepEqual(await axeViolations(page), []);
    await page.context().close();
  });

  it("a test file the core cannot read is refused with its reason; a failed syntax test is told", async () => {
    const page = await site.open();
    assert.match(await refusal(page, "#load-tests", "kaputt.test", "[Fall: a]\nAusgabe 3\n"),
                 /kaputt\.test/);
    await choose(page, "#load-tests", "aufgabe.test", tests);
    await page.waitForFunction(() => document.querySelector("#tests .task")?.textContent === "Addiere zwei Zahlen.");
    await setProgram(page, "foo\nend.\n");
    await page.keyboard.press("Shift+F9");
    await page.waitForFunction(() => document.querySelector("#tests .summary").textContent.startsWith("Der Syntaxtest"));
    assert.equal(await page.textContent("#tests .summary"),
      "Der Syntaxtest ist nicht bestanden; die Fehlerliste nennt die Fehler. Getestet wird erst danach.");
    assert.match(await page.textContent("#messages"), /\[Zeile: 0\]/);
    await page.context().close();
  });
});

describe("an exercise's own mnemonic set", () => {
  const exercise = "Syntax: lehrer.ini\n[Aufgabe]\nGib die Zahl aus.\n[Fall: a]\nEingabe: 4\nAusgabe: 4\n";
  const other = "[Aufgabe]\nOhne eigenen Befehlssatz.\n[Fall: a]\nEingabe: 4\nAusgabe: 4\n";
  // Only the exercise's set knows ENDE; the built-in one only end.
  const program = "read 0\nwrit 0\nENDE\n";
  const file = (name, text) => ({ name, mimeType: "text/plain", buffer: Buffer.from(text, "latin1") });

  // Loads the exercise's test file, with the files chosen beside it and the
  // answer to the question for its set (null: no question expected).
  async function loadExercise(page, chosen, { reply = null, later = null } = {}) {
    await setProgram(page, program);
    const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.click("#load-tests")]);
    await chooser.setFiles([file("aufgabe.test", exercise), ...chosen]);
    if (reply) {
      const question = page.locator("dialog[open] p");
      assert.equal(await question.textContent(),
        "Die Aufgabe verwendet den Befehlssatz „lehrer.ini“ aus dem Ordner der Testdatei. Diese Datei jetzt wählen?");
      if (later) {
        const [next] = await Promise.all([page.waitForEvent("filechooser"),
          page.click(`dialog[open] button[data-answer=${reply}]`)]);
        await next.setFiles([later]);
      } else {
        await page.click(`dialog[open] button[data-answer=${reply}]`);
      }
    }
    await page.waitForFunction(() => document.querySelector("#tests .task")?.textContent === "Gib die Zahl aus.");
  }

  const summary = (page) => page.textContent("#tests .summary");

  for (const { name, chosen, reply, later } of [
    { name: "chosen with the test file", chosen: [file("lehrer.ini", teacherIni)] },
    { name: "named in other letter case", chosen: [file("LEHRER.INI", teacherIni)] },
    { name: "asked for", chosen: [], reply: "Ja", later: file("lehrer.ini", teacherIni) },
  ]) {
    it(`is in effect for syntax test, run and Testen: ${name}`, async () => {
      const page = await site.open();
      await loadExercise(page, chosen, { reply, later });
      assert.match(await page.textContent("#syntax-note"), /^Befehlssatz: (lehrer\.ini|LEHRER\.INI) \(Aufgabe\)$/);
      await page.keyboard.press("Shift+F9");
      await page.locator("#tests .cases li").first().waitFor();
      assert.deepEqual(await page.locator("#tests .cases .mark").allTextContents(), ["✔"]);
      await page.click("#show-console");
      await page.click("button[data-action=run]");
      await answer(page, "4");
      await waitForRunState(page, "idle");
      // With the built-in set, ENDE fails the syntax test and nothing runs.
      assert.ok((await consoleLines(page)).includes("--- Programmende ---"));
      assert.deepEqual(page.errors, []);
      await page.context().close();
    });
  }

  for (const { name, chosen, reply, reason } of [
    { name: "one the core refuses", chosen: [file("lehrer.ini", "[GeneralSettings]\nStackSize=-3\n")],
      reason: /negativ/ },
    { name: "one not chosen", chosen: [], reply: "Nein", reason: /^Die Datei „lehrer\.ini“ wurde nicht gewählt\.$/ },
  ]) {
    it(`that cannot be used is told on the Tests page beside the task, and nothing is graded: ${name}`, async () => {
      const page = await site.open();
      await loadExercise(page, chosen, { reply });
      const told = /^Der Befehlssatz der Aufgabe ist nicht verwendbar: (.*)\n\nEs gilt weiter der bisherige Befehlssatz\.$/;
      const [, why] = (await summary(page)).match(told);
      assert.match(why, reason);
      assert.equal(await page.textContent("#syntax-note"), "Befehlssatz: Standard");
      await page.keyboard.press("Shift+F9");
      await page.waitForTimeout(300); // a grading would list its cases by now
      assert.match(await summary(page), told);
      assert.equal(await page.locator("#tests .cases li").count(), 0);
      assert.equal(await page.textContent("#tests .task"), "Gib die Zahl aus.");
      assert.deepEqual(await axeViolations(page), []);
      await page.context().close();
    });
  }

  it("leaves with its test file, gives way to the teacher's buttons, and comes back with Testen", async () => {
    const page = await site.open();
    await loadExercise(page, [file("lehrer.ini", teacherIni)]);
    await page.click("#default-syntax");
    await page.waitForFunction(() => document.querySelector("#syntax-note").textContent === "Befehlssatz: Standard");
    await page.keyboard.press("Shift+F9");
    await page.locator("#tests .cases li").first().waitFor();
    assert.equal(await page.textContent("#syntax-note"), "Befehlssatz: lehrer.ini (Aufgabe)");
    assert.deepEqual(await page.locator("#tests .cases .mark").allTextContents(), ["✔"]);

    await choose(page, "#load-tests", "anders.test", other);
    await page.waitForFunction(() => document.querySelector("#syntax-note").textContent === "Befehlssatz: Standard");
    assert.equal(await page.textContent("#tests .task"), "Ohne eigenen Befehlssatz.");
    await page.context().close();
  });
});

describe("a set written into the test file", () => {
  // Only the written-in set knows ENDE; case fünf fails, to be replayed.
  const program = "read 0\nwrit 0\nENDE\n";
  const withSet = (set) => `[Aufgabe]\nGib die Zahl aus.\n[Syntax]\n${set}` +
    "[Fall: vier]\nEingabe: 4\nAusgabe: 4\n[Fall: fünf]\nEingabe: 5\nAusgabe: 6\n";

  async function loadExercise(page, set) {
    await setProgram(page, program);
    await choose(page, "#load-tests", "aufgabe.test", withSet(set));
    await page.waitForFunction(() => document.querySelector("#tests .task")?.textContent === "Gib die Zahl aus.");
  }

  it("is in effect for Testen and a replayed case, and the status bar names the test file", async () => {
    const page = await site.open();
    await loadExercise(page, "[GeneralSettings]\nStackSize=3\n[BasicOperators]\nEnd=ENDE\n");
    assert.equal(await page.textContent("#syntax-note"), "Befehlssatz: aufgabe.test (Aufgabe)");
    await page.keyboard.press("Shift+F9");
    await page.locator("#tests .cases li").first().waitFor();
    assert.deepEqual(await page.locator("#tests .cases .mark").allTextContents(), ["✔", "✘"]);
    await page.locator("#tests .cases button", { hasText: "fünf" }).click();
    await waitForRunState(page, "idle");
    // With the built-in set, ENDE fails the syntax test and nothing runs.
    const lines = await consoleLines(page);
    assert.deepEqual([lines[0], lines.at(-3)], ["--- Test: Fall „fünf“ ---", "--- Programmende ---"]);
    assert.deepEqual(await page.locator("#values [role=rowheader]").allTextContents(),
      ["Akkumulator (EAX)", "InstructionPointer (EIP)", " ", "ZeroFlag (ZF)", "SignFlag (SF)", " ", "0", "1", "2"]);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  it("that cannot be used is told on the Tests page with its line, and nothing is graded", async () => {
    const page = await site.open();
    await loadExercise(page, "[GeneralSettings]\nStackSize=-3\n");
    assert.equal(await page.textContent("#tests .summary"),
      "Der Befehlssatz der Aufgabe ist nicht verwendbar: Testdatei „aufgabe.test“, Abschnitt [Syntax] in Zeile 3: " +
      "Die Stack-Größe -3 ist ungültig: Sie darf nicht negativ sein.\n\nEs gilt weiter der bisherige Befehlssatz.");
    assert.equal(await page.textContent("#syntax-note"), "Befehlssatz: Standard");
    await page.keyboard.press("Shift+F9");
    await page.waitForTimeout(300); // a grading would list its cases by now
    assert.equal(await page.locator("#tests .cases li").count(), 0);
    assert.deepEqual(await axeViolations(page), []);
    await page.context().close();
  });
});

// Öffnen (and a drop) of the test file itself: the page cannot look for the
// program beside it, so an untitled program of the exercise begins.
describe("a test file opened as a program", () => {
  const noPicker = "delete window.showOpenFilePicker; delete window.showSaveFilePicker";

  it("begins an untitled program of the exercise, which Testen grades", async () => {
    const page = await site.open({ init: noPicker });
    await choose(page, "button[data-action=open]", "aufgabe.test",
      "[Aufgabe]\nGib 5 aus.\n[Fall: fünf]\nAusgabe: 5\n");
    await page.waitForFunction(() => document.querySelector("#tests .task")?.textContent === "Gib 5 aus.");
    assert.equal(await page.title(), "Quarnel32 - unbenannt");
    assert.equal(await editorText(page), "");
    await setProgram(page, "data 5\nstor 0\nwrit 0\nend.\n");
    await page.keyboard.press("Shift+F9");
    await page.locator("#tests .cases li").first().waitFor();
    assert.deepEqual(await page.locator("#tests .cases .mark").allTextContents(), ["✔"]);
    await page.context().close();
  });

  it("an unreadable one is told, and the program stays", async () => {
    const page = await site.open({ init: noPicker });
    await setProgram(page, "end.\n");
    const [chooser] = await Promise.all([page.waitForEvent("filechooser"), (async () => {
      await page.click("button[data-action=open]");
      await page.click("dialog[open] button:text-is('Nein')");
    })()]);
    await chooser.setFiles({ name: "kaputt.test", mimeType: "text/plain", buffer: Buffer.from("[Fall: a]\nAusgabe 3\n") });
    const box = page.locator("dialog[open] p");
    await box.waitFor();
    assert.match(await box.textContent(), /kaputt\.test/);
    await page.click("dialog[open] button");
    assert.equal(await editorText(page), "end.\n");
    await page.context().close();
  });
});
