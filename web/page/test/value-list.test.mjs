// The value list over a stack of 1,048,576 cells: wherever it is scrolled
// to, the rows drawn are those cells in order, and an update writes only
// the rows whose text or mark changed.
import { describe } from "node:test";
import assert from "node:assert/strict";
import { pageTest as it, setProgram, useSite } from "./support.mjs";

const site = useSite();
const cells = 1048576;
const fixedRows = 6;

async function openWithLargeStack() {
  const page = await site.open();
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.click("#load-syntax")]);
  await chooser.setFiles({ name: "gross.ini", mimeType: "text/plain",
                           buffer: Buffer.from(`[GeneralSettings]\r\nStackSize=${cells}\r\n`) });
  await page.waitForFunction(() => document.querySelector("#syntax-note").textContent === "Befehlssatz: gross.ini");
  return page;
}

async function step(page, steps) {
  await page.keyboard.press("F8");
  await page.waitForFunction((n) => document.querySelector("#steps").textContent === `Schritte: ${n}`, steps);
}

// Scrolls the rows to `where` (a share of their height), waits until the
// cells there have come, and gives the rows drawn.
function rowsAt(page, where, cell) {
  return page.evaluate(async ([where, cell]) => {
    const body = document.querySelector("#values .value-rows");
    body.scrollTop = where * (body.scrollHeight - body.clientHeight);
    const wanted = String(cell);
    const shown = () => [...body.querySelectorAll("[role=row]")].find((row) =>
      row.firstChild.textContent === wanted && row.children[1].textContent !== "");
    while (!shown()) {
      await new Promise((done) => requestAnimationFrame(done));
    }
    const view = body.getBoundingClientRect();
    return {
      height: body.clientHeight,
      rows: [...body.querySelectorAll("[role=row]")].map((row) => ({
        index: Number(row.getAttribute("aria-rowindex")),
        texts: [...row.children].map((child) => child.textContent),
        changed: row.classList.contains("changed"),
        // Where the row is, in the view.
        y: row.getBoundingClientRect().top - view.top,
      })),
    };
  }, [where, cell]);
}

describe("the value list", () => {
  // The program writes 7 to the last cell and 5 to the one in the middle.
  const program = `data 7\nstor ${cells - 1}\ndata 5\nstor ${cells / 2}\nend.\n`;
  const places = [
    { name: "at the top", where: 0, cell: 0, value: "0" },
    { name: "in the middle", where: (fixedRows + cells / 2) / (fixedRows + cells), cell: cells / 2, value: "5" },
    { name: "at the end", where: 1, cell: cells - 1, value: "7" },
    // Rows of large type: more than a browser can place one below the other.
    { name: "at the end, in large type", where: 1, cell: cells - 1, value: "7", large: true },
  ];
  for (const { name, where, cell, value, large } of places) {
    it(`shows the cells in order ${name}`, async () => {
      const page = await openWithLargeStack();
      if (large) {
        await page.keyboard.press("Shift+F11");
      }
      await setProgram(page, program);
      for (let i = 1; i <= 4; ++i) {
        await step(page, i);
      }
      const { height, rows } = await rowsAt(page, where, cell);
      assert.ok(rows.length < 100, `${rows.length} row elements, only those near the view`);
      const rowHeight = rows[1].y - rows[0].y;
      rows.forEach((row, i) => {
        assert.equal(row.index, rows[0].index + i, "rows in order, numbered as the table's rows");
        assert.ok(Math.abs(row.y - rows[0].y - i * rowHeight) < 0.5, "each below the one before");
        if (row.index - 2 >= fixedRows) {
          assert.equal(row.texts[0], String(row.index - 2 - fixedRows));
        }
      });
      const shown = rows.find((row) => row.texts[0] === String(cell));
      assert.ok(shown.y >= 0 && shown.y + rowHeight <= height, `cell ${cell} in view`);
      assert.equal(shown.texts[1], value);
      // The last step wrote the middle cell.
      assert.equal(shown.changed, cell === cells / 2);
      await page.context().close();
    });
  }

  it("a step writes only the rows whose value or mark changes", async () => {
    const page = await site.open();
    await page.selectOption("#number-format", "both");
    await setProgram(page, "data 5\nstor 3\nstor 3\nend.\n");
    await step(page, 1);
    const touched = async (steps) => {
      await page.evaluate(() => {
        window.touchedRows = new Set();
        window.rowObserver = new MutationObserver((records) => {
          for (const record of records) {
            const row = (record.target.nodeType === 1 ? record.target : record.target.parentElement)
              .closest("[role=row]");
            window.touchedRows.add(row ? row.firstChild.textContent : "(list)");
          }
        });
        window.rowObserver.observe(document.getElementById("values"),
          { subtree: true, childList: true, attributes: true, characterData: true });
      });
      await step(page, steps);
      return page.evaluate(() => {
        window.rowObserver.disconnect();
        return [...window.touchedRows].sort();
      });
    };
    // Cell 3 gets 5 and its mark, the accumulator loses its mark, the pointer moves.
    assert.deepEqual(await touched(2), ["3", "Akkumulator (EAX)", "InstructionPointer (EIP)"]);
    // The same value again: the pointer moves and nothing else is written.
    assert.deepEqual(await touched(3), ["InstructionPointer (EIP)"]);
    await page.context().close();
  });
});
