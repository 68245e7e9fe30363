// The reading library in the real page against the real back-end: books of
// every kind imported from files the test makes, seen on the shelf, read
// with the contents, searched, bookmarked and reopened where they were left;
// files that are not what they claim give their messages and the page
// stays usable.
import assert from "node:assert/strict";
import { closeSync, mkdtempSync, openSync, rmSync, ftruncateSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { damagedPdfBytes, epubBytes, pdfBytes } from "../books/bookFiles.mjs";
import { browserSuite, eventually, invokeBackEnd, shots, visible } from "./harness.mjs";
import { firstSignIn } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-58";
const PASSWORD = "Reads-Every-Night-2026";

const paragraphs = (chapter, count) =>
  Array.from(
    { length: count },
    (_, n) =>
      `Paragraph ${n + 1} of ${chapter}: the travellers walked on through the hills, and the evening light fell long across the road.`,
  );

const EPUB = {
  title: "The Long Road",
  author: "Ada Writer",
  chapters: [
    { title: "Setting Out", paragraphs: paragraphs("setting out", 40) },
    {
      title: "The River",
      paragraphs: [...paragraphs("the river", 30), "At the ford they met a heron called Wendelin."],
    },
    { title: "Home Again", paragraphs: paragraphs("home again", 40) },
  ],
};

const file = (name, buffer, mimeType = "application/octet-stream") => ({ name, mimeType, buffer: Buffer.from(buffer) });

const bookFiles = async () => [
  file("long_road.epub", await epubBytes(EPUB), "application/epub+zip"),
  file(
    "Storm_Tale.pdf",
    pdfBytes([["CHAPTER ONE"], ["It was a dark and stormy night;", "the rain fell in torrents."]]),
    "application/pdf",
  ),
  file("Plain_Notes.txt", "PART ONE\n\nA plain text book with one short chapter.", "text/plain"),
  file("Marked.md", "# Marked\n\nA *Markdown* book keeps its marks.", "text/markdown"),
  file(
    "shelf.json",
    JSON.stringify({
      books: [
        {
          id: "bundle-1",
          title: "Bundled First",
          author: "Bea",
          chapters: [{ title: "Only", content: "First bundled text." }],
        },
        { id: "bundle-2", title: "Bundled Second", chapters: [{ content: "Second bundled text." }] },
      ],
    }),
    "application/json",
  ),
];

const spine = (page, title) => page.getByRole("button", { name: `Open ${title}`, exact: true });
const alertText = (page) => page.getByRole("alert").first().textContent();
const statusText = (page) => page.getByRole("status").first().textContent();
const reader = (page) => page.locator("[data-reader-page]");
const chapterHeading = async (page) => (await visible(reader(page).locator("h1"))).textContent();
const storedState = (page, id) =>
  page.evaluate((bookId) => JSON.parse(localStorage.getItem("ostravell.reader.state.v1") ?? "{}")[bookId] ?? null, id);
const scrollRatio = (page) =>
  reader(page).evaluate((el) => el.scrollTop / Math.max(1, el.scrollHeight - el.clientHeight));

async function openLibrary(page, origin) {
  await page.goto(`${origin}/reading`);
  await visible(page.getByRole("heading", { name: "The Library" }));
}

async function addFiles(page, files) {
  const dialog = page.getByRole("dialog", { name: "Add to Library" });
  if (!(await dialog.isVisible())) await page.getByRole("button", { name: "Add Book" }).first().click();
  await visible(dialog);
  await page.getByLabel("Book files").setInputFiles(files);
}

async function openBook(page, title) {
  await (await visible(spine(page, title))).click();
  await visible(reader(page));
}

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },
  acceptDialogs: true,
  prepare({ page }) {
    const requests = [];
    page.on("request", (request) => requests.push(request.url()));
    return { requests, scratch: mkdtempSync(join(tmpdir(), "ostravellium-books-")) };
  },
  finish({ scratch }) {
    rmSync(scratch, { recursive: true, force: true });
  },

  tests: [
    [
      "the administrator signs in and finds an empty shelf",
      async ({ serve, page }) => {
        await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
        await openLibrary(page, serve.origin);
        await visible(page.getByRole("heading", { name: "Your Bookshelf is Empty" }));
        await visible(page.getByRole("img", { name: "An empty glass bookshelf" }));
        await page.screenshot({ path: join(shots, "library-empty.png") });
      },
    ],
    [
      "books of every kind are imported and stand on the shelf",
      async ({ serve, page }) => {
        await addFiles(page, await bookFiles());
        await eventually("the import's report", () => statusText(page), "Imported 6 books.");
        for (const title of [
          "The Long Road",
          "Storm Tale",
          "Plain Notes",
          "Marked",
          "Bundled First",
          "Bundled Second",
        ]) {
          await visible(spine(page, title));
        }
        const stored = await invokeBackEnd(serve, "list_library_books");
        assert.deepEqual(stored.map((book) => book.file_type).sort(), ["epub", "json", "json", "md", "pdf", "txt"]);
        assert.equal(stored.find((book) => book.title === "Storm Tale").chapters[0].title, "CHAPTER ONE");
        await eventually(
          "the dialog closed after a clean import",
          () => page.getByRole("dialog", { name: "Add to Library" }).count(),
          0,
        );
        await eventually("the header's count", () => page.getByText("6 books in your collection").count(), 1);
        await page.screenshot({ path: join(shots, "library-shelf.png"), fullPage: true });
      },
    ],
    [
      "files that are not what they claim give their messages and the page stays usable",
      async ({ serve, page, requests, scratch }) => {
        // A file of 200 MB, made sparse on disk: refused by its size before it is read.
        const huge = join(scratch, "huge.txt");
        const descriptor = openSync(huge, "w");
        ftruncateSync(descriptor, 200 * 1024 * 1024);
        closeSync(descriptor);
        const climbing = await epubBytes({ title: "Climber", chapters: [], spineExtra: ["../../x.xhtml"] });
        await addFiles(page, [
          file("fake.epub", "only words, no archive"),
          file("climber.epub", climbing),
          file("broken.pdf", damagedPdfBytes()),
          file("locked.pdf", pdfBytes([["Secret words of the locked book."]], { locked: true })),
          file("scan.pdf", pdfBytes([{ drawing: true }])),
          file("kindle.mobi", "MOBI"),
        ]);
        const expected = [
          "fake.epub: fake.epub is not a readable EPUB archive.",
          "climber.epub: climber.epub contains no readable text. It may be a comic or a fixed-layout book.",
          "broken.pdf: broken.pdf could not be read as a PDF. It may be damaged.",
          "locked.pdf: locked.pdf is password-protected. Remove the password and import it again.",
          "scan.pdf: scan.pdf has no text layer, so it is probably a scan. Run it through OCR (or convert it to EPUB) first.",
          "kindle.mobi: MOBI is an Amazon format this reader cannot open. Convert the book to EPUB (Calibre can do it) and import that.",
        ];
        await eventually("every file's message", () => alertText(page), `Could not import ${expected.join(" · ")}`);
        await page.screenshot({ path: join(shots, "library-import-failures.png") });
        // Four PDFs read so far: the PDF library and its worker came once, from the program itself.
        const fetched = (pattern) => requests.filter((url) => pattern.test(new URL(url).pathname));
        assert.deepEqual(fetched(/^\/pdf\/pdf\.worker\.min\.mjs$/).length, 1);
        assert.deepEqual(fetched(/^\/assets\/pdf-[A-Za-z0-9_-]{8}\.js$/).length, 1);
        assert.deepEqual(
          requests.filter(
            (url) => !url.startsWith(`${serve.origin}/`) && !url.startsWith("blob:") && !url.startsWith("data:"),
          ),
          [],
        );
        await page.getByLabel("Book files").setInputFiles(huge);
        await eventually(
          "the huge file's message",
          () => alertText(page),
          "Could not import huge.txt: huge.txt is larger than 100 MB, too large to import as a book.",
        );
        await page.getByRole("button", { name: "Close", exact: true }).click();
        await eventually("the shelf unchanged", () => page.getByText("6 books in your collection").count(), 1);
      },
    ],
    [
      "a book of five thousand chapters opens with its contents",
      async ({ page }) => {
        const text = Array.from({ length: 5000 }, (_, n) => `Chapter ${n + 1}\n\nThe words of part ${n + 1}.`).join(
          "\n\n",
        );
        await addFiles(page, [file("Many_Parts.txt", text, "text/plain")]);
        await eventually("the long book's import", () => statusText(page), "Imported 1 book.");
        await openBook(page, "Many Parts");
        await page.keyboard.press("t");
        const contents = await visible(page.getByRole("dialog", { name: "Contents" }));
        await eventually("all chapters listed", () => contents.getByRole("listitem").count(), 5000);
        await contents.getByRole("button", { name: /^5000\s*Chapter 5000/ }).click();
        await eventually("the last chapter shown", () => chapterHeading(page), "Chapter 5000");
        await page.keyboard.press("Escape");
        await visible(page.getByRole("heading", { name: "The Library" }));
      },
    ],
    [
      "the reader goes through the book with the contents and the keys",
      async ({ page }) => {
        await openBook(page, "The Long Road");
        await eventually("the first chapter", () => chapterHeading(page), "Setting Out");
        await visible(page.getByText("Ada Writer · Chapter 1 of 3"));
        await page.screenshot({ path: join(shots, "reader-page.png") });
        await page.getByRole("button", { name: "Contents", exact: true }).click();
        const contents = await visible(page.getByRole("dialog", { name: "Contents" }));
        await page.screenshot({ path: join(shots, "reader-contents.png") });
        await contents.getByRole("button", { name: /Home Again/ }).click();
        await eventually("the chosen chapter", () => chapterHeading(page), "Home Again");
        await eventually("the contents closed", () => page.getByRole("dialog", { name: "Contents" }).count(), 0);
        await page.keyboard.press("ArrowLeft");
        await eventually("the chapter before", () => chapterHeading(page), "The River");
        await page.getByRole("button", { name: "Next", exact: true }).click();
        await eventually("the next chapter", () => chapterHeading(page), "Home Again");
      },
    ],
    [
      "a search in the book finds the chapter, opens it at the hit and marks the matches",
      async ({ page }) => {
        await page.keyboard.press("f");
        const search = await visible(page.getByRole("dialog", { name: "Search this book" }));
        // The F that opened the panel is not typed into its field; what follows is.
        await eventually(
          "the search field focused",
          () => search.getByRole("searchbox").evaluate((field) => field === document.activeElement),
          true,
        );
        await page.keyboard.type("we");
        await eventually("only the letters typed after F", () => search.getByRole("searchbox").inputValue(), "we");
        await search.getByRole("searchbox").fill("w");
        await visible(search.getByText("Type at least two characters."));
        await search.getByRole("searchbox").fill("wendelin");
        await visible(search.getByText("1 chapter matches"));
        await search.getByRole("searchbox").press("t");
        await eventually(
          "the letter typed, not the contents opened",
          () => search.getByRole("searchbox").inputValue(),
          "wendelint",
        );
        await search.getByRole("searchbox").fill("heron");
        await page.screenshot({ path: join(shots, "reader-search.png") });
        await search.getByRole("button", { name: /The River/ }).click();
        await eventually("the hit's chapter", () => chapterHeading(page), "The River");
        await eventually("the match marked in the page", () => reader(page).locator("mark").allTextContents(), [
          "heron",
        ]);
        await eventually(
          "the page scrolled to the hit",
          () => scrollRatio(page),
          (ratio) => ratio > 0.8,
        );
      },
    ],
    [
      "a bookmark and the place in the book are kept for the next opening",
      async ({ serve, page }) => {
        await page.keyboard.press("ArrowRight");
        await eventually("the last chapter", () => chapterHeading(page), "Home Again");
        await reader(page).evaluate((el) =>
          el.scrollTo({ top: (el.scrollHeight - el.clientHeight) / 2, behavior: "instant" }),
        );
        await page.keyboard.press("b");
        await visible(page.getByRole("status").getByText("Bookmarked"));
        await visible(page.getByRole("button", { name: "Remove bookmark" }));
        await page.getByRole("button", { name: "Bookmarks (1)" }).click();
        const marks = await visible(page.getByRole("dialog", { name: "Bookmarks" }));
        await visible(marks.getByText(/^Paragraph 2\d of home again/));
        await page.screenshot({ path: join(shots, "reader-bookmarks.png") });
        await page.keyboard.press("Escape");
        const longRoad = (await invokeBackEnd(serve, "list_library_books")).find(
          (book) => book.title === "The Long Road",
        ).id;
        await eventually(
          "the place and the bookmark stored",
          async () => {
            const state = await storedState(page, longRoad);
            return (
              state &&
              state.chapterIndex === 2 &&
              state.ratio > 0.4 &&
              state.ratio < 0.6 &&
              state.bookmarks.length === 1
            );
          },
          true,
        );
        await page.keyboard.press("Escape");
        await visible(page.getByRole("heading", { name: "The Library" }));
        await openBook(page, "The Long Road");
        await eventually("the chapter left open", () => chapterHeading(page), "Home Again");
        await visible(page.getByRole("status").getByText(/^Resumed \d+% into “The Long Road”$/));
        await eventually(
          "the scroll position restored",
          () => scrollRatio(page),
          (ratio) => ratio > 0.4 && ratio < 0.6,
        );
        await visible(page.getByRole("button", { name: "Bookmarks (1)" }));
        await page.getByRole("button", { name: "Reading settings" }).click();
        await page.getByRole("button", { name: /Night/ }).click();
        await eventually(
          "the night theme",
          () => page.locator("[data-reader-theme]").getAttribute("data-reader-theme"),
          "night",
        );
        await page.screenshot({ path: join(shots, "reader-settings-night.png") });
        await page.keyboard.press("Escape");
        await page.keyboard.press("Escape");
      },
    ],
    [
      "a book is removed from the shelf after the question",
      async ({ serve, page, dialogs }) => {
        await visible(page.getByRole("heading", { name: "The Library" }));
        await spine(page, "Marked").hover();
        await (await visible(page.getByRole("button", { name: "Remove Marked" }))).click();
        await eventually("the removal's report", () => statusText(page), 'Removed "Marked".');
        assert.ok(dialogs.includes('Remove "Marked" from your library?'));
        await eventually(
          "the book gone from the back-end",
          async () => (await invokeBackEnd(serve, "list_library_books")).some((b) => b.title === "Marked"),
          false,
        );
        await eventually("the spine gone", () => spine(page, "Marked").count(), 0);
      },
    ],
  ],
});
