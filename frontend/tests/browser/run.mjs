// Runs every *.browser.mjs file in this folder: each file's setup (a fresh
// ostravellium-serve and a fresh context of the one browser of the run), then
// its tests in order, then its teardown.
// Prints one line per test and, last, "P F S" (passed failed skipped).
import { readdirSync } from "node:fs";
import { fileURLToPath, pathToFileURL } from "node:url";
import { closeSharedBrowser, missingPrerequisite } from "./harness.mjs";

const folder = fileURLToPath(new URL(".", import.meta.url));
const only = process.argv[2];
const files = readdirSync(folder)
  .filter((name) => name.endsWith(".browser.mjs"))
  .filter((name) => !only || name.includes(only))
  .sort();

let passed = 0;
let failed = 0;
let skipped = 0;
const missing = missingPrerequisite();

for (const file of files) {
  const suite = (await import(pathToFileURL(`${folder}${file}`).href)).default;
  if (missing) {
    for (const [name] of suite.tests) console.log(`skip - ${file}: ${name} (${missing})`);
    skipped += suite.tests.length;
    continue;
  }
  let context;
  try {
    context = await suite.setup();
  } catch (failure) {
    console.log(`not ok - ${file}: setup\n${indent(failure)}`);
    failed += suite.tests.length;
    continue;
  }
  for (const [name, test] of suite.tests) {
    const started = Date.now();
    try {
      await test(context);
      passed += 1;
      console.log(`ok - ${file}: ${name} (${Date.now() - started} ms)`);
    } catch (failure) {
      failed += 1;
      console.log(`not ok - ${file}: ${name}\n${indent(failure)}`);
    }
  }
  try {
    await suite.teardown(context);
  } catch (failure) {
    failed += 1;
    console.log(`not ok - ${file}: teardown\n${indent(failure)}`);
  }
}

try {
  await closeSharedBrowser();
} catch (failure) {
  failed += 1;
  console.log(`not ok - closing the browser\n${indent(failure)}`);
}

function indent(failure) {
  const text = failure instanceof Error ? (failure.stack ?? failure.message) : String(failure);
  return text
    .split("\n")
    .map((line) => `    ${line}`)
    .join("\n");
}

console.log(`browser tests: ${passed} passed, ${failed} failed, ${skipped} skipped`);
console.log(`${passed} ${failed} ${skipped}`);
process.exitCode = failed > 0 ? 1 : 0;
