import { resolve } from "node:path";
import { defineConfig } from "vite";
import { offlineWorker } from "./offline/offline-plugin.ts";

// The WebAssembly core is built by emscripten into build-wasm/ at the root
// of the checkout (scripts/quarnel.sh web); QUARNEL_WASM_DIR points
// elsewhere, e.g. to a packaging build.
const wasmDir = process.env.QUARNEL_WASM_DIR ?? resolve(__dirname, "../../build-wasm");

export default defineConfig({
  // Relative links, so the site works from any folder of any static server.
  base: "./",
  resolve: {
    alias: [
      { find: /^quarnel32-core-module$/, replacement: resolve(wasmDir, "quarnel32-core.mjs") },
      // Taken with "?url": the module is told where the file went.
      { find: /^quarnel32-core-wasm/, replacement: resolve(wasmDir, "quarnel32-core.wasm") },
    ],
  },
  plugins: [offlineWorker()],
  worker: { format: "es" },
  build: { outDir: "dist", emptyOutDir: true, target: "es2022" },
});
