// A fresh page's first long run took twice the time of the runs after it:
// the browser first runs the core on code it compiles quickly, function by
// function, and builds the optimised code of the hot ones beside the run;
// the core's memory grows, and the system hands out each new page of it on
// first touch; and the step history and the console buffer double their
// way up to their working size, copying as they go. Within a page none of
// that happens twice. So before the page is told that the core is ready,
// the worker runs a traced loop of its own on it and then gives the page a
// new machine: the page gets the machine it would have got anyway, with its
// code, memory and buffers warm.
import type { QuarnelCore } from "../../core/src/quarnel-core.ts";
import { consoleLineLimit } from "./run-protocol.ts";

// Five commands an iteration (four lines traced), 525,000 in all: the step
// history's ring doubles its room as it fills, and past half of its million
// records it has all it will take. Twice as many commands would cost a
// third more at load and gain the first run little.
const iterations = 105000;
const warmUpProgram =
  `data ${iterations}\nstor 0\ndata 1\nstor 1\n:loop\nlade 0\nsub- 1\nstor 0\n` +
  "go.0 :ende\ngoto :loop\n:ende\nend.\n";

function warmUp(core: QuarnelCore): void {
  core.setProgram(warmUpProgram);
  let state = core.start();
  while (state.status === "running") {
    state = core.runSlice(Number.MAX_SAFE_INTEGER);
  }
  core.takeConsoleBytes(consoleLineLimit);
  // Built-in syntax, every value 0, no history: the machine a core starts with.
  core.loadSyntax(null);
  core.setProgram("");
}

/**
 * A core from `create`, warmed up. Should that fail (a device that cannot
 * give the memory), a second one without: short runs work the same.
 */
export async function warmCore(create: () => Promise<QuarnelCore>): Promise<QuarnelCore> {
  const core = await create();
  try {
    warmUp(core);
    return core;
  } catch {
    return await create();
  }
}
