// What the page's browser tests share: the built site served from a local
// port, and Debian's chromium driven by playwright-core.
import { createServer } from "node:http";
import { readFileSync, statSync } from "node:fs";
import { dirname, extname, join, normalize, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, test } from "node:test";
import { chromium } from "playwright-core";

export const pageDir = resolve(dirname(fileURLToPath(import.meta.url)), "..");
export const root = resolve(pageDir, "../..");
export const siteDir = process.env.QUARNEL_SITE_DIR ?? join(pageDir, "dist");
export const cli = join(process.env.QUARNEL_BIN_DIR ?? join(root, "build/bin"), "quarnel32-cli");

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".css": "text/css",
  ".wasm": "application/wasm",
  ".svg": "image/svg+xml",
};

// A plain static server, as a school's web server would be, of the built
// site or of another folder. `setOnline(false)` cuts every connection, as a
// lost network would.
export function serveSite(folder = siteDir) {
  let online = true;
  const server = createServer((request, response) => {
    if (!online) {
      request.socket.destroy();
      return;
    }
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    let file = join(folder, path);
    if (!file.startsWith(folder)) {
      response.writeHead(403).end();
      return;
    }
    try {
      if (statSync(file).isDirectory()) {
        file = join(file, "index.html");
      }
      const body = readFileSync(file);
      response.writeHead(200, { "content-type": types[extname(file)] ?? "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) => {
    server.listen(0, "127.0.0.1", () => {
      done({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => server.close(),
        setOnline: (value) => {
          online = value;
          if (!online) {
            server.closeAllConnections();
          }
        },
      });
    });
  });
}

// For the tests of one file: the site served and a browser, from its first
// test to its last. Their `site` and `browser` are filled in before then.
export function useSiteAndBrowser() {
  const shared = { site: null, browser: null };
  before(async () => {
    shared.site = await serveSite();
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    shared.site?.close();
  });
  return shared;
}

// Playwright gives each launch a fresh profile of its own (it refuses a
// --user-data-dir) and adds --headless itself.
export async function launchBrowser() {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  return browser;
}

// A page in a context of its own (as axe wants; no state shared between
// pages), loaded until the core is ready: `errors` gathers the page's
// uncaught errors, `loadMilliseconds` tells how long the load took.
export async function openSitePage(browser, url, { init } = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  if (init) {
    await page.addInitScript(init);
  }
  // Playwright takes over the file dialogs once someone listens; listening
  // from the start, a dialog opened right after the load is never missed.
  page.on("filechooser", () => {});
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  const begin = performance.now();
  await page.goto(url);
  await page.waitForSelector("body[data-ready=true]");
  page.loadMilliseconds = performance.now() - begin;
  page.errors = errors;
  return page;
}

// Puts the whole text in at once: typing key by key is slow for long programs.
export async function setProgram(page, text) {
  await page.evaluate((program) => {
    const editor = window.quarnelPage.editor;
    editor.dispatch({ changes: { from: 0, to: editor.state.doc.length, insert: program } });
  }, text);
}

export const consoleLines = (page) => page.evaluate(() => window.quarnelPage.consoleLines());
export const editorText = (page) => page.evaluate(() => window.quarnelPage.editor.state.doc.toString());

export async function waitForRunState(page, state) {
  await page.waitForFunction((wanted) => document.body.dataset.runState === wanted, state);
}

export async function answer(page, typed) {
  const field = page.locator("#console .prompt input");
  await field.waitFor();
  await field.pressSequentially(typed);
  await field.press("Enter");
}

// Which buttons are enabled, of those asked for.
export async function enabledOf(page, ids) {
  return page.evaluate((wanted) => wanted.filter((id) =>
    !document.querySelector(`button[data-action=${id}]`).disabled), ids);
}

// The WCAG 2.1 A/AA rules axe finds broken, each with where.
export async function axeViolations(page) {
  const { AxeBuilder } = await import("@axe-core/playwright");
  const result = await new AxeBuilder({ page })
    .withTags(["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"]).analyze();
  return result.violations.map((violation) =>
    `${violation.id}: ${violation.nodes.map((node) => node.target.join(" ")).join(", ")}`);
}

// A test that waits for the page never hangs the test command.
export function pageTest(name, body) {
  return test(name, { timeout: 30000 }, body);
}

// One browser and one local server for a test file, and a way to open the
// site in a fresh page.
export function useSite() {
  const shared = useSiteAndBrowser();
  return {
    open: (options) => openSitePage(shared.browser, shared.site.url, options),
    get url() { return shared.site.url; },
  };
}
