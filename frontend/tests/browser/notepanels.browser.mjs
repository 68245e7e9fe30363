// The note page's panels over the back-end's real answers: an embed of a
// heading's section and one of a note that does not exist, the footnotes
// panel with numbered, missing, unused and doubly defined footnotes, the
// Markdown download of the note, and the embed's way to its source note.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { browserSuite, eventually, invokeBackEnd, shots, visible } from "./harness.mjs";
import { firstSignIn, noteWithBlocks } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-23";
const PASSWORD = "Panels-Keeper-of-2026";

const REVIEW_BLOCKS = [
  ["text", "![[Meeting notes#decisions|the decisions]]"],
  ["text", "![[Nobody]]"],
  ["text", "See [^1] and [^gone]."],
  ["text", "[^1]: Agreed in the meeting"],
  ["text", "[^spare]: never used"],
  ["text", "[^1]: a second definition"],
];

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },
  prepare: () => ({ notes: {} }),

  tests: [
    [
      "the administrator signs in and two notes are written",
      async ({ serve, page, notes }) => {
        await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
        notes.meeting = await noteWithBlocks(serve, "Meeting notes", [
          ["heading1", "Decisions"],
          ["text", "We ship on Friday"],
          ["heading1", "Open questions"],
          ["text", "Who pays?"],
        ]);
        notes.review = await noteWithBlocks(serve, "Weekly review", REVIEW_BLOCKS);
      },
    ],
    [
      "an embed shows the section of its heading, and an embed of no note says so",
      async ({ serve, page, notes }) => {
        await page.goto(`${serve.origin}/documents/${notes.review}`);
        // The embed's frame: the header holding its "Transcluded" mark, and the blocks below it.
        const embed = page.getByText("Transcluded", { exact: true }).locator("xpath=../..");
        await visible(embed.getByText("We ship on Friday", { exact: true }));
        await eventually(
          "the embed's heading line",
          () =>
            embed
              .getByText(/^Meeting notes/)
              .first()
              .textContent(),
          "Meeting notes › decisions",
        );
        await eventually("the embedded blocks", () => embed.locator("p").allTextContents(), [
          "Decisions",
          "We ship on Friday",
        ]);
        await visible(page.getByText("Nothing to embed for “Nobody”."));
        await page.screenshot({ path: join(shots, "note-embeds.png"), fullPage: true });
      },
    ],
    [
      "the footnotes panel numbers the footnotes and names the missing, unused and doubly defined ones",
      async ({ page }) => {
        await page.getByRole("button", { name: "Footnotes" }).click();
        const panel = await visible(page.getByRole("complementary", { name: "Footnotes" }));
        await eventually(
          "the numbered footnotes",
          () =>
            panel
              .locator("ol li")
              .evaluateAll((items) =>
                items.map((item) => [...item.querySelectorAll("span")].map((span) => span.textContent)),
              ),
          [
            ["1", "Agreed in the meeting"],
            ["2", "No definition for [^gone]"],
          ],
        );
        await visible(panel.getByText("Never referenced: [^spare]"));
        await visible(panel.getByText("Defined more than once (first wins): [^1]"));
        await page.screenshot({ path: join(shots, "note-footnotes.png") });
        await panel.getByRole("button", { name: "Close footnotes" }).first().click();
      },
    ],
    [
      "the Markdown download holds the note under its title line",
      async ({ page }) => {
        const download = page.waitForEvent("download");
        await page.getByRole("button", { name: "Export to Markdown" }).click();
        const file = await download;
        await eventually("the download's file name", () => file.suggestedFilename(), "Weekly review.md");
        const text = await readFile(await file.path(), "utf8");
        await eventually(
          "the downloaded Markdown",
          () => text,
          `# Weekly review\n\n${REVIEW_BLOCKS.map(([, content]) => `${content}\n`).join("")}`,
        );
      },
    ],
    [
      "the embed opens its source note",
      async ({ serve, page, notes }) => {
        await page.getByRole("button", { name: "Open the source note" }).click();
        await page.waitForURL(`${serve.origin}/documents/${notes.meeting}`);
        await eventually(
          "the source note's title",
          () => page.getByRole("textbox", { name: "Title" }).inputValue(),
          "Meeting notes",
        );
      },
    ],
  ],
});
