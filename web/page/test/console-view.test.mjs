// The console draws only the rows on screen: wherever it is scrolled to,
// the rows drawn are the console's own lines at that place, also in a
// console fed by several runs and in one cut to its newest lines.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { openSitePage, setProgram, useSiteAndBrowser } from "./support.mjs";

const shared = useSiteAndBrowser();

// Four trace lines an iteration.
const counting = (n) =>
  `data ${n}\nstor 0\ndata 1\nstor 1\n:loop\nlade 0\nsub- 1\nstor 0\ngo.0 :ende\ngoto :loop\n:ende\nend.\n`;

// Scrolls the console to `where` (a share of its height, 1 for the end),
// waits until it has drawn, and gives the rows drawn with the line number
// of the first and the line at the top of the view.
function drawnAt(page, where) {
  return page.evaluate(async (where) => {
    const host = document.getElementById("console");
    const rows = host.querySelector(".rows");
    host.scrollTop = where * (host.scrollHeight - host.clientHeight);
    for (let i = 0; i < 3; ++i) {
      await new Promise((done) => requestAnimationFrame(done));
    }
    const height = parseFloat(rows.style.lineHeight);
    return {
      first: Math.round(parseFloat(rows.style.top) / height),
      top: Math.floor(host.scrollTop / height),
      shown: Math.floor(host.clientHeight / height),
      rows: rows.textContent.split("\n"),
      all: window.quarnelPage.consoleLines(),
    };
  }, where);
}

describe("the console's rows on screen", () => {
  const cases = [
    { name: "one run, at the end", runs: 1, iterations: 3000, where: 1 },
    { name: "one run, at the top", runs: 1, iterations: 3000, where: 0 },
    { name: "one run, in the middle", runs: 1, iterations: 3000, where: 0.5 },
    { name: "cut to the newest lines, at the top", runs: 1, iterations: 30000, where: 0 },
    { name: "cut to the newest lines, near the end", runs: 1, iterations: 30000, where: 0.995 },
    // Where the first run's lines end and the second's begin.
    { name: "three runs, across two of them", runs: 3, iterations: 3000, where: 1 / 3 },
    { name: "three runs, at the end", runs: 3, iterations: 3000, where: 1 },
  ];
  for (const c of cases) {
    test(c.name, { timeout: 60000 }, async () => {
      const page = await openSitePage(shared.browser, shared.site.url);
      await setProgram(page, counting(c.iterations));
      for (let run = 0; run < c.runs; ++run) {
        await page.click("button[data-action=run]");
        await page.waitForFunction(() => document.body.dataset.runState === "idle");
      }
      const { first, top, shown, rows, all } = await drawnAt(page, c.where);
      assert.ok(all.length > 100, "the run wrote lines");
      assert.ok(first <= top && top + shown <= first + rows.length,
                `the view's lines ${top}..${top + shown} lie in the rows drawn ${first}..${first + rows.length}`);
      assert.deepEqual(rows, all.slice(first, first + rows.length));
      if (c.where === 1) {
        assert.equal(first + rows.length, all.length, "the last line is drawn");
      }
      await page.context().close();
    });
  }
});

test("a selection of the whole page copies every console line, not only those drawn", { timeout: 60000 }, async () => {
  const page = await openSitePage(shared.browser, shared.site.url);
  await setProgram(page, counting(3000));
  await page.click("button[data-action=run]");
  await page.waitForFunction(() => document.body.dataset.runState === "idle");
  const { copied, all } = await page.evaluate(() => {
    document.getSelection().selectAllChildren(document.body);
    const data = new DataTransfer();
    document.body.dispatchEvent(new ClipboardEvent("copy", { clipboardData: data, bubbles: true }));
    return { copied: data.getData("text/plain"), all: window.quarnelPage.consoleLines() };
  });
  assert.ok(all.length > 12000);
  assert.ok(copied.includes(all.join("\n")), "every line, in order");
  await page.context().close();
});
