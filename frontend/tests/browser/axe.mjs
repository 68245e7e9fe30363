// axe-core run inside the page: the critical and serious violations it finds.
import { createRequire } from "node:module";

const AXE_SCRIPT = createRequire(import.meta.url).resolve("axe-core/axe.min.js");

/** The critical and serious violations axe-core finds on the page as it is now (or in `scope`, a CSS selector), one line each. */
export async function axeFindings(page, scope = null) {
  if (!(await page.evaluate(() => "axe" in window))) await page.addScriptTag({ path: AXE_SCRIPT });
  const violations = await page.evaluate(
    async (within) => (await window.axe.run(within ?? document, { resultTypes: ["violations"] })).violations,
    scope,
  );
  return violations
    .filter((violation) => violation.impact === "critical" || violation.impact === "serious")
    .map(
      (violation) =>
        `${violation.impact} ${violation.id}: ${violation.nodes
          .slice(0, 3)
          .map((node) => `${node.target.join(" ")} ${node.html.slice(0, 120)}`)
          .join(", ")}`,
    );
}
