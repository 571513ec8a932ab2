// Writes the offline worker (sw.js) beside the built page, with the list of
// the site's files and a digest of their contents: hand-written rather
// than a generated Workbox worker, as the site is a handful of files whose
// names carry their digest, and the worker stays readable at one page.
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import type { Plugin } from "vite";

export const offlineWorkerName = "sw.js";

export function offlineWorker(): Plugin {
  let outDir = "";
  return {
    name: "quarnel32-offline-worker",
    apply: "build",
    configResolved(config) {
      outDir = resolve(config.root, config.build.outDir);
    },
    writeBundle(_options, bundle) {
      const files = Object.keys(bundle).filter((name) => name !== offlineWorkerName).sort();
      const digest = createHash("sha256");
      for (const name of files) {
        const item = bundle[name];
        digest.update(name).update(item.type === "chunk" ? item.code : item.source);
      }
      // The folder itself is how a visitor asks for the page.
      const paths = ["./", ...files.map((name) => `./${name}`)];
      const body = readFileSync(join(__dirname, "offline-worker.js"), "utf8");
      writeFileSync(join(outDir, offlineWorkerName),
        `const version = ${JSON.stringify(digest.digest("hex").slice(0, 16))};\n` +
        `const files = ${JSON.stringify(paths)};\n${body}`);
    },
  };
}
