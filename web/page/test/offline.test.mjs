// The site once loaded opens and works without a connection, from a
// sub-folder of the server as a school would put it, and a new version on
// the server replaces the kept one.
import { cpSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe } from "node:test";
import assert from "node:assert/strict";
import { answer, consoleLines, launchBrowser, openSitePage, pageTest as it, serveSite, siteDir,
  waitForRunState } from "./support.mjs";

const folder = "schule/quarnel32/";
let root;
let site;
let browser;

before(async () => {
  root = mkdtempSync(join(tmpdir(), "quarnel-offline-"));
  cpSync(siteDir, join(root, folder), { recursive: true });
  site = await serveSite(root);
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  site?.close();
});

// Until the offline worker has kept the site and answers for the page.
async function kept(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    while (!navigator.serviceWorker.controller || registration.installing || registration.waiting ||
           registration.active.state !== "activated") {
      await new Promise((done) => setTimeout(done, 20));
    }
    return { scope: registration.scope, caches: await caches.keys() };
  });
}

async function reloadReady(page) {
  await page.reload();
  await page.waitForSelector("body[data-ready=true]");
}

// Types a program key by key, tests its syntax and runs it with a number.
async function work(page) {
  await page.click(".cm-content");
  await page.keyboard.press("Control+a");
  await page.keyboard.type("read 0\nwrit 0\nend.\n");
  await page.click("button[data-action=checkSyntax]");
  await page.locator("#messages li").first().waitFor();
  const messages = await page.locator("#messages li").allTextContents();
  await page.click("button[data-action=clearConsole]");
  await page.click("button[data-action=run]");
  await answer(page, "-42");
  await waitForRunState(page, "idle");
  return { messages, console: await consoleLines(page) };
}

describe("without a connection", () => {
  it("a reload opens the kept site, which types, tests and runs as it did online", async () => {
    site.setOnline(true);
    const page = await openSitePage(browser, site.url + folder);
    const { scope } = await kept(page);
    assert.equal(scope, site.url + folder);
    const online = await work(page);
    assert.ok(online.messages.includes("--- keine Syntax-Fehler gefunden ---"));

    await page.context().setOffline(true);
    site.setOnline(false);
    await reloadReady(page);
    assert.deepEqual(await work(page), online);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  it("a new version on the server shows at the next reload and is the one kept from then on", async () => {
    site.setOnline(true);
    const page = await openSitePage(browser, site.url + folder);
    const first = await kept(page);

    // A new build: another page and a worker with another digest.
    const html = join(root, folder, "index.html");
    const worker = join(root, folder, "sw.js");
    const oldWorker = readFileSync(worker, "utf8");
    const oldHtml = readFileSync(html, "utf8");
    try {
      writeFileSync(html, oldHtml.replace("<h1>Quarnel32</h1>", "<h1>Quarnel32 neu</h1>"));
      writeFileSync(worker, oldWorker.replace(/^const version = "[0-9a-f]+";/, 'const version = "0123456789abcdef";'));
      await reloadReady(page);
      assert.equal(await page.textContent("h1"), "Quarnel32 neu");
      // The browser looks for a new worker at each visit; the test does not wait for that.
      await page.evaluate(async () => (await navigator.serviceWorker.ready).update());
      const second = await kept(page);
      assert.equal(first.caches.length, 1);
      assert.deepEqual(second.caches, ["quarnel32-0123456789abcdef"]);

      await page.context().setOffline(true);
      site.setOnline(false);
      await reloadReady(page);
      assert.equal(await page.textContent("h1"), "Quarnel32 neu");
    } finally {
      writeFileSync(html, oldHtml);
      writeFileSync(worker, oldWorker);
    }
    await page.context().close();
  });
});
