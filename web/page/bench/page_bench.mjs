// The page's figures, all in one run so the ratios compare like with like
// on a machine whose load changes:
//   - the built site's size;
//   - page loaded until the core is ready;
//   - a traced counting loop run and drawn by a fresh page beside
//     quarnel32-cli run (to /dev/null), and run once more in the same page;
//   - how long Anhalten and Abbrechen take to show during an endless traced
//     loop, and the longest main-thread task meanwhile: by the clock (the
//     browser's long tasks) and by the main thread's own CPU time (from a
//     trace), which the other programs of a shared machine do not stretch,
//     and the share of the time the main thread spent working.
//
//   node bench/page_bench.mjs [ITERATIONS]    (in web/page, after npm run build)
// Environment: QUARNEL_BIN_DIR, QUARNEL_SITE_DIR, CHROMIUM.

import { spawnSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { cli, launchBrowser, openSitePage, serveSite, setProgram, siteDir }
  from "../test/support.mjs";

const iterations = Number(process.argv[2] ?? 250000);
const rounds = 5;
// Six lines an iteration, four of them traced: 250,000 give a million trace lines.
const counting = (n) =>
  `data ${n}\nstor 0\ndata 1\nstor 1\n:loop\nlade 0\nsub- 1\nstor 0\ngo.0 :ende\ngoto :loop\n:ende\nend.\n`;
const endless = "data 1\nstor 1\n:loop\nlade 0\nadd+ 1\nstor 0\ngoto :loop\nend.\n";

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function files(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
}

const site = await serveSite();
const browser = await launchBrowser();

const openPage = () => openSitePage(browser, site.url);

// Clicks a button and waits, inside the page, until the run's state shows.
function answered(page, action, state) {
  return page.evaluate(async ([action, state]) => {
    const begin = performance.now();
    document.querySelector(`button[data-action=${action}]`).click();
    while (document.body.dataset.runState !== state) {
      await new Promise((done) => requestAnimationFrame(done));
    }
    return performance.now() - begin;
  }, [action, state]);
}

const all = files(siteDir);
const bytes = all.reduce((sum, file) => sum + statSync(file).size, 0);
const gzipped = all.reduce((sum, file) => sum + gzipSync(readFileSync(file)).length, 0);
console.log(`site: ${all.length} files, ${bytes} bytes, ${gzipped} gzipped`);

const loads = [];
const pageRuns = [];
const secondRuns = [];
const cliRuns = [];
const pauses = [];
const aborts = [];
let longestTask = 0;
let longestTaskCpu = 0;
const mainThreadShares = [];
const file = join(mkdtempSync(join(tmpdir(), "quarnel-bench-")), "zaehlen.txt");
writeFileSync(file, counting(iterations));
for (let round = 0; round < rounds; ++round) {
  const page = await openPage();
  loads.push(page.loadMilliseconds);

  let begin = performance.now();
  spawnSync(cli, ["run", file], { stdio: ["ignore", "ignore", "ignore"] });
  cliRuns.push(performance.now() - begin);

  // Headless chromium often loads its own address bar's popup (a page of
  // its own, in a renderer of its own) for a second or so after a new
  // window opens: on a machine of two cores, part of this first run's time.
  await setProgram(page, counting(iterations));
  pageRuns.push(await answered(page, "run", "idle"));
  // Beside it, the same run once more in the same page.
  secondRuns.push(await answered(page, "run", "idle"));

  await setProgram(page, endless);
  await page.evaluate(() => {
    window.longestTask = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        window.longestTask = Math.max(window.longestTask, entry.duration);
      }
    }).observe({ type: "longtask" });
  });
  await browser.startTracing(page, { categories: ["toplevel"] });
  await answered(page, "run", "running");
  await page.waitForTimeout(500);
  pauses.push(await answered(page, "pause", "stepPaused"));
  await answered(page, "continue", "running");
  await page.waitForTimeout(500);
  aborts.push(await answered(page, "abort", "idle"));
  longestTask = Math.max(longestTask, await page.evaluate(() => window.longestTask));
  const events = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
  const main = events.filter((e) => e.name === "thread_name" && e.args.name === "CrRendererMain")
    .map((e) => `${e.pid}:${e.tid}`);
  let cpu = 0;
  let from = Infinity;
  let to = 0;
  for (const e of events) {
    if (e.name === "ThreadControllerImpl::RunTask" && e.ph === "X" && main.includes(`${e.pid}:${e.tid}`)) {
      longestTaskCpu = Math.max(longestTaskCpu, (e.tdur ?? 0) / 1000);
      cpu += (e.tdur ?? 0) / 1000;
      from = Math.min(from, e.ts);
      to = Math.max(to, e.ts + e.dur);
    }
  }
  mainThreadShares.push(cpu / ((to - from) / 1000));
  await page.context().close();
}
await browser.close();
site.close();

const ms = (value) => `${value.toFixed(1)} ms`;
console.log(`page loaded and ready: median ${ms(median(loads))}`);
console.log(`${iterations} iterations (${iterations * 4} trace lines): page ${ms(median(pageRuns))}, ` +
            `quarnel32-cli ${ms(median(cliRuns))}, ratio ${(median(pageRuns) / median(cliRuns)).toFixed(2)}; ` +
            `the page's second run ${ms(median(secondRuns))}`);
console.log(`Anhalten shown after: median ${ms(median(pauses))}, most ${ms(Math.max(...pauses))}`);
console.log(`Abbrechen shown after: median ${ms(median(aborts))}, most ${ms(Math.max(...aborts))}`);
console.log(`longest main-thread task during the endless loop: ${ms(longestTask)}, ` +
            `by its CPU time ${ms(longestTaskCpu)}; the main thread's CPU time meanwhile: ` +
            `median ${(100 * median(mainThreadShares)).toFixed(0)} % of the time`);
