// Bundles front-end source modules into one script with Vite, for the tests
// and benchmarks that run front-end code the built page does not load yet.
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { build } from "vite";
import { repoRoot } from "./harness.mjs";

/**
 * One script exporting the named exports of the given modules (paths under
 * frontend/src, e.g. {"familyTree/treeStore.ts": ["useFamilyTreeStore"]}):
 * format "iife" sets the global `name` in a page, "es" is a module for node.
 */
export async function bundleSources(modules, { format, name = "bundled" }) {
  const folder = mkdtempSync(join(tmpdir(), "ostravellium-bundle-"));
  try {
    const entry = join(folder, "entry.ts");
    const lines = Object.entries(modules).map(
      ([path, names]) =>
        `export { ${names.join(", ")} } from ${JSON.stringify(join(repoRoot, "frontend", "src", path))};`,
    );
    writeFileSync(entry, `${lines.join("\n")}\n`);
    const built = await build({
      configFile: false,
      logLevel: "silent",
      define: { "process.env.NODE_ENV": JSON.stringify("production") },
      build: { write: false, minify: false, lib: { entry, formats: [format], name, fileName: "bundled" } },
    });
    return (Array.isArray(built) ? built[0] : built).output[0].code;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
