// "Zuletzt geöffnet" in the page: the files opened last, kept as the
// browser's file handles and opened again with its permission; files in
// the browser's private file system stand in for the user's files.
import { describe } from "node:test";
import assert from "node:assert/strict";
import { axeViolations, editorText, pageTest as it, useSite } from "./support.mjs";

const site = useSite();

// The picker hands out the private file system's file named in
// window.nextPick; permission questions are answered by
// window.permissionAnswer (when set) and counted.
function realFiles() {
  window.showOpenFilePicker = async () =>
    [await (await navigator.storage.getDirectory()).getFileHandle(window.nextPick)];
  window.permissionQuestions = 0;
  const query = FileSystemHandle.prototype.queryPermission;
  FileSystemHandle.prototype.queryPermission = function (options) {
    return window.permissionAnswer ? Promise.resolve("prompt") : query.call(this, options);
  };
  FileSystemHandle.prototype.requestPermission = async function () {
    window.permissionQuestions += 1;
    return window.permissionAnswer;
  };
}

async function writeFiles(page, files) {
  await page.evaluate(async (all) => {
    const folder = await navigator.storage.getDirectory();
    for (const [name, text] of Object.entries(all)) {
      const writable = await (await folder.getFileHandle(name, { create: true })).createWritable();
      await writable.write(text);
      await writable.close();
    }
  }, files);
}

async function openByPicker(page, name) {
  await page.evaluate((picked) => { window.nextPick = picked; }, name);
  await page.click("button[data-action=open]");
  await page.waitForFunction((title) => document.title === title, `Quarnel32 - ${name}`);
}

// The menu's entries, the menu opened and closed again by Escape.
async function entries(page) {
  await page.waitForFunction(() => !document.querySelector("#recent-files").disabled);
  await page.click("#recent-files");
  await page.locator("[role=menu]").waitFor();
  const shown = await page.locator("[role=menu] [role=menuitem]").allTextContents();
  await page.keyboard.press("Escape");
  return shown;
}

describe("Zuletzt geöffnet", () => {
  it("lists the files opened, newest first and each once, for the next visit too; an entry opens its file", async () => {
    const page = await site.open({ init: `(${realFiles})()` });
    assert.equal(await page.isDisabled("#recent-files"), true); // nothing opened yet
    await writeFiles(page, { "a.txt": "lade 1\nend.\n", "b.txt": "lade 2\nend.\n" });
    for (const name of ["a.txt", "b.txt", "a.txt"]) {
      await openByPicker(page, name);
    }
    assert.deepEqual(await entries(page), ["1 a.txt", "2 b.txt"]);

    await page.reload();
    await page.waitForSelector("body[data-ready=true]");
    await page.evaluate(() => { window.permissionAnswer = "granted"; });
    await page.click("#recent-files");
    await page.locator("[role=menu]").waitFor();
    assert.deepEqual(await axeViolations(page), []);
    await page.keyboard.press("2"); // the digit, as in the window's menu
    await page.waitForFunction(() => document.title === "Quarnel32 - b.txt");
    assert.equal(await editorText(page), "lade 2\nend.\n");
    assert.equal(await page.evaluate(() => window.permissionQuestions), 1);
    assert.deepEqual(await entries(page), ["1 b.txt", "2 a.txt"]);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  it("keeps the last eight", async () => {
    const page = await site.open({ init: `(${realFiles})()` });
    const names = Array.from({ length: 9 }, (_, i) => `p${i}.txt`);
    await writeFiles(page, Object.fromEntries(names.map((name) => [name, "end.\n"])));
    for (const name of names) {
      await openByPicker(page, name);
    }
    assert.deepEqual(await entries(page), names.slice(1).reverse().map((name, i) => `${i + 1} ${name}`));
    await page.context().close();
  });

  const refusals = [
    { name: "access refused: nothing opens, the entry stays", permission: "denied", remove: false,
      message: null, left: ["1 weg.txt"] },
    { name: "a file that is gone: the window's message, and the entry goes", permission: null, remove: true,
      message: "Die Datei „weg.txt“ gibt es nicht mehr. Sie wird aus der Liste der zuletzt geöffneten Dateien entfernt.",
      left: [] },
  ];
  for (const c of refusals) {
    it(c.name, async () => {
      const page = await site.open({ init: `(${realFiles})()` });
      await writeFiles(page, { "weg.txt": "end.\n" });
      await openByPicker(page, "weg.txt");
      await page.click("button[data-action=new]");
      await page.waitForFunction(() => document.title === "Quarnel32 - unbenannt");
      await page.evaluate(async ({ permission, remove }) => {
        window.permissionAnswer = permission;
        if (remove) {
          await (await navigator.storage.getDirectory()).removeEntry("weg.txt");
        }
      }, c);
      await page.click("#recent-files");
      await page.click("[role=menuitem]");
      if (c.message) {
        assert.equal(await page.locator("dialog[open] p").textContent(), c.message);
        await page.click("dialog[open] button");
        await page.waitForFunction(() => document.querySelector("#recent-files").disabled);
      } else {
        await page.waitForFunction(() => window.permissionQuestions === 1);
        assert.deepEqual(await entries(page), c.left);
      }
      assert.equal(await page.title(), "Quarnel32 - unbenannt");
      await page.context().close();
    });
  }

  it("is not there where the browser cannot open a file again", async () => {
    const page = await site.open({ init: "delete window.showOpenFilePicker; delete window.showSaveFilePicker" });
    assert.equal(await page.locator("#recent-files").count(), 0);
    await page.context().close();
  });
});
