// Files in the browser: opening and saving byte-exact (Windows-1252 and
// UTF-8, CR LF and LF, in place or as a download), a file dropped on the
// page, and unsaved work offered back after a reload.
import { describe } from "node:test";
import assert from "node:assert/strict";
import { axeViolations, editorText, pageTest as it, setProgram, useSite } from "./support.mjs";

const site = useSite();

// The File System Access API as a test double: the file "opened" and what
// the page writes back to it.
function fakePicker({ name, bytes }) {
  window.written = [];
  const handle = {
    name,
    async getFile() { return new File([new Uint8Array(bytes)], name); },
    async createWritable() {
      const parts = [];
      return {
        async write(data) { parts.push(...new Uint8Array(data)); },
        async close() { window.written.push(parts); },
      };
    },
  };
  window.showOpenFilePicker = async () => [handle];
  window.showSaveFilePicker = async () => handle;
}

const bytesOf = (text, encoding) => [...Buffer.from(text, encoding)];
const bom = [0xef, 0xbb, 0xbf];

describe("open and save", () => {
  const cases = [
    { name: "Windows-1252, CR LF", bytes: bytesOf("print Größe\r\nend.\r\n", "latin1"),
      text: "print Größe\nend.\n", added: bytesOf("\r\n; ä", "latin1") },
    { name: "Windows-1252, LF, no last line break", bytes: bytesOf("print €\nend.", "latin1").map((b) => b === 0xac ? 0x80 : b),
      text: "print €\nend.", added: bytesOf("\n; ä", "latin1") },
    { name: "UTF-8, CR LF", bytes: bytesOf("print Ωmega\r\nend.\r\n", "utf8"),
      text: "print Ωmega\nend.\n", added: bytesOf("\r\n; ä", "utf8") },
    { name: "UTF-8, LF", bytes: bytesOf("print Größe\nend.\n", "utf8"),
      text: "print Größe\nend.\n", added: bytesOf("\n; ä", "utf8") },
    { name: "UTF-8 with its mark", bytes: [...bom, ...bytesOf("print ä\r\nend.", "utf8")],
      text: "print ä\nend.", added: bytesOf("\r\n; ä", "utf8") },
  ];
  for (const c of cases) {
    it(`${c.name}: read as the file holds it, written back byte for byte, also after an edit`, async () => {
      const page = await site.open({ init: [fakePicker.toString(), `fakePicker(${JSON.stringify({ name: "prog.txt", bytes: c.bytes })})`].join(";") });
      await page.click("button[data-action=open]");
      await page.waitForFunction(() => document.title === "Quarnel32 - prog.txt");
      assert.equal(await editorText(page), c.text);
      await page.click("button[data-action=save]");
      await page.waitForFunction(() => window.written.length === 1);
      assert.deepEqual(await page.evaluate(() => window.written[0]), c.bytes);

      await page.evaluate(() => {
        const editor = window.quarnelPage.editor;
        editor.dispatch({ changes: { from: editor.state.doc.length, insert: "\n; ä" } });
      });
      await page.keyboard.press("Control+s");
      await page.waitForFunction(() => window.written.length === 2);
      assert.deepEqual(await page.evaluate(() => window.written[1]), [...c.bytes, ...c.added]);
      assert.deepEqual(page.errors, []);
      await page.context().close();
    });
  }

  it("without the picker: a file field opens, a download saves", async () => {
    const page = await site.open({ init: "delete window.showOpenFilePicker; delete window.showSaveFilePicker" });
    const bytes = Buffer.from("print Größe\r\nend.\r\n", "latin1");
    const [chooser] = await Promise.all([page.waitForEvent("filechooser"),
      page.click("button[data-action=open]")]);
    await chooser.setFiles({ name: "alt.txt", mimeType: "text/plain", buffer: bytes });
    await page.waitForFunction(() => document.title === "Quarnel32 - alt.txt");
    assert.equal(await editorText(page), "print Größe\nend.\n");
    const [download] = await Promise.all([page.waitForEvent("download"),
      page.click("button[data-action=save]")]);
    assert.equal(download.suggestedFilename(), "alt.txt");
    const saved = [];
    for await (const chunk of await download.createReadStream()) {
      saved.push(chunk);
    }
    assert.deepEqual(Buffer.concat(saved), bytes);
    await page.context().close();
  });

  it("a character Windows-1252 lacks: the window's message, nothing written", async () => {
    const page = await site.open({ init: [fakePicker.toString(), `fakePicker(${JSON.stringify({ name: "alt.txt", bytes: bytesOf("end.\r\n", "latin1") })})`].join(";") });
    await page.click("button[data-action=open]");
    await page.waitForFunction(() => document.title === "Quarnel32 - alt.txt");
    await setProgram(page, "end.\n; Ωmega\n");
    await page.click("button[data-action=save]");
    const box = page.locator("dialog[open]");
    assert.equal(await box.locator("p").textContent(),
      "Die Datei „alt.txt“ wurde nicht gespeichert: Das Zeichen „Ω“ in Zeile 1, Spalte 2 gibt es in Windows-1252 nicht.");
    assert.deepEqual(await axeViolations(page), []);
    await box.locator("button", { hasText: "OK" }).click();
    assert.deepEqual(await page.evaluate(() => window.written), []);
    await page.context().close();
  });

  it("a file dropped on the page opens", async () => {
    const page = await site.open();
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.items.add(new File([new Uint8Array([0x70, 0x72, 0x69, 0x6e, 0x74, 0x20, 0xe4, 0x0d, 0x0a])], "fallen.txt"));
      document.querySelector(".cm-content").dispatchEvent(
        new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
    });
    await page.waitForFunction(() => document.title === "Quarnel32 - fallen.txt");
    assert.equal(await editorText(page), "print ä\n");
    await page.context().close();
  });
});

describe("characters a Windows-1252 file cannot hold", () => {
  const cases = [
    { name: "a new document", file: null, typed: "lade Ω", text: "lade ",
      notice: "Nicht eingefügt: Das Zeichen „Ω“ (U+03A9) gibt es in Windows-1252 nicht, in dem Programme gespeichert werden." },
    { name: "a new document, its own characters", file: null, typed: "; € ä ß", text: "; € ä ß", notice: "" },
    { name: "a new document, a character beyond U+FFFF", file: null, typed: "; 😀", text: "; ",
      notice: "Nicht eingefügt: Das Zeichen „😀“ (U+1F600) gibt es in Windows-1252 nicht, in dem Programme gespeichert werden." },
    { name: "a UTF-8 file", file: bytesOf("end.\n", "utf8").concat([0xc3, 0xa4]), typed: "Ω", text: "end.\näΩ", notice: "" },
  ];
  for (const c of cases) {
    it(`${c.name}: typing ${JSON.stringify(c.typed)}`, async () => {
      const page = await site.open(c.file ? { init: [fakePicker.toString(), `fakePicker(${JSON.stringify({ name: "u.txt", bytes: c.file })})`].join(";") } : {});
      if (c.file) {
        await page.click("button[data-action=open]");
        await page.waitForFunction(() => document.title === "Quarnel32 - u.txt");
      }
      await page.click(".cm-content");
      await page.keyboard.press("Control+End");
      for (const character of c.typed) {
        await page.keyboard.insertText(character);
      }
      assert.equal(await editorText(page), c.text);
      assert.equal(await page.textContent("#notice"), c.notice);
      await page.context().close();
    });
  }
});

describe("unsaved work", () => {
  const question = /^Ungespeicherte Änderungen von unbenannt \(\d\d\.\d\d\.\d{4} \d\d:\d\d\) wiederherstellen\?$/;

  // The copy is written two seconds after the last change.
  const keepCopy = (page) => page.waitForTimeout(2600);

  it("is offered back after a reload: Ja restores it as changed, Nein deletes it", async () => {
    const page = await site.open();
    await setProgram(page, "print gerettet\nend.\n");
    await keepCopy(page);
    await page.reload();
    const box = page.locator("dialog[open]");
    await box.waitFor();
    assert.match(await box.locator("p").textContent(), question);
    assert.deepEqual(await axeViolations(page), []);
    await box.locator("button", { hasText: "Ja" }).click();
    assert.equal(await editorText(page), "print gerettet\nend.\n");

    // Still unsaved: the next reload asks again; Nein lets it go for good.
    await keepCopy(page);
    await page.reload();
    await box.waitFor();
    await box.locator("button", { hasText: "Nein" }).click();
    assert.equal(await editorText(page), "");
    await page.reload();
    await page.waitForSelector("body[data-ready=true]");
    await page.waitForTimeout(500);
    assert.equal(await box.count(), 0);
    await page.context().close();
  });

  it("a page still open keeps its copy: another tab is not offered it", async () => {
    const page = await site.open();
    await setProgram(page, "print offen\nend.\n");
    await keepCopy(page);
    const second = await page.context().newPage();
    await second.goto(site.url);
    await second.waitForSelector("body[data-ready=true]");
    await second.waitForTimeout(500);
    assert.equal(await second.locator("dialog[open]").count(), 0);
    await page.context().close();
  });

  it("saved work leaves no copy behind", async () => {
    const page = await site.open({ init: [fakePicker.toString(), `fakePicker(${JSON.stringify({ name: "neu.txt", bytes: [] })})`].join(";") });
    await setProgram(page, "end.\n");
    await keepCopy(page);
    await page.click("button[data-action=save]");
    await page.waitForFunction(() => document.title === "Quarnel32 - neu.txt");
    await page.reload();
    await page.waitForSelector("body[data-ready=true]");
    await page.waitForTimeout(500);
    assert.equal(await page.locator("dialog[open]").count(), 0);
    await page.context().close();
  });
});
