/// <reference types="vitest/config" />
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { defineConfig, type Plugin } from "vite";
import react from "@vitejs/plugin-react";

// The PDF reader's worker is served as a plain file at /pdf/pdf.worker.min.mjs,
// beside the bundle, so the reader module can point the library at it.
function pdfWorker(): Plugin {
  const source = fileURLToPath(new URL("./node_modules/pdfjs-dist/build/pdf.worker.min.mjs", import.meta.url));
  return {
    name: "ostravellium-pdf-worker",
    apply: "build",
    generateBundle() {
      this.emitFile({ type: "asset", fileName: "pdf/pdf.worker.min.mjs", source: readFileSync(source) });
    },
  };
}

// Absolute asset addresses: the router's paths ("/documents/abc") must load
// "/assets/..." and not a path relative to the note's address.
export default defineConfig({
  base: "/",
  plugins: [react(), pdfWorker()],
  build: {
    outDir: "../dist",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 4096,
    rolldownOptions: {
      // The PDF loader is a second entry, so the PDF module is built as its
      // own chunk beside the page even before a screen imports the loader.
      preserveEntrySignatures: "exports-only",
      input: {
        index: fileURLToPath(new URL("./index.html", import.meta.url)),
        "pdf-loader": fileURLToPath(new URL("./src/library/pdfLibrary.ts", import.meta.url)),
      },
      output: {
        chunkFileNames: "assets/[name]-[hash].js",
      },
    },
  },
  test: {
    include: ["src/**/*.test.{ts,tsx}", "tools/**/*.test.mjs"],
    environment: "node",
    // Component tests under jsdom are slow on a busy two-core machine.
    testTimeout: 20000,
  },
});
