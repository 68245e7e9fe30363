// Figures for All notes in the desktop window (build/ostravellium under Xvfb,
// software drawing, driven through WebKitWebDriver) over N notes of about
// 4.5 KB each: the first painted row of the first visit from the sidebar on
// a fresh page just signed in on its screen, in several rounds, then two more visits of
// the last round. The reference is the same row of lists.bench.mjs in
// chromium, run beside it. Prints the figures; it checks nothing.
//
//   node bench/desktopLists.bench.mjs [notes=100000] [rounds=4] [noteBytes=4500]
import { cpus, loadavg } from "node:os";
import { openDesktop, signInThroughBridge, waitFor } from "./desktopWindow.mjs";
import { watchFirstPaint } from "./routerOpening.mjs";
import { seedNotes } from "./seedNotes.mjs";

const NOTES = Number(process.argv[2] ?? 100000);
const ROUNDS = Number(process.argv[3] ?? 4);
const NOTE_BYTES = Number(process.argv[4] ?? 4500);
const INITIAL = "Bench-Installer-Password-1";
const PASSWORD = "Bench-Lister-Password-22";

const load = () => `load ${loadavg()[0].toFixed(1)} on ${cpus().length} cores`;

/** Clicks the sidebar's entry `label`; the time until a frame showing `selector` was painted. */
async function visit(window, label, selector) {
  await waitFor(`the sidebar's ${label}`, () =>
    window.execute(
      `const button = [...document.querySelectorAll('nav[aria-label="Features"] button')]
         .find((one) => one.textContent.trim().startsWith(arguments[0]));
       document.querySelectorAll("[data-bench-target]").forEach((one) => one.removeAttribute("data-bench-target"));
       if (!button) return false;
       button.setAttribute("data-bench-target", "");
       return true;`,
      [label],
    ),
  );
  const started = await window.execute(`return (${watchFirstPaint})(arguments[0]);`, [selector]);
  await window.click("[data-bench-target]");
  return window.evaluate("return (await window.__firstPaint) - arguments[0];", [started]);
}

const window = await openDesktop({ initialPassword: INITIAL });
try {
  await signInThroughBridge(window, {
    initialPassword: INITIAL,
    password: PASSWORD,
    features: ["dashboard", "documents", "notes", "tasks", "daily", "tags"],
  });
  seedNotes(window.dataDir, NOTES, { favoriteEvery: 20, contentBytes: NOTE_BYTES });
  console.log(`all notes in the desktop window, ${NOTES} notes of ${NOTE_BYTES} bytes:`);
  for (let round = 0; round < ROUNDS; round += 1) {
    // A fresh page and a sign-in on its screen: the page asks for the whole list as it signs in,
    // and All notes is opened while that list is on its way, as a person starting the day does.
    await window.call("profile_logout");
    await window.navigate("/");
    await waitFor("the sign-in screen", () =>
      window.execute(`return Boolean(document.querySelector('input[autocomplete="current-password"]'));`),
    );
    if (await window.execute(`return document.querySelector("#sign-in-username").value === "";`)) {
      await window.type("#sign-in-username", "admin");
    }
    await window.type('input[autocomplete="current-password"]', PASSWORD + "\uE007");
    await waitFor("the sidebar", () =>
      window.execute(`return Boolean(document.querySelector('nav[aria-label="Features"]'));`),
    );
    const first = await visit(window, "All notes", "[data-note]");
    const line = [`first painted row ${first.toFixed(0)} ms`];
    if (round === ROUNDS - 1) {
      for (let again = 0; again < 2; again += 1) {
        await visit(window, "Tasks", "h1");
        line.push(`${(await visit(window, "All notes", "[data-note]")).toFixed(0)} ms`);
      }
    }
    console.log(`  round ${round + 1}, a fresh page, All notes from the sidebar (${load()}): ${line.join(", then ")}`);
  }
} finally {
  await window.close();
}
