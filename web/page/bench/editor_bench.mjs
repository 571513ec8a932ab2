// How the page's editor answers, in Debian's chromium:
//   - from the navigation until the editor takes a typed key, and until
//     the core is ready (goal: both within 1 s from a local server);
//   - a keystroke in a program of 100,000 lines (goal: 16 ms, one frame),
//     for typing, a new line and deleting, in the program's middle: the
//     page's work from the key's first handler until the change is handled
//     and laid out, and, for comparison, from the key's event until the
//     frame after it is drawn (which also holds the browser's input
//     pipeline and the wait for the screen's next refresh).
//     LINES=20 gives the same for a short program.
//
//   node bench/editor_bench.mjs [ROUNDS]    (in web/page, after npm run build)
// Environment: QUARNEL_SITE_DIR, CHROMIUM.

import { launchBrowser, serveSite, setProgram } from "../test/support.mjs";

const rounds = Number(process.argv[2] ?? 5);
const keystrokes = 40;
const lines = Number(process.env.LINES ?? 100000);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(1)} ms`;

const site = await serveSite();
const browser = await launchBrowser();

const editable = [];
const ready = [];
const keys = { a: [], Enter: [], Backspace: [] };
const frames = { a: [], Enter: [], Backspace: [] };
const program = Array.from({ length: lines }, (_, i) =>
  i % 10 === 0 ? `; Abschnitt ${i}` : `lade ${i % 32}\t; Zeile ${i}`).join("\n") + "\nend.\n";

// Where a click lands in the editor's text.
const editorSpot = await (async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.goto(site.url);
  const box = await page.locator(".cm-content").boundingBox();
  await context.close();
  return { x: box.x + box.width / 2, y: box.y + 10 };
})();

for (let round = 0; round < rounds; ++round) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.goto(site.url, { waitUntil: "commit" });
  // A click where the editor will be and a key, again and again as an
  // impatient user would, until the first key reaches the text: no waiting
  // for the harness to find the editor and see it stand still, which takes
  // frames of its own. Times from the navigation's start, read in the page.
  let typing = true;
  const pressing = (async () => {
    while (typing) {
      await page.mouse.click(editorSpot.x, editorSpot.y);
      await page.keyboard.press("x");
    }
  })();
  editable.push(await page.evaluate(async () => {
    while (!window.quarnelPage || window.quarnelPage.editor.state.doc.length === 0) {
      await new Promise((done) => requestAnimationFrame(done));
    }
    return performance.now();
  }));
  typing = false;
  await pressing;
  await page.waitForSelector("body[data-ready=true]");
  ready.push(await page.evaluate(() => performance.getEntriesByName("quarnel32-ready")[0].startTime));

  await setProgram(page, program);
  await page.evaluate((line) => {
    const editor = window.quarnelPage.editor;
    const at = editor.state.doc.line(line).to;
    editor.dispatch({ selection: { anchor: at }, scrollIntoView: true });
    editor.focus();
    window.keyTimes = [];
    window.frameTimes = [];
    // The key's handling ends with the editor's update of its document and
    // its lines on screen; the layout after it is forced and counted too.
    let begin = -1;
    editor.dispatch({ effects: window.quarnelPage.appendConfig(window.quarnelPage.updateListener((update) => {
      if (begin >= 0 && update.docChanged) {
        update.view.contentDOM.getBoundingClientRect();
        window.keyTimes.push(performance.now() - begin);
        begin = -1;
      }
    })) });
    document.addEventListener("keydown", (event) => {
      begin = performance.now();
      requestAnimationFrame(() => setTimeout(() => window.frameTimes.push(performance.now() - event.timeStamp)));
    }, { capture: true });
  }, lines / 2);
  for (const key of Object.keys(keys)) {
    await page.evaluate(() => { window.keyTimes = []; window.frameTimes = []; });
    for (let i = 0; i < keystrokes; ++i) {
      await page.keyboard.press(key);
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done))));
    }
    keys[key].push(...await page.evaluate(() => window.keyTimes));
    frames[key].push(...await page.evaluate(() => window.frameTimes));
  }
  await context.close();
}
await browser.close();
site.close();

console.log(`editor takes a key after: median ${ms(median(editable))}, most ${ms(Math.max(...editable))}`);
console.log(`core ready after: median ${ms(median(ready))}, most ${ms(Math.max(...ready))}`);
for (const [key, times] of Object.entries(keys)) {
  const within = times.filter((time) => time <= 16).length;
  console.log(`${key} in ${lines} lines: handled and laid out after median ${ms(median(times))}, ` +
              `most ${ms(Math.max(...times))}, ${within} of ${times.length} within 16 ms; ` +
              `next frame drawn after median ${ms(median(frames[key]))}`);
}
