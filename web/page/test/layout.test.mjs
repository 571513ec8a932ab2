// Code and console side by side or on pages of their own, and Umschalten
// Code/Console (Strg+F12) between them, as the window's two layouts.
import { describe } from "node:test";
import assert from "node:assert/strict";
import { axeViolations, pageTest as it, setProgram, useSite, waitForRunState } from "./support.mjs";

const site = useSite();

// Which of code and console are shown, and which element has the keys.
const seen = (page) => page.evaluate(() => ({
  code: !document.querySelector("#code-area").hidden,
  console: !document.querySelector("#console-area").hidden,
  keys: document.activeElement.closest("#editor") ? "editor"
    : document.activeElement.closest("#console-area") ? "console" : document.activeElement.tagName,
}));

// A run or a syntax test answers after a moment.
async function settled(page, want) {
  for (let tries = 0; tries < 50 && JSON.stringify(await seen(page)) !== JSON.stringify(want); tries++) {
    await page.waitForTimeout(100);
  }
}

describe("layout", () => {
  it("on pages of their own: one at a time, Strg+F12 switches and takes the keys along, a run brings the console, messages the code", async () => {
    const page = await site.open();
    await page.selectOption("#layout", "pages");
    assert.equal(await page.textContent("#show-code"), "Code");
    const { code, console } = await seen(page);
    assert.deepEqual({ code, console }, { code: true, console: false });
    const steps = [
      { press: "Control+F12", want: { code: false, console: true, keys: "console" } },
      { press: "Control+F12", want: { code: true, console: false, keys: "editor" } },
      { press: "F9", want: { code: false, console: true, keys: "console" } }, // a run
      // The syntax test's messages; the keys go along with the page.
      { press: "Control+F9", want: { code: true, console: false, keys: "editor" } },
    ];
    await setProgram(page, "print A\nend.\n");
    for (const { press, want } of steps) {
      await page.keyboard.press(press);
      await settled(page, want);
      assert.deepEqual(await seen(page), want, press);
      assert.deepEqual(await axeViolations(page), [], press);
    }
    // The Tests page takes the console's place, and the keys go along.
    await page.click(".cm-content");
    const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.keyboard.press("Shift+F9")]);
    await chooser.setFiles({ name: "a.test", mimeType: "text/plain", buffer: Buffer.from("[Fall: a]\nAusgabe: A\n") });
    await page.waitForFunction(() => !document.querySelector("#tests").hidden);
    assert.equal(await page.evaluate(() => document.activeElement.id), "tests");
    assert.deepEqual(await page.$$eval("main > .pages button", (buttons) =>
      buttons.map((button) => [button.textContent, button.getAttribute("aria-pressed")])),
    [["Code", "false"], ["Console", "false"], ["Tests", "true"]]);
    assert.equal(await page.isHidden("#code-area"), true);

    // A refused run leaves the console for the code with the messages.
    await page.click("#show-console");
    await setProgram(page, "foo\nend.\n");
    await page.keyboard.press("F9");
    await page.waitForSelector("#messages li");
    await waitForRunState(page, "idle");
    assert.equal((await seen(page)).code, true);

    await page.reload();
    await page.waitForSelector("body[data-ready=true]");
    assert.equal(await page.inputValue("#layout"), "pages");
    assert.equal((await seen(page)).code, true);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  it("side by side: both shown, Strg+F12 moves the keys between editor and console; no Code page to choose", async () => {
    const page = await site.open();
    await page.click(".cm-content");
    for (const keys of ["console", "editor", "console"]) {
      await page.keyboard.press("Control+F12");
      assert.deepEqual(await seen(page), { code: true, console: true, keys });
    }
    assert.equal(await page.locator("#show-code").count(), 0);
    await page.context().close();
  });

  it("on a phone, on pages of their own: nothing scrolls sideways and the code takes the width", async () => {
    const page = await site.open();
    await page.setViewportSize({ width: 390, height: 844 });
    await page.selectOption("#layout", "pages");
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
    const { width } = await page.locator("#editor").boundingBox();
    assert.ok(width > 370, `${width}`);
    await page.context().close();
  });
});
