// The web core's benchmarks, all in one run so the ratios compare like with
// like on a machine whose load changes:
//   - a traced counting loop through quarnel32-cli run (to /dev/null), through
//     the WebAssembly core in Node and in headless Chromium (Debian's package,
//     driven by playwright-core), each taking the console text after every
//     slice as a page must;
//   - how long runFor(8) takes to come back during an endless traced loop;
//   - the size of the module (.wasm and its JavaScript glue).
//
//   node web/bench/core_bench.mjs [ITERATIONS]      (after scripts/quarnel.sh test)
// Environment: QUARNEL_BIN_DIR, QUARNEL_WASM_DIR, CHROMIUM (default /usr/bin/chromium).

import { spawnSync } from "node:child_process";
import { openSync, readFileSync, statSync, writeFileSync, mkdtempSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const wasmDir = process.env.QUARNEL_WASM_DIR ?? join(root, "build-wasm");
const cli = join(process.env.QUARNEL_BIN_DIR ?? join(root, "build/bin"), "quarnel32-cli");
const chromium = process.env.CHROMIUM ?? "/usr/bin/chromium";
const iterations = Number(process.argv[2] ?? 1000000);
const rounds = 5;

// Per iteration: the label line, lade, sub-, stor, go.0 (not taken) and
// goto: six lines, four of them traced. The same loop as bench/run_speed_bench.
const LINES_PER_ITERATION = 6;
const program = (n) =>
  `data ${n}\nstor 0\ndata 1\nstor 1\n:loop\nlade 0\nsub- 1\nstor 0\ngo.0 :ende\ngoto :loop\n:ende\nend.\n`;
const endless = "data 1\nstor 1\n:loop\nlade 0\nadd+ 1\nstor 0\ngoto :loop\nend.\n";

// Runs in Node and, as its source text, in the page: the whole loop in
// slices of a million lines, the console text taken after each.
async function coreRun(core, text, history) {
  core.keepHistory(history);
  core.setProgram(text);
  const begin = performance.now();
  let state = core.start();
  let bytes = 0;
  while (state.status === "running") {
    state = core.runSlice(1000000);
    bytes += core.takeConsoleText().length;
  }
  return { ms: performance.now() - begin, bytes, status: state.status };
}

// runFor(8) during an endless traced loop, with the console text taken after
// each slice: the longest and the 99th percentile of 300 slices.
async function sliceTimes(core, text) {
  core.keepHistory(true);
  core.setProgram(text);
  core.start();
  const times = [];
  for (let i = 0; i < 330; i++) {
    const begin = performance.now();
    core.runFor(8);
    core.takeConsoleText();
    times.push(performance.now() - begin);
  }
  core.abort();
  const sorted = times.slice(30).sort((a, b) => a - b); // the first ones learn the speed
  return { max: sorted[sorted.length - 1], p99: sorted[Math.floor(sorted.length * 0.99)],
           median: sorted[sorted.length >> 1] };
}

function cliRun(file) {
  const out = openSync("/dev/null", "w");
  const begin = performance.now();
  const result = spawnSync(cli, ["run", file], { stdio: ["ignore", out, "ignore"] });
  const ms = performance.now() - begin;
  if (result.status !== 0) throw new Error(`quarnel32-cli run failed: ${result.status}`);
  return ms;
}

// The module and the wrapper for the page, from a server on the loopback.
function serve() {
  const files = {
    "/quarnel32-core.mjs": join(wasmDir, "quarnel32-core.mjs"),
    "/quarnel32-core.wasm": join(wasmDir, "quarnel32-core.wasm"),
    "/quarnel-core.js": join(root, "web/core/dist/quarnel-core.js"),
  };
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

  const { default: createQuarnelCore } = await import(join(wasmDir, "quarnel32-core.mjs"));
  const { QuarnelCore } = await import(join(root, "web/core/dist/quarnel-core.js"));
  const core = await QuarnelCore.create(createQuarnelCore, {
    wasmBinary: readFileSync(join(wasmDir, "quarnel32-core.wasm")),
  });

  const { chromium: browserType } = await import("playwright-core");
  const server = await serve();
  const browser = await browserType.launch({ executablePath: chromium, headless: true });
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.evaluate(`(async () => {
    const { default: factory } = await import("/quarnel32-core.mjs");
    const { QuarnelCore } = await import("/quarnel-core.js");
    window.core = await QuarnelCore.create(factory);
    window.coreRun = ${coreRun.toString()};
    window.sliceTimes = ${sliceTimes.toString()};
  })()`);

  const times = { cli: [], node: [], nodeNoHistory: [], chromium: [], chromiumNoHistory: [] };
  for (let round = 0; round < rounds; round++) {
    times.cli.push(cliRun(file));
    times.node.push((await coreRun(core, text, true)).ms);
    times.nodeNoHistory.push((await coreRun(core, text, false)).ms);
    times.chromium.push((await page.evaluate(([t]) => window.coreRun(window.core, t, true), [text])).ms);
    times.chromiumNoHistory.push(
      (await page.evaluate(([t]) => window.coreRun(window.core, t, false), [text])).ms);
  }
  const nodeSlices = await sliceTimes(core, endless);
  const pageSlices = await page.evaluate(([t]) => window.sliceTimes(window.core, t), [endless]);
  await browser.close();
  server.close();

  const cliMs = median(times.cli);
  console.log(`Traced counting loop, ${lines.toLocaleString("en")} lines, median of ${rounds} rounds:`);
  const row = (name, ms) =>
    console.log(`  ${name.padEnd(40)} ${ms.toFixed(0).padStart(6)} ms  ${(lines / ms / 1000).toFixed(1).padStart(6)} M lines/s  ratio ${(cliMs / ms).toFixed(2)}`);
  row("quarnel32-cli run > /dev/null", cliMs);
  row("WebAssembly in Node, step history on", median(times.node));
  row("WebAssembly in Node, no step history", median(times.nodeNoHistory));
  row("WebAssembly in Chromium, step history on", median(times.chromium));
  row("WebAssembly in Chromium, no step history", median(times.chromiumNoHistory));
  const slices = (name, t) =>
    console.log(`  ${name.padEnd(10)} median ${t.median.toFixed(1)} ms, 99th percentile ${t.p99.toFixed(1)} ms, longest ${t.max.toFixed(1)} ms`);
  console.log("runFor(8) and taking the console text, endless traced loop, 300 slices:");
  slices("Node", nodeSlices);
  slices("Chromium", pageSlices);
  const wasm = readFileSync(join(wasmDir, "quarnel32-core.wasm"));
  const glue = readFileSync(join(wasmDir, "quarnel32-core.mjs"));
  const wrapper = readFileSync(join(root, "web/core/dist/quarnel-core.js"));
  const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
  console.log(`Size: .wasm ${kb(wasm.length)} + glue ${kb(glue.length)} = ${kb(wasm.length + glue.length)}` +
              ` (gzip ${kb(gzipSync(wasm).length + gzipSync(glue).length)}); wrapper ${kb(wrapper.length)}`);
  statSync(file);
}

await main();
