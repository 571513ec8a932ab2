// Random programs for the parity tests: every command, labels and jumps in
// both directions, subroutines, cells beyond the stack, division by zero,
// arithmetic that wraps, mixed letter case, comments, blank lines, texts
// with umlauts in either file encoding, every line break, and now and then
// a syntax error. Seeded, so a failure can be replayed.

// A small, well-known generator (mulberry32): the same seed, the same programs.
export function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const NUMBERS = [0, 1, 2, 3, 5, 7, 10, 31, 32, 40, -1, -7, 100, 65536, 2147483647, -2147483647];
const TEXTS = ["Hallo", "Summe:", "Größe ändern", "a\tb", "x  y", "Übung 3 — fertig", "€ 5"];

export function generateProgram(seed) {
  const next = random(seed);
  const pick = (list) => list[Math.floor(next() * list.length)];
  const chance = (p) => next() < p;
  const cell = () => (chance(0.05) ? 32 + Math.floor(next() * 8) : Math.floor(next() * 6));
  const labels = ["ende", "loop", "sub", "a", "b", "c"].slice(0, 2 + Math.floor(next() * 4));
  const label = () => ":" + pick(labels);
  const mnemonic = (m) => (chance(0.1) ? m.toUpperCase() : m);

  const lines = [];
  const used = new Set();
  const count = 4 + Math.floor(next() * 30);
  for (let i = 0; i < count; i++) {
    const r = next();
    let line;
    if (r < 0.08) line = `${mnemonic("read")} ${cell()}`;
    else if (r < 0.15) line = `${mnemonic("writ")} ${cell()}`;
    else if (r < 0.23) line = `${mnemonic("lade")} ${cell()}`;
    else if (r < 0.3) line = `${mnemonic("stor")} ${cell()}`;
    else if (r < 0.36) line = `${mnemonic(pick(["add+", "sub-", "mul*", "div/"]))} ${cell()}`;
    else if (r < 0.44) line = `${mnemonic("data")} ${pick(NUMBERS)}`;
    else if (r < 0.5) line = `${mnemonic(pick(["goto", "go.0", "go.p"]))} ${label()}`;
    else if (r < 0.55) line = `${mnemonic("print")} ${pick(TEXTS)}`;
    else if (r < 0.6) line = mnemonic(pick(["push", "pop"]));
    else if (r < 0.64) line = `${mnemonic("gosub")} ${label()}`;
    else if (r < 0.67) line = mnemonic("ret");
    else if (r < 0.75) {
      const name = pick(labels);
      line = used.has(name) && !chance(0.05) ? `:${name}${i}` : ":" + name;
      used.add(name);
    } else if (r < 0.8) line = "";
    else if (r < 0.85) line = `; ${pick(TEXTS)}`;
    else if (r < 0.9) line = `${mnemonic("lade")} ${cell()}   ; ${pick(TEXTS)}`;
    else if (r < 0.93) line = mnemonic("end.");
    else line = `${mnemonic("data")} ${Math.floor(next() * 2000) - 1000}`;
    lines.push(line);
  }
  if (!chance(0.05)) lines.push("end.");
  if (chance(0.06)) lines.splice(Math.floor(next() * lines.length), 0, pick(["lade x", "hüpf 3", "push 1"]));
  for (const name of labels) {
    if (!used.has(name) && chance(0.97)) lines.splice(Math.floor(next() * lines.length), 0, ":" + name);
  }
  if (chance(0.2)) lines.push("");

  const inputs = [];
  for (let i = Math.floor(next() * 5); i > 0; i--) {
    inputs.push(chance(0.1) ? pick(["abc", " 12 ", "", "-0", "+5"]) : String(pick(NUMBERS)));
  }
  const lineBreak = pick(["\n", "\r\n", "\r"]);
  const encoding = pick(["windows-1252", "windows-1252", "utf-8", "utf-8-bom"]);
  return { text: lines.join(lineBreak), encoding, inputs };
}

// The file's bytes in the encoding chosen.
export function programBytes({ text, encoding }) {
  if (encoding === "windows-1252") {
    return Buffer.from(Array.from(text, (c) => windows1252[c] ?? c.charCodeAt(0)));
  }
  const utf8 = Buffer.from(text, "utf8");
  return encoding === "utf-8-bom" ? Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), utf8]) : utf8;
}

// The characters above 127 that the texts above use.
const windows1252 = { "ä": 0xe4, "ö": 0xf6, "ü": 0xfc, "Ü": 0xdc, "ß": 0xdf, "€": 0x80, "—": 0x97 };
