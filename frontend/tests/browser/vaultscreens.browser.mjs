// The vault-wide screens against a real back-end: Markdown files imported in
// the template gallery and the vault exported as a ZIP (opened and read
// here), bulk tagging, moving and trashing in all notes, the trash's restore,
// purge and emptying, a tag renamed and removed across notes and tasks, and
// the vault-health lists with their repairs.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import JSZip from "jszip";
import { browserSuite, eventually, invokeBackEnd, shots, visible } from "./harness.mjs";
import { administratorSignsIn } from "./vault.mjs";

const INITIAL = "Vault-Screens-Installer-7";
const PASSWORD = "Tidies-The-Vault-2026";

/** Opens a screen from the sidebar, as a person does (the page is not reloaded). */
async function openFeature(page, label) {
  await page
    .getByRole("navigation", { name: "Features" })
    .getByRole("button", { name: new RegExp(`^${label}`) })
    .click();
}

async function note(serve, title, { folderId = null, tags = [] } = {}) {
  const made = await invokeBackEnd(serve, "create_document", { title, folderId, templateId: "empty" });
  if (tags.length > 0) await invokeBackEnd(serve, "update_document", { id: made.id, tags });
  return made.id;
}

const live = async (serve) => invokeBackEnd(serve, "list_documents", { folderId: null });
const liveByTitle = async (serve, title) => (await live(serve)).find((doc) => doc.title === title);
const trashedTitles = async (serve) =>
  (await invokeBackEnd(serve, "list_trashed_documents")).map((doc) => doc.title).sort();
const statusLine = (page) => page.getByRole("status").first().textContent();

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },
  acceptDialogs: true,
  prepare: () => ({ ids: {} }),

  tests: [
    administratorSignsIn({ initialPassword: INITIAL, password: PASSWORD }),
    [
      "Markdown files chosen in the gallery become notes titled by their names",
      async ({ serve, page }) => {
        await openFeature(page, "All Documents");
        await visible(page.getByRole("heading", { name: "Template Gallery" }));
        await page.screenshot({ path: join(shots, "template-gallery.png") });
        const picker = page.getByLabel("Markdown files to import");
        await picker.setInputFiles([
          { name: "Trip.markdown", mimeType: "text/markdown", buffer: Buffer.from("# Trip\n\nPack the **tent**.\n") },
          { name: "notes.TXT", mimeType: "text/plain", buffer: Buffer.from("Loose notes, ünïcode kept.\n") },
        ]);
        await eventually("the import's status", () => statusLine(page), "Imported 2 notes.");
        await eventually("both notes stored", async () => (await live(serve)).map((doc) => doc.title).sort(), [
          "Trip",
          "notes",
        ]);
        const trip = await liveByTitle(serve, "Trip");
        await eventually(
          "the imported text in Trip's blocks",
          async () =>
            (await invokeBackEnd(serve, "get_document_blocks", { documentId: trip.id }))
              .map((block) => block.content)
              .join("\n"),
          /Pack the \*\*tent\*\*\./,
        );
        await picker.setInputFiles([
          { name: "Solo.md", mimeType: "text/markdown", buffer: Buffer.from("Just one.\n") },
        ]);
        await page.waitForURL(/\/documents\/[^/]+$/);
        const solo = await eventually(
          "Solo stored",
          () => liveByTitle(serve, "Solo"),
          (doc) => doc !== undefined,
        );
        await eventually(
          "the one imported note open",
          () => decodeURIComponent(new URL(page.url()).pathname),
          `/documents/${solo.id}`,
        );
      },
    ],
    [
      "the vault exports as a ZIP of every note under its folder path, with a README",
      async ({ serve, page }) => {
        const projects = await invokeBackEnd(serve, "create_folder", { name: "Projects", parentId: null });
        const plans = await invokeBackEnd(serve, "create_folder", { name: "Plans", parentId: projects.id });
        await note(serve, "Q3", { folderId: plans.id });
        await note(serve, "a/b: c?");
        await openFeature(page, "All Documents");
        const download = page.waitForEvent("download");
        await page.getByRole("button", { name: "Export vault (.zip)" }).click();
        const file = await download;
        await eventually(
          "the archive's name",
          () => file.suggestedFilename(),
          /^ostravell-vault-\d{4}-\d{2}-\d{2}\.zip$/,
        );
        await eventually("the export's status", () => statusLine(page), "Exported 5 notes as a Markdown vault.");
        const zip = await JSZip.loadAsync(await readFile(await file.path()));
        const names = Object.keys(zip.files).sort();
        await eventually(
          "the archive's entries",
          async () => names,
          [
            "Projects/",
            "Projects/Plans/",
            "Projects/Plans/Q3.md",
            "README.txt",
            "Solo.md",
            "Trip.md",
            "a-b- c-.md",
            "notes.md",
          ].sort(),
        );
        const exported = await invokeBackEnd(serve, "export_all_markdown");
        const q3 = exported.find((record) => record.path === "Projects/Plans/Q3.md");
        await eventually(
          "Q3's text as the back-end renders it",
          () => zip.file("Projects/Plans/Q3.md").async("string"),
          q3.markdown,
        );
        await eventually("unicode kept", () => zip.file("notes.md").async("string"), /ünïcode kept/);
        await eventually(
          "the README",
          () => zip.file("README.txt").async("string"),
          /^Ostravellium vault export\n5 notes\nExported \d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z\n$/,
        );
        await eventually(
          "the folders are directory entries",
          async () => [zip.files["Projects/"].dir, zip.files["Projects/Plans/"].dir],
          [true, true],
        );
      },
    ],
    [
      "all notes: the chosen notes are tagged, moved and trashed at once",
      async ({ serve, page, ids }) => {
        ids.alpha = await note(serve, "Alpha plan", { tags: ["urgent"] });
        ids.beta = await note(serve, "Beta plan");
        ids.gamma = await note(serve, "Gamma");
        await openFeature(page, "All notes");
        await eventually(
          "every live note listed",
          () => page.locator("[data-counts]").textContent(),
          "8 shown · 0 selected",
        );
        await page.getByLabel("Filter notes by title").fill("PLAN");
        await eventually(
          "the filter shows the two plans",
          () => page.locator("[data-counts]").textContent(),
          "2 shown · 0 selected",
        );
        await page.getByRole("button", { name: "Select all" }).click();
        await eventually("both selected", () => page.locator("[data-counts]").textContent(), "2 shown · 2 selected");
        await page.getByLabel("Tag to add or remove").fill("#urgent");
        await page.getByRole("button", { name: "Add tag" }).click();
        // Alpha already had the tag: only Beta changed.
        await eventually("the tag's message", () => page.getByRole("status").textContent(), "Tagged 1 note.");
        await eventually(
          "both plans tagged once",
          async () => [(await liveByTitle(serve, "Alpha plan")).tags, (await liveByTitle(serve, "Beta plan")).tags],
          [["urgent"], ["urgent"]],
        );
        await eventually(
          "the selection cleared",
          () => page.locator("[data-counts]").textContent(),
          "2 shown · 0 selected",
        );
        await page.getByRole("button", { name: "Select Alpha plan" }).click();
        await page.getByRole("button", { name: "Select Beta plan" }).click();
        const projects = (await invokeBackEnd(serve, "list_folders", { parentId: null })).find(
          (folder) => folder.name === "Projects",
        );
        await page.getByLabel("Destination folder").selectOption({ label: "Projects" });
        await page.getByRole("button", { name: "Move", exact: true }).click();
        await eventually("the move's message", () => page.getByRole("status").textContent(), "Moved 2 notes.");
        await eventually(
          "both plans in Projects",
          async () => [
            (await liveByTitle(serve, "Alpha plan")).folder_id,
            (await liveByTitle(serve, "Beta plan")).folder_id,
          ],
          [projects.id, projects.id],
        );
        await page.getByLabel("Filter notes by title").fill("");
        await page.getByLabel("Filter by folder").selectOption({ label: "Projects" });
        await eventually(
          "the folder filter shows the plans, not the note of its subfolder",
          () => page.locator("[data-note]").count(),
          2,
        );
        await page.screenshot({ path: join(shots, "all-notes.png") });
        await page.getByLabel("Filter by folder").selectOption({ label: "All folders" });
        await page.getByRole("button", { name: "Select Gamma" }).click();
        await page.getByRole("button", { name: "Select Beta plan" }).click();
        await page.getByRole("button", { name: "Move to trash" }).click();
        await eventually(
          "the trash message",
          () => page.getByRole("status").textContent(),
          "Moved 2 notes to the trash.",
        );
        await eventually("both trashed", () => trashedTitles(serve), ["Beta plan", "Gamma"]);
        await eventually(
          "the list without them",
          () => page.locator("[data-counts]").textContent(),
          "6 shown · 0 selected",
        );
        await page.getByRole("button", { name: "Select Alpha plan" }).click();
        await page.getByLabel("Tag to add or remove").fill("a,b");
        await page.getByRole("button", { name: "Add tag" }).click();
        await eventually(
          "a refused tag",
          () => page.getByRole("alert").textContent(),
          "Failed to update tags: A tag cannot contain a comma.",
        );
        await eventually(
          "the selection kept after a refusal",
          () => page.locator("[data-counts]").textContent(),
          "6 shown · 1 selected",
        );
      },
    ],
    [
      "the trash restores a note, deletes one for good and empties",
      async ({ serve, page, dialogs }) => {
        await openFeature(page, "Trash");
        await eventually(
          "the header's count",
          () => page.getByText(/you can still restore$/).textContent(),
          "2 notes you can still restore",
        );
        await visible(page.locator("[data-note]").filter({ hasText: "Gamma" }).getByText("Deleted just now"));
        await visible(
          page.locator("[data-note]").filter({ hasText: "Beta plan" }).getByText("Deleted just now • urgent"),
        );
        await page.screenshot({ path: join(shots, "trash.png") });
        await page.getByRole("button", { name: "Restore Beta plan" }).click();
        await eventually("Beta back among the live notes", async () => (await liveByTitle(serve, "Beta plan"))?.tags, [
          "urgent",
        ]);
        await eventually("one row left", () => page.locator("[data-note]").count(), 1);
        await page.getByRole("button", { name: "Delete Gamma forever" }).click();
        await eventually("the question", async () => dialogs.at(-1), 'Delete "Gamma" forever? This cannot be undone.');
        await eventually("nothing in the trash", () => trashedTitles(serve), []);
        await visible(page.getByText("Deleted notes wait here until you empty the trash."));
        await invokeBackEnd(serve, "bulk_trash_documents", {
          ids: [(await liveByTitle(serve, "Solo")).id, (await liveByTitle(serve, "notes")).id],
        });
        await page.reload();
        await eventually("two rows", () => page.locator("[data-note]").count(), 2);
        await page.getByRole("button", { name: "Empty trash" }).click();
        await eventually(
          "the empty question",
          async () => dialogs.at(-1),
          "Permanently delete all 2 notes in the trash?",
        );
        await visible(page.getByText("Nothing here — deleted notes land here first."));
        await eventually("the trash emptied", () => trashedTitles(serve), []);
      },
    ],
    [
      "the trash purges only notes older than the window",
      async ({ serve, page, dialogs }) => {
        await invokeBackEnd(serve, "bulk_trash_documents", { ids: [(await liveByTitle(serve, "Trip")).id] });
        await page.reload();
        const field = await visible(page.getByLabel("Trash retention in days"));
        await field.fill("0.5");
        await page.getByRole("button", { name: "Purge older" }).click();
        await eventually(
          "a window under a day refused",
          () => page.getByRole("alert").textContent(),
          "Choose a window of at least one day.",
        );
        await field.fill("2.7");
        await page.getByRole("button", { name: "Purge older" }).click();
        await eventually(
          "the purge question",
          async () => dialogs.at(-1),
          "Permanently delete every note that has been in the trash for 2+ days?",
        );
        await visible(page.getByText("No note has been in the trash for 2+ days."));
        await eventually("the fresh note kept", () => trashedTitles(serve), ["Trip"]);
        await eventually("the list reloaded and kept", () => page.locator("[data-note]").count(), 1);
      },
    ],
    [
      "a later successful emptying clears the message of one that removed nothing",
      async ({ serve, page, dialogs }) => {
        // The list on screen still shows "Trip" after the trash was emptied elsewhere, so emptying it here removes nothing.
        await eventually("the trashed note listed", () => page.locator("[data-note]").count(), 1);
        await invokeBackEnd(serve, "empty_trash");
        await page.getByRole("button", { name: "Empty trash" }).click();
        await eventually(
          "the nothing-removed message",
          () => page.getByRole("alert").textContent(),
          "Nothing could be removed. Try again.",
        );
        await invokeBackEnd(serve, "bulk_trash_documents", { ids: [await note(serve, "Leftover")] });
        const asked = dialogs.length;
        await page.getByRole("button", { name: "Empty trash" }).click();
        await eventually("the second empty question", async () => dialogs.length > asked, true);
        await visible(page.getByText("Nothing here — deleted notes land here first."));
        await eventually("the trash emptied", () => trashedTitles(serve), []);
        await eventually("no message left beside the emptied list", () => page.getByRole("alert").count(), 0);
      },
    ],
    [
      "a tag is renamed, then removed, across notes and tasks",
      async ({ serve, page }) => {
        await note(serve, "Monday", { tags: ["work", "home"] });
        await note(serve, "Tuesday", { tags: ["work"] });
        const task = await invokeBackEnd(serve, "create_task", {
          title: "File the report",
          priority: 1,
          tags: ["work"],
        });
        await openFeature(page, "Tags");
        const entry = page.getByRole("navigation", { name: "Tags" }).getByRole("button", { name: /^work/ });
        await eventually("the work entry", () => entry.textContent(), "work2 docs, 1 task3");
        await entry.click();
        await visible(page.getByRole("region", { name: "Tasks" }).getByText("File the report"));
        await page.screenshot({ path: join(shots, "tags.png") });
        await page.getByRole("button", { name: "Rename" }).click();
        const field = await visible(page.getByLabel("New tag name"));
        await field.fill("job");
        await field.press("Enter");
        await eventually(
          "the rename's message",
          () => page.getByRole("status").textContent(),
          "Renamed #work to #job in 3 items.",
        );
        const tagsOf = async () => [
          (await liveByTitle(serve, "Monday")).tags,
          (await liveByTitle(serve, "Tuesday")).tags,
          (await invokeBackEnd(serve, "get_task", { id: task.id })).tags,
        ];
        await eventually("job everywhere", tagsOf, [["job", "home"], ["job"], ["job"]]);
        await visible(page.getByRole("heading", { name: "job", exact: true, level: 2 }));
        await page.getByRole("button", { name: "Rename" }).click();
        await page.getByRole("button", { name: "Delete tag" }).click();
        await eventually(
          "the removal's message",
          () => page.getByRole("status").textContent(),
          "Deleted #job from 3 items.",
        );
        await eventually("job nowhere", tagsOf, [["home"], [], []]);
        await visible(page.getByText("Select a tag"));
      },
    ],
    [
      "vault health: no tidy claim after a failed load; the lists and their repairs",
      async ({ serve, page, dialogs }) => {
        // The session ends behind the page's back: the screen's first load is refused.
        await invokeBackEnd(serve, "profile_logout");
        await openFeature(page, "Vault Health");
        await visible(page.getByRole("alert"));
        await eventually(
          "the refresh button back",
          () => page.getByRole("button", { name: "Refresh" }).isEnabled(),
          true,
        );
        await eventually("no tidy claim", () => page.getByText("The vault is tidy").count(), 0);
        await page.screenshot({ path: join(shots, "vault-health-failed.png") });
        await page.reload();
        await visible(page.getByRole("heading", { name: "Who is using this vault?" }));
        await page.getByLabel("Username", { exact: true }).fill("admin");
        await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
        await page.getByRole("button", { name: "Sign in" }).click();
        await visible(page.getByRole("navigation", { name: "Features" }));

        const hub = await note(serve, "Hub");
        const [first] = await invokeBackEnd(serve, "get_document_blocks", { documentId: hub });
        await invokeBackEnd(serve, "update_block", {
          id: first.id,
          content: "See [[Missing piece]] and [[Missing piece]] and [[Monday]].",
        });
        await invokeBackEnd(serve, "refresh_document_links", { documentId: hub });
        await note(serve, "Ideas");
        await note(serve, "Ideas");
        await page.goto(`${serve.origin}/vault-health`);
        const broken = page.getByRole("region", { name: "Broken links" });
        await visible(broken.getByText("[[Missing piece]]"));
        await visible(broken.getByText("in Hub · 2×"));
        await visible(page.getByRole("region", { name: "Duplicate titles" }).getByText("Ideas").first());
        await page.screenshot({ path: join(shots, "vault-health.png"), fullPage: true });
        await page.getByRole("button", { name: "Merge into first" }).click();
        await eventually(
          "the merge question",
          async () => dialogs.at(-1),
          "Merge 1 note into the first one? The others move to the trash, so this can be undone from there.",
        );
        await visible(page.getByText("Merged 1 note into “Ideas”."));
        await eventually(
          "one Ideas left",
          async () => (await live(serve)).filter((doc) => doc.title === "Ideas").length,
          1,
        );
        await visible(page.getByText("Every title appears once."));
        await broken.getByRole("button", { name: "Create note" }).click();
        await page.waitForURL(/\/documents\/[^/]+$/);
        await eventually(
          "the target made",
          async () => (await liveByTitle(serve, "Missing piece"))?.id,
          (id) => typeof id === "string",
        );
        await page.goto(`${serve.origin}/vault-health`);
        await visible(page.getByText("Every [[link]] resolves."));
      },
    ],
  ],
});
