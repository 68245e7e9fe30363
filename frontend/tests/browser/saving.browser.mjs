// What a writer typed is stored even when the page goes away at once: a
// reload right after the last key keeps every character of a block and of a
// title. With it, the smaller promises of the note page and the sidebar: the
// header's "Saved" after a block save, a long title that wraps, a refused
// folder deletion that says why, and a sign-out after which the next profile
// starts on its own first screen.
import assert from "node:assert/strict";
import { browserSuite, eventually, invokeBackEnd, visible } from "./harness.mjs";
import { administratorSignsIn, blankNote } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-31";
const PASSWORD = "Saves-Everything-2026";
const MEMBER = { username: "sam", password: "Sam-Writes-Daily-88" };

const title = (page) => page.getByRole("textbox", { name: "Title" });
const inputs = (page) => page.locator("[data-block-input]");

async function signIn(page, username, password) {
  await visible(page.getByRole("heading", { name: "Who is using this vault?" }));
  await page.getByLabel("Username", { exact: true }).fill(username);
  await page.getByLabel("Password", { exact: true }).fill(password);
  await page.getByRole("button", { name: "Sign in" }).click();
}

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },
  acceptDialogs: true,

  tests: [
    administratorSignsIn({ initialPassword: INITIAL, password: PASSWORD }),
    [
      "a reload right after typing keeps every character of a block and of a title",
      async ({ serve, page }) => {
        const id = await blankNote(page, serve.origin);
        // The field typed in last still holds the keys when the page goes: nothing left
        // it, so only the page's own leaving can send them.
        const cases = [
          {
            what: "the block",
            field: () => inputs(page).first(),
            typed: "Every key counts, even the last 21 ones",
            stored: async () => (await invokeBackEnd(serve, "get_document_blocks", { documentId: id }))[0]?.content,
            shown: async () => (await visible(inputs(page))).textContent(),
          },
          {
            what: "the title",
            field: () => title(page),
            typed: "A title typed in one breath",
            stored: async () => (await invokeBackEnd(serve, "get_document", { id }))?.title,
            shown: async () => (await visible(title(page))).inputValue(),
          },
        ];
        for (const { what, field, typed, stored, shown } of cases) {
          await field().click();
          await page.keyboard.press("Control+A");
          await page.keyboard.type(typed);
          await page.reload();
          await eventually(`${what} stored after the reload`, stored, typed);
          await eventually(`${what} shown after the reload`, shown, typed);
        }
      },
    ],
    [
      "a title typed with a pause on a namesake's name leaves the namesake's links alone",
      async ({ serve, page }) => {
        const alpha = await invokeBackEnd(serve, "create_document", { title: "Alpha", templateId: "blank" });
        const linking = await invokeBackEnd(serve, "create_document", {
          title: "Points at Alpha",
          templateId: "blank",
        });
        const [linkBlock] = await invokeBackEnd(serve, "get_document_blocks", { documentId: linking.id });
        await invokeBackEnd(serve, "update_block", { id: linkBlock.id, content: "See [[Alpha]] for the plan" });
        await invokeBackEnd(serve, "refresh_document_links", { documentId: linking.id });
        const backlinksOfAlpha = async () =>
          (await invokeBackEnd(serve, "get_backlinks", { documentId: alpha.id })).map((snippet) => snippet.id);
        await eventually("the real Alpha's backlink", backlinksOfAlpha, [linking.id]);

        // A new note whose title is typed as a person does: a pause after "Alpha"
        // (saved as a rename), then the rest of the word.
        const id = await blankNote(page, serve.origin);
        await title(page).click();
        await page.keyboard.press("Control+A");
        await page.keyboard.type("Alpha");
        await eventually(
          "the half-typed title stored",
          async () => (await invokeBackEnd(serve, "get_document", { id }))?.title,
          "Alpha",
        );
        await page.keyboard.type("bet");
        await eventually(
          "the whole title stored",
          async () => (await invokeBackEnd(serve, "get_document", { id }))?.title,
          "Alphabet",
        );
        await eventually(
          "the link that means the real Alpha, unchanged",
          async () => (await invokeBackEnd(serve, "get_document_blocks", { documentId: linking.id }))[0]?.content,
          "See [[Alpha]] for the plan",
        );
        await eventually("the real Alpha's backlink, kept", backlinksOfAlpha, [linking.id]);
      },
    ],
    [
      "the header says Saved once a block's text is stored",
      async ({ serve, page }) => {
        const id = await blankNote(page, serve.origin);
        // A fresh page: nothing has been saved through it yet.
        await page.reload();
        await visible(inputs(page));
        assert.equal(await page.getByText(/^Saved /).count(), 0);
        await inputs(page).first().click();
        await page.keyboard.type("Stored on its own");
        await visible(page.getByText(/^Saved /));
        await eventually(
          "the block's text stored",
          async () => (await invokeBackEnd(serve, "get_document_blocks", { documentId: id }))[0]?.content,
          "Stored on its own",
        );
      },
    ],
    [
      "a note made elsewhere and opened next shows no Saved of the note before until it is saved itself",
      async ({ serve, page }) => {
        // The note before says Saved; quick capture makes a note without the page's store.
        await visible(page.getByText(/^Saved /));
        const before = new URL(page.url()).pathname;
        await page.keyboard.press("Control+Shift+N");
        const capture = page.getByRole("dialog", { name: "Quick capture" });
        await capture.getByRole("button", { name: /Quick Note/ }).click();
        await (await visible(capture.getByRole("textbox", { name: "Capture text" }))).fill("Captured in passing");
        await page.keyboard.press("Control+Enter");
        await page.waitForURL(
          (address) => address.pathname !== before && /^\/documents\/(?!new)[^/]+$/.test(address.pathname),
        );
        await eventually("the captured note open", () => title(page).inputValue(), "Captured in passing");
        assert.equal(await page.getByText(/^Saved /).count(), 0, "no Saved of the note before");
        await inputs(page).last().click();
        await page.keyboard.type(" and kept");
        await visible(page.getByText(/^Saved /));
      },
    ],
    [
      "a long title wraps onto more lines instead of being cut off",
      async ({ serve, page }) => {
        await blankNote(page, serve.origin);
        const long =
          "A title long enough to need more than one line in the main column of the note page, however wide it is";
        await title(page).fill(long);
        const field = await visible(title(page));
        await eventually(
          "the whole title in view",
          () =>
            field.evaluate((element) => ({
              clipped: element.scrollWidth > element.clientWidth,
              wrapped: element.clientHeight >= 2 * parseFloat(getComputedStyle(element).lineHeight),
            })),
          { clipped: false, wrapped: true },
        );
        assert.equal(await field.inputValue(), long);
      },
    ],
    [
      "a folder that still holds a note is not deleted, and the sidebar says why",
      async ({ serve, page, dialogs }) => {
        await blankNote(page, serve.origin);
        const sidebar = page.getByRole("complementary", { name: "Sidebar" });
        await sidebar.getByRole("button", { name: "New folder" }).click();
        await page.getByPlaceholder("Folder name...").fill("Keeps a note");
        await page.getByPlaceholder("Folder name...").press("Enter");
        const mover = page.getByRole("combobox", { name: "Move this note to a folder" });
        await eventually(
          "the new folder offered for the note",
          () => mover.locator("option", { hasText: "Keeps a note" }).count(),
          1,
        );
        await mover.selectOption({ label: "Keeps a note" });
        const row = sidebar.locator("[role=button]", { hasText: "Keeps a note" });
        await eventually("the note counted in its folder", async () => (await row.textContent()).trim(), /1$/);

        await row.hover();
        await sidebar
          .locator("[data-sidebar-row]", { hasText: "Keeps a note" })
          .getByRole("button", { name: "Delete folder" })
          .click();
        await eventually("the confirmation", () => dialogs.at(-1), "Delete this folder and all its contents?");
        const refusal = await visible(sidebar.getByRole("alert"));
        assert.match(await refusal.textContent(), /^Failed to delete folder: .*FOREIGN KEY constraint failed/);
        await visible(row);
      },
    ],
    [
      "after signing out, the next profile starts on its own first screen",
      async ({ serve, page }) => {
        await invokeBackEnd(serve, "profile_create", {
          profile: {
            username: MEMBER.username,
            display_name: "Sam",
            password: MEMBER.password,
            role: "member",
            features: ["dashboard", "documents"],
          },
        });
        await page.goto(`${serve.origin}/profiles`);
        await visible(page.getByRole("heading", { name: "Profiles" }));
        await page.getByRole("button", { name: "Lock the vault" }).click();
        await signIn(page, MEMBER.username, MEMBER.password);
        await visible(page.getByRole("navigation", { name: "Features" }));
        await eventually("the member's first screen", () => new URL(page.url()).pathname, "/dashboard");
        assert.equal(await page.getByRole("heading", { name: "Profiles are an admin screen" }).count(), 0);
      },
    ],
  ],
});
