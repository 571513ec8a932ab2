// What a screen reader is told: the page's live regions change only for
// news (a step's line, a pause, a prompt, a run's end), never because the
// console redraws the rows it shows, while a run writes or while it is
// scrolled.
import { describe } from "node:test";
import assert from "node:assert/strict";
import { pageTest as it, setProgram, useSite, waitForRunState } from "./support.mjs";

const site = useSite();

// Records the text each change of a live region brings (a region is live by
// its aria-live, else by its role), as a screen reader would hear it.
function listen(page) {
  return page.evaluate(() => {
    window.heard = [];
    const liveRoles = new Set(["log", "status", "alert"]);
    const liveRegion = (node) => {
      for (let element = node.nodeType === 1 ? node : node.parentElement; element;
        element = element.parentElement) {
        const live = element.getAttribute("aria-live");
        if (live !== null) {
          return live === "off" ? null : element;
        }
        if (liveRoles.has(element.getAttribute("role"))) {
          return element;
        }
      }
      return null;
    };
    new MutationObserver((records) => {
      for (const record of records) {
        const region = liveRegion(record.target);
        if (!region) {
          continue;
        }
        const added = record.type === "characterData" ? [record.target] : [...record.addedNodes];
        const text = added.map((node) => node.textContent).join("").trim();
        if (text !== "") {
          window.heard.push(text);
        }
      }
    }).observe(document.body, { subtree: true, childList: true, characterData: true });
  });
}

const heard = (page) => page.evaluate(() => window.heard.splice(0));

// Four trace lines an iteration.
const counting = (n) =>
  `data ${n}\nstor 0\ndata 1\nstor 1\n:loop\nlade 0\nsub- 1\nstor 0\ngo.0 :ende\ngoto :loop\n:ende\nend.\n`;

describe("announcements", () => {
  it("a run at full speed says its end only; scrolling the console says nothing", async () => {
    const page = await site.open();
    await setProgram(page, counting(20000));
    await listen(page);
    await page.click("button[data-action=run]");
    await waitForRunState(page, "idle");
    assert.deepEqual(await heard(page), ["--- Programmende ---"]);
    for (const where of [0, 0.5, 0.2, 1]) {
      await page.evaluate(async (where) => {
        const host = document.getElementById("console");
        host.scrollTop = where * (host.scrollHeight - host.clientHeight);
        for (let i = 0; i < 3; ++i) {
          await new Promise((done) => requestAnimationFrame(done));
        }
      }, where);
    }
    assert.deepEqual(await heard(page), []);
    await page.context().close();
  });

  it("a step says its line and where it paused; a prompt says what it asks", async () => {
    const page = await site.open();
    await setProgram(page, "data 5\nread 1\nend.\n");
    await listen(page);
    await page.keyboard.press("F8");
    await waitForRunState(page, "stepPaused");
    assert.deepEqual(await heard(page), ["0: data 5\t<AC> = 5", "Angehalten vor Zeile 1"]);
    await page.keyboard.press("F8");
    await page.locator("#console .prompt input").waitFor();
    assert.deepEqual(await heard(page), ["Bitte geben Sie eine Zahl ein:"]);
    await page.context().close();
  });

  it("a run at a tempo says each command's line", async () => {
    const page = await site.open();
    await page.selectOption("#tempo", "25");
    await setProgram(page, "data 1\ndata 2\ndata 3\nend.\n");
    await listen(page);
    await page.click("button[data-action=run]");
    await waitForRunState(page, "idle");
    assert.deepEqual(await heard(page),
      ["0: data 1\t<AC> = 1", "1: data 2\t<AC> = 2", "2: data 3\t<AC> = 3", "--- Programmende ---"]);
    await page.context().close();
  });
});
