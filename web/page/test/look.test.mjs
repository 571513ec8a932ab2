// The page's look: light and dark (the system's or chosen, remembered),
// the presentation mode, the Info box, a tablet's screen, and the
// accessibility check of each of these states.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe } from "node:test";
import assert from "node:assert/strict";
import { axeViolations, pageTest as it, root, setProgram, useSite } from "./support.mjs";

const site = useSite();

const paper = (page) => page.$eval("#editor .cm-editor", (editor) =>
  getComputedStyle(editor.parentElement).backgroundColor);

describe("colours", () => {
  const cases = [
    { system: "light", choice: "system", paper: "rgb(255, 255, 255)" },
    { system: "dark", choice: "system", paper: "rgb(30, 30, 30)" },
    { system: "dark", choice: "light", paper: "rgb(255, 255, 255)" },
    { system: "light", choice: "dark", paper: "rgb(30, 30, 30)" },
    { system: "light", choice: "contrast", paper: "rgb(0, 0, 0)" },
  ];
  for (const { system, choice, paper: expected } of cases) {
    it(`${choice} on a ${system} system, remembered, and without violations`, async () => {
      const page = await site.open();
      await page.emulateMedia({ colorScheme: system });
      await page.selectOption("#colours", choice);
      assert.equal(await paper(page), expected);
      await page.reload();
      await page.waitForSelector("body[data-ready=true]");
      assert.equal(await paper(page), expected);
      assert.deepEqual(await axeViolations(page), []);
      await page.context().close();
    });
  }
});

describe("Hoher Kontrast", () => {
  it("keeps every text readable while a step sequence marks its line and changed values", async () => {
    const page = await site.open();
    await page.selectOption("#colours", "contrast");
    await setProgram(page, "; zwei Zahlen\ndata 7\nstor 3\nend.\n");
    for (const steps of [1, 2]) {
      await page.keyboard.press("F8");
      await page.waitForFunction((n) => document.getElementById("steps").textContent === `Schritte: ${n}`,
                                 steps);
    }
    // The value list's rows lie in a scrolled layer whose background axe
    // cannot tell, so the changed cells' contrast is measured here.
    const ratios = await page.evaluate(() => {
      const luminance = (colour) => {
        const [r, g, b] = colour.match(/\d+/g).slice(0, 3).map((c) => {
          const v = Number(c) / 255;
          return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
      };
      return [...document.querySelectorAll("#values .row.changed span:not(:first-child)")]
        .map((cell) => {
          const style = getComputedStyle(cell);
          const [a, b] = [luminance(style.color), luminance(style.backgroundColor)].sort((x, y) => y - x);
          return (a + 0.05) / (b + 0.05);
        });
    });
    assert.ok(ratios.length > 0);
    assert.ok(ratios.every((ratio) => ratio >= 4.5), `contrast ratios ${ratios}`);
    assert.deepEqual(await axeViolations(page), []);
    await page.context().close();
  });
});

describe("presentation mode and the Info box", () => {
  it("large type with Umschalt+F11, back with Esc; the Info box lists the commands, the licence, the change log and the credits", async () => {
    const page = await site.open();
    await setProgram(page, "data 5\nend.\n");
    await page.keyboard.press("F8");
    const size = () => page.$eval("#console", (element) => parseFloat(getComputedStyle(element).fontSize));
    const designed = await size();
    await page.keyboard.press("Shift+F11");
    assert.ok(await size() >= 2 * designed, `${await size()} against ${designed}`);
    assert.deepEqual(await axeViolations(page), []);
    await page.keyboard.press("Escape");
    assert.equal(await size(), designed);

    await page.click("button[data-action=about]");
    const dialog = page.locator("dialog[open]");
    const panel = dialog.locator("[role=tabpanel]:not([hidden])");
    assert.match(await panel.textContent(), /^lade N --> /m);
    assert.deepEqual(await axeViolations(page), []);
    await dialog.locator("[role=tab]", { hasText: "Lizenz" }).click();
    assert.match(await panel.textContent(), /^Mozilla Public License Version 1\.1/);
    // The window's texts, from the files the window's build takes them from.
    for (const [tab, file, lines, first] of [["ChangeLog", "ChangeLog.txt", 40, "Version 0.3"],
      ["Credits", "Credits.txt", 14, "Ein herzliches Dankeschön an alle, die in irgendeiner Form"]]) {
      await dialog.locator("[role=tab]", { hasText: tab }).click();
      const text = await panel.textContent();
      assert.equal(text, readFileSync(join(root, "ui/resources", file), "utf8").replace(/\n$/, ""));
      assert.deepEqual([text.split("\n").length, text.split("\n")[0]], [lines, first]);
      assert.deepEqual(await axeViolations(page), []);
    }
    await dialog.locator("button", { hasText: "Schließen" }).click();
    assert.equal(await dialog.count(), 0);
    await page.context().close();
  });

  it("the Info box's tabs are chosen with the arrow keys, Home and End", async () => {
    const page = await site.open();
    await page.keyboard.press("F1");
    const dialog = page.locator("dialog.about");
    await dialog.locator("[role=tab]", { hasText: "Mnemonics" }).focus();
    const moves = [
      ["ArrowRight", "Lizenz"], ["End", "Credits"], ["ArrowRight", "Mnemonics"],
      ["ArrowLeft", "Credits"], ["Home", "Mnemonics"],
    ];
    for (const [key, chosen] of moves) {
      await page.keyboard.press(key);
      const state = await dialog.evaluate((box) => {
        const shown = box.querySelector("[role=tabpanel]:not([hidden])");
        return {
          focused: document.activeElement.textContent,
          selected: box.querySelector("[role=tab][aria-selected=true]").textContent,
          shown: document.getElementById(shown.getAttribute("aria-labelledby")).textContent,
          onTabWay: [...box.querySelectorAll("[role=tab]")]
            .filter((tab) => tab.tabIndex === 0).map((tab) => tab.textContent),
        };
      });
      assert.deepEqual(state, { focused: chosen, selected: chosen, shown: chosen, onTabWay: [chosen] },
                       key);
    }
    await page.context().close();
  });

  const screens = [
    { name: "a 1280×800 screen", width: 1280, height: 800 },
    { name: "a tablet held upright", width: 768, height: 1024 },
    { name: "a tablet held across", width: 1024, height: 768 },
  ];
  for (const { name, width, height } of screens) {
    it(`on ${name} every control is on screen and nothing scrolls sideways`, async () => {
      const page = await site.open();
      await page.setViewportSize({ width, height });
      const outside = await page.evaluate(() => {
        const { innerWidth, innerHeight } = window;
        return [...document.querySelectorAll("button, select, .cm-content, #console, #values")]
          .filter((element) => {
            const box = element.getBoundingClientRect();
            return box.right > innerWidth + 1 || box.bottom > innerHeight + 1 || box.width === 0;
          })
          .map((element) => element.textContent || element.id || element.className);
      });
      assert.deepEqual(outside, []);
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
      await page.context().close();
    });
  }

  // The widest values there are, in every number format, on every screen
  // and a phone's: no cell of the value list is cut off or off the screen.
  const smallest = "data -2147483647\nstor 0\ndata 1\nstor 1\nlade 0\nsub- 1\nstor 2\nend.\n";
  for (const { name, width, height } of [...screens, { name: "a phone", width: 390, height: 844 }]) {
    it(`on ${name} the value list shows its widest values whole`, async () => {
      const page = await site.open();
      await page.setViewportSize({ width, height });
      await setProgram(page, smallest);
      await page.keyboard.press("F9");
      await page.waitForFunction(() => document.getElementById("steps").textContent === "Schritte: 7");
      for (const format of ["decimal", "hexadecimal", "both"]) {
        await page.selectOption("#number-format", format);
        const cut = await page.evaluate(() =>
          [...document.querySelectorAll("#values .row span")]
            .filter((cell) => cell.scrollWidth > cell.clientWidth + 1 ||
                              cell.getBoundingClientRect().right > window.innerWidth + 1)
            .map((cell) => cell.textContent));
        assert.deepEqual(cut, [], format);
      }
      await page.context().close();
    });
  }
});
