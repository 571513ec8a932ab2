// The web core's benchmarks, all in one run so the ratios compare like with
// like on a machine whose load changes:
//   - a traced counting loop through quarnel32-cli run (to /dev/null), through
//     the WebAssembly core in Node and in headless Chromium (Debian's package,
//     driven by playwright-core), each taking the console after every slice:
//     all of it as bytes (what leaves the core), the newest 100,000 lines as
//     bytes (what the page's worker hands on: its console keeps no more), or
//     all of it decoded to text;
//   - how long runFor(8) and taking the console as the worker does take to
//     come back during an endless traced loop (by the clock of the thread
//     that runs them; CPU time of the Node process, helper threads
//     included, or of the page's main thread);
//   - the size of the module (.wasm and its JavaScript glue).
//
//   node web/bench/core_bench.mjs [ITERATIONS]      (after scripts/quarnel.sh test)
// Environment: QUARNEL_BIN_DIR, QUARNEL_WASM_DIR, CHROMIUM (default /usr/bin/chromium);
// QUARNEL_BASELINE_WASM_DIR and QUARNEL_BASELINE_CORE_JS (an older module and
// its wrapper's quarnel-core.js) add the older core's rows, measured in the
// same run. A wrapper without takeConsoleBytes takes text, as its page did.

import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { cpus, loadavg, tmpdir } from "node:os";
import { extname, join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const wasmDir = process.env.QUARNEL_WASM_DIR ?? join(root, "build-wasm");
const cli = join(process.env.QUARNEL_BIN_DIR ?? join(root, "build/bin"), "quarnel32-cli");
const chromium = process.env.CHROMIUM ?? "/usr/bin/chromium";
const iterations = Number(process.argv[2] ?? 1000000);
const baseline = process.env.QUARNEL_BASELINE_WASM_DIR
  ? { wasmDir: process.env.QUARNEL_BASELINE_WASM_DIR, wrapper: process.env.QUARNEL_BASELINE_CORE_JS }
  : null;
const rounds = 5;

// Per iteration: the label line, lade, sub-, stor, go.0 (not taken) and
// goto: six lines, four of them traced. The same loop as bench/run_speed_bench.
const LINES_PER_ITERATION = 6;
const program = (n) =>
  `data ${n}\nstor 0\ndata 1\nstor 1\n:loop\nlade 0\nsub- 1\nstor 0\ngo.0 :ende\ngoto :loop\n:ende\nend.\n`;
const endless = "data 1\nstor 1\n:loop\nlade 0\nadd+ 1\nstor 0\ngoto :loop\nend.\n";

// Runs in Node and, as its source text, in the page: the whole loop in
// slices of a million lines, the console taken after each.
// With `newest`, only that many of each slice's newest lines are taken, as
// a console that keeps the newest 100,000 lines needs them.
async function coreRun(core, text, history, newest = 0, asText = false) {
  core.keepHistory(history);
  core.setProgram(text);
  let state = core.start();
  let bytes = 0;
  while (state.status === "running") {
    state = core.runSlice(1000000);
    if (asText || !core.takeConsoleBytes) {
      bytes += newest > 0 ? core.takeConsoleNewest(newest).text.length : core.takeConsoleText().length;
    } else {
      bytes += core.takeConsoleBytes(newest > 0 ? newest : undefined).bytes.length;
    }
  }
  return { bytes, status: state.status };
}

// One slice as the page's worker makes it during an endless traced loop:
// runFor(8) leaving time for the take that follows, then the newest 100,000
// console lines taken. It times itself, so the page's slices are not charged
// with the round trip that drives them from here.
function slice(core) {
  const begin = performance.now();
  core.runFor(8, true);
  if (core.takeConsoleBytes) {
    core.takeConsoleBytes(100000);
  } else {
    core.takeConsoleNewest(100000);
  }
  return performance.now() - begin;
}

function startEndless(core, text) {
  core.keepHistory(true);
  core.setProgram(text);
  core.start();
}

// CPU time counts: the machine may be shared, and a process that waits for
// a core would look slow by the clock. The clock is reported beside it.
function cliRun(file) {
  const begin = performance.now();
  const result = spawnSync("bash", ["-c", 'TIMEFORMAT="%U %S"; { time "$0" run "$1" >/dev/null 2>&1; } 2>&1', cli, file]);
  const wall = performance.now() - begin;
  const [user, system] = result.stdout.toString().trim().split(" ").map(Number);
  if (result.status !== 0 || Number.isNaN(user)) throw new Error(`quarnel32-cli run failed: ${result.stderr}`);
  return { cpu: (user + system) * 1000, wall };
}

async function nodeTimed(call) {
  const cpu = process.cpuUsage();
  const begin = performance.now();
  await call();
  const used = process.cpuUsage(cpu);
  return { cpu: (used.user + used.system) / 1000, wall: performance.now() - begin };
}

// The page's main thread: its CPU time from the DevTools protocol.
async function pageTimed(cdp, call) {
  const threadTime = async () =>
    (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "ThreadTime").value;
  const cpu = await threadTime();
  const begin = performance.now();
  await call();
  const wall = performance.now() - begin;
  return { cpu: (await threadTime() - cpu) * 1000, wall };
}

// The module and the wrapper for the page, from a server on the loopback.
function serve() {
  const files = {
    "/quarnel32-core.mjs": join(wasmDir, "quarnel32-core.mjs"),
    "/quarnel32-core.wasm": join(wasmDir, "quarnel32-core.wasm"),
    "/quarnel-core.js": join(root, "web/core/dist/quarnel-core.js"),
  };
  if (baseline) {
    files["/base/quarnel32-core.mjs"] = join(baseline.wasmDir, "quarnel32-core.mjs");
    files["/base/quarnel32-core.wasm"] = join(baseline.wasmDir, "quarnel32-core.wasm");
    files["/base/quarnel-core.js"] = baseline.wrapper;
  }
  const types = { ".mjs": "text/javascript", ".js": "text/javascript", ".wasm": "application/wasm" };
  const server = createServer((request, response) => {
    const file = files[request.url];
    if (request.url === "/") {
      response.writeHead(200, { "content-type": "text/html" }).end("<!doctype html><title>bench</title>");
    } else if (file) {
      response.writeHead(200, { "content-type": types[extname(file)] }).end(readFileSync(file));
    } else {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) => server.listen(0, "127.0.0.1", () => done(server)));
}

const median = (values) => values.slice().sort((a, b) => a - b)[values.length >> 1];

async function main() {
  const dir = mkdtempSync(join(tmpdir(), "quarnel-bench-"));
  const file = join(dir, "loop.txt");
  const text = program(iterations);
  writeFileSync(file, text);
  const lines = iterations * LINES_PER_ITERATION;

  const load = async (dir, wrapper) => {
    const { default: factory } = await import(join(dir, "quarnel32-core.mjs"));
    const { QuarnelCore } = await import(wrapper);
    return QuarnelCore.create(factory, { wasmBinary: readFileSync(join(dir, "quarnel32-core.wasm")) });
  };
  const core = await load(wasmDir, join(root, "web/core/dist/quarnel-core.js"));
  const baseCore = baseline && await load(baseline.wasmDir, baseline.wrapper);

  const { chromium: browserType } = await import("playwright-core");
  const server = await serve();
  const browser = await browserType.launch({ executablePath: chromium, headless: true });
  const page = await browser.newPage();
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable", { timeDomain: "threadTicks" });
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.evaluate(`(async () => {
    const { default: factory } = await import("/quarnel32-core.mjs");
    const { QuarnelCore } = await import("/quarnel-core.js");
    window.core = await QuarnelCore.create(factory);
    if (${baseline !== null}) {
      const { default: baseFactory } = await import("/base/quarnel32-core.mjs");
      const { QuarnelCore: BaseCore } = await import("/base/quarnel-core.js");
      window.baseCore = await BaseCore.create(baseFactory,
        { locateFile: () => "/base/quarnel32-core.wasm" });
    }
    window.coreRun = ${coreRun.toString()};
    window.slice = ${slice.toString()};
    window.startEndless = ${startEndless.toString()};
  })()`);

  // Each row: a name, and the run in Node or in the page with its arguments
  // (history, newest lines, as text).
  const rows = [
    ["WebAssembly in Node, history, all bytes", "node", "core", [true, 0, false]],
    ["WebAssembly in Node, no history, all bytes", "node", "core", [false, 0, false]],
    ["WebAssembly in Chromium, history, all bytes", "page", "core", [true, 0, false]],
    ["WebAssembly in Chromium, no history, all bytes", "page", "core", [false, 0, false]],
    ["Chromium, history, newest 100,000 as bytes", "page", "core", [true, 100000, false]],
    ["Chromium, history, all as text", "page", "core", [true, 0, true]],
  ];
  if (baseline) {
    rows.push(["older core in Node, history, all", "node", "baseCore", [true, 0, false]],
              ["older core in Chromium, history, all", "page", "baseCore", [true, 0, false]],
              ["older core in Chromium, history, newest", "page", "baseCore", [true, 100000, false]]);
  }
  const cores = { core, baseCore };
  const times = { cli: [] };
  for (let round = 0; round < rounds; round++) {
    times.cli.push(cliRun(file));
    for (const [name, where, which, args] of rows) {
      (times[name] ??= []).push(where === "node"
        ? await nodeTimed(() => coreRun(cores[which], text, ...args))
        : await pageTimed(cdp, () => page.evaluate(([w, t, a]) => window.coreRun(window[w], t, ...a),
                                                   [which, text, args])));
    }
  }

  // 300 slices each, after 30 that learn the speed.
  const sliceRows = [["Node", "node", "core"], ["Chromium", "page", "core"]];
  if (baseline) {
    sliceRows.push(["older in Node", "node", "baseCore"], ["older in Chromium", "page", "baseCore"]);
  }
  const slices = {};
  for (const [name, where, which] of sliceRows) {
    slices[name] = [];
    if (where === "node") {
      startEndless(cores[which], endless);
    } else {
      await page.evaluate(([w, t]) => window.startEndless(window[w], t), [which, endless]);
    }
  }
  for (let i = 0; i < 330; i++) {
    for (const [name, where, which] of sliceRows) {
      let clock = 0;
      const taken = where === "node"
        ? await nodeTimed(() => { clock = slice(cores[which]); })
        : await pageTimed(cdp, async () => { clock = await page.evaluate((w) => window.slice(window[w]), which); });
      taken.wall = clock;
      if (i >= 30) {
        slices[name].push(taken);
      }
    }
  }
  await browser.close();
  server.close();

  const cli = { cpu: median(times.cli.map((t) => t.cpu)), wall: median(times.cli.map((t) => t.wall)) };
  console.log(`Traced counting loop, ${lines.toLocaleString("en")} lines, median of ${rounds} rounds (load ${loadavg()[0].toFixed(1)})` +
              " (CPU time; the clock in brackets):");
  const row = (name, runs) => {
    const cpu = median(runs.map((t) => t.cpu));
    const wall = median(runs.map((t) => t.wall));
    console.log(`  ${name.padEnd(41)} ${cpu.toFixed(0).padStart(5)} ms ${(lines / cpu / 1000).toFixed(1).padStart(5)} M lines/s` +
                `  ratio ${(cli.cpu / cpu).toFixed(2)}   (${wall.toFixed(0)} ms, ratio ${(cli.wall / wall).toFixed(2)})`);
  };
  row("quarnel32-cli run > /dev/null", times.cli);
  for (const [name] of rows) {
    row(name, times[name]);
  }
  const sliceRow = (name, runs) => {
    const figures = (key) => {
      const sorted = runs.map((t) => t[key]).sort((a, b) => a - b);
      const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * q))].toFixed(1);
      return `median ${at(0.5)}, 99th percentile ${at(0.99)}, longest ${at(1)} ms`;
    };
    console.log(`  ${name.padEnd(17)} CPU ${figures("cpu")}; clock ${figures("wall")}`);
  };
  console.log(`runFor(8) and the newest 100,000 console lines taken, endless traced loop, 300 slices (load ${loadavg()[0].toFixed(1)} on ${cpus().length} cores):`);
  for (const [name] of sliceRows) {
    sliceRow(name, slices[name]);
  }
  const wasm = readFileSync(join(wasmDir, "quarnel32-core.wasm"));
  const glue = readFileSync(join(wasmDir, "quarnel32-core.mjs"));
  const wrapper = readFileSync(join(root, "web/core/dist/quarnel-core.js"));
  const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
  console.log(`Size: .wasm ${kb(wasm.length)} + glue ${kb(glue.length)} = ${kb(wasm.length + glue.length)}` +
              ` (gzip ${kb(gzipSync(wasm).length + gzipSync(glue).length)}); wrapper ${kb(wrapper.length)}`);
}

await main();
