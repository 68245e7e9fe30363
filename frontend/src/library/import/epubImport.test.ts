import { describe, expect, it } from "vitest";
import { epubBytes, epubEntries, zipBytes } from "../../../tests/books/bookFiles.mjs";
import { readEpubBook, resolveInPackage } from "./epubBook";
import { decodeEntities, htmlToText } from "./htmlText";

describe("htmlToText", () => {
  it("keeps the text, block ends as blank lines, drops scripts, styles and navigation", () => {
    const html =
      "<html><head><title>T</title></head><body><nav>Menu</nav><!-- note --><h1>Title</h1>" +
      "<p>One<br/>line &amp; <b>bold</b></p><SCRIPT>alert(1)</SCRIPT><hr><div>  Two\u00a0  words </div>\n\n\n<p>Three</p></body></html>";
    expect(htmlToText(html)).toBe("Title\n\nOne\nline & bold\n\nTwo words\n\nThree");
  });

  it.each([
    // Phrasing elements leave nothing, so punctuation stays against its word.
    ["<p><em>brace expansion</em>, then</p>", "brace expansion, then"],
    ["<p>a <a href='x.html'>link</a>; <strong>b</strong>.</p>", "a link; b."],
    ["<p>H<sub>2</sub>O and x<sup>2</sup>!</p>", "H2O and x2!"],
    ["<p><span class='c'>one</span><code>two</code><kbd>K</kbd></p>", "onetwoK"],
    ["<p><abbr>A</abbr><bdi>B</bdi><bdo dir='rtl'>C</bdo><cite>D</cite><data value='1'>E</data></p>", "ABCDE"],
    ["<p><dfn>F</dfn><i>G</i><mark>H</mark><q>I</q><s>J</s><samp>K</samp><small>L</small></p>", "FGHIJKL"],
    ["<p><time datetime='2020'>M</time><u>N</u><var>O</var><b>P</b><EM>Q</EM><span/>R</p>", "MNOPQR"],
    // Every other tag still parts words.
    ["<td>one</td><td>two</td>", "one two"],
    ["one<img src='x.png'>two", "one two"],
    ["<section>one</section><custom-tag>two</custom-tag><i-x>three</i-x>", "one\n\ntwo three"],
    ["<strike>one</strike><sample>two</sample><br/>three", "one two\nthree"],
  ])("%j reads %j", (html, expected) => {
    expect(htmlToText(html)).toBe(expected);
  });

  it.each([
    ["&amp; &lt;b&gt;", "& <b>"],
    ["caf&#233; &#x2014; &#X41;", "café — A"],
    ["&bogus; &#0; &#1114112;", "&bogus; &#0; &#1114112;"],
    ["&NBSP;&hellip;&copy;", " …\u00a9"],
  ])("decodes %j", (text, expected) => {
    expect(decodeEntities(text)).toBe(expected);
  });
});

describe("resolveInPackage", () => {
  it.each([
    ["OEBPS", "text/c1.xhtml#part", "OEBPS/text/c1.xhtml"],
    ["", "./c1.xhtml", "c1.xhtml"],
    ["OEBPS/sub", "../text/c2.xhtml", "OEBPS/text/c2.xhtml"],
    ["", "../../x", "x"],
  ])("%j + %j → %j", (folder, href, path) => {
    expect(resolveInPackage(folder, href)).toBe(path);
  });
});

const book = {
  title: "The Long Road",
  author: "Ada Writer",
  chapters: [
    { title: "Chapter One", paragraphs: ["It began at dawn.", "The road was long."] },
    { paragraphs: ["No heading here."] },
  ],
};

describe("readEpubBook", () => {
  it("reads title, author and the spine's chapters, each heading taken off its text", async () => {
    const result = await readEpubBook(await epubBytes(book), "road.epub");
    expect(result).toEqual({
      title: "The Long Road",
      author: "Ada Writer",
      chapters: [
        { title: "Chapter One", content: "It began at dawn.\n\nThe road was long.", order: 0 },
        { title: "Chapter 2", content: "No heading here.", order: 1 },
      ],
    });
  });

  it("tells the chapter files read so far, a missing one counted too", async () => {
    const told: string[] = [];
    const bytes = await epubBytes({ ...book, spineExtra: ["missing.xhtml"] });
    await readEpubBook(bytes, "road.epub", (done, total) => told.push(`${done}/${total}`));
    expect(told).toEqual(["0/3", "1/3", "2/3", "3/3"]);
  });

  it("skips spine files missing from the archive, also paths that climb out of it", async () => {
    const bytes = await epubBytes({ ...book, spineExtra: ["missing.xhtml", "../../../etc/passwd"] });
    expect((await readEpubBook(bytes, "road.epub")).chapters).toHaveLength(2);
  });

  it("finds entries by escaped names and by letter case, and falls back to the file name and author", async () => {
    const entries = epubEntries({ chapters: [{ paragraphs: ["Only text."] }], folder: "" });
    const opf = (entries["content.opf"] ?? "").replace('href="text/c1.xhtml"', 'href="TEXT/c%31.xhtml"');
    const result = await readEpubBook(await zipBytes({ ...entries, "content.opf": opf }), "My_Book.epub");
    expect(result).toEqual({
      title: "My Book",
      author: "Unknown author",
      chapters: [{ title: "Chapter 1", content: "Only text.", order: 0 }],
    });
  });

  it("reads every HTML file by name when the spine names none, and finds the package without a container", async () => {
    const result = await readEpubBook(
      await zipBytes({
        "b.opf": "<package><manifest/></package>",
        "z.html": "<p>Last</p>",
        "a/b.xhtml": "<h2>First\nline</h2><p>Body</p>",
      }),
      "x.epub",
    );
    expect(result.chapters).toEqual([
      { title: "First", content: "line\n\nBody", order: 0 },
      { title: "Chapter 2", content: "Last", order: 1 },
    ]);
  });

  it("keeps a right-to-left book's headings and declared direction", async () => {
    const arabic = {
      title: "الفصل الأول",
      paragraphs: [],
      html: "<h2>مقدمة <em>قصيرة</em></h2><p>قال الراوي.</p><h3></h3><h4>هامش</h4>",
      rootAttributes: 'dir="rtl" lang="ar" xml:lang="ar"',
    };
    const result = await readEpubBook(
      await epubBytes({
        title: "كتاب",
        chapters: [
          arabic,
          // Declared right to left, opening with a Latin word: the mark of its direction leads it.
          { title: "", paragraphs: ["EPUB 3 كتاب"], rootAttributes: 'dir="rtl"' },
          // The book's page progression is the direction of a file that declares none.
          { title: "Two", paragraphs: ["1948."] },
          // Its own language, which xml:lang names before lang does.
          { title: "Three", paragraphs: ["Left to right."], rootAttributes: 'dir="ltr" xml:lang="en-GB" lang="fr"' },
          { title: "Four", paragraphs: ["Bad tag."], rootAttributes: 'lang="not a tag"' },
        ],
        progression: "rtl",
        language: " ar ",
      }),
      "arabic.epub",
    );
    expect(result.chapters).toEqual([
      {
        title: "الفصل الأول",
        content: "## مقدمة قصيرة\n\nقال الراوي.\n\n#### هامش",
        order: 0,
      },
      { title: "Chapter 2", content: "‏EPUB 3 كتاب", order: 1 },
      { title: "Two", content: "‏1948.", order: 2 },
      { title: "Three", content: "Left to right.", order: 3 },
      { title: "Four", content: "‏Bad tag.", order: 4 },
    ]);
    // The book's language, and each chapter's own where it differs (the first one's is the book's).
    expect(result.languages).toEqual({ language: "ar", chapters: new Map([[3, "en-GB"]]) });
  });

  it("reads a book of five thousand chapters", async () => {
    const chapters = Array.from({ length: 5000 }, (_, n) => ({ paragraphs: [`Part ${n + 1} of the tale.`] }));
    const result = await readEpubBook(await epubBytes({ title: "Long", chapters }), "long.epub");
    expect([result.chapters.length, result.chapters[4999]?.content]).toEqual([5000, "Part 5000 of the tale."]);
  }, 60000);

  it.each([
    [
      "not an archive",
      async () => new TextEncoder().encode("just some text"),
      "bad.epub is not a readable EPUB archive.",
    ],
    [
      "a cut-off archive",
      async () => (await epubBytes(book)).slice(0, 200),
      "bad.epub is not a readable EPUB archive.",
    ],
    [
      "no package",
      async () => zipBytes({ "a.xhtml": "<p>x</p>" }),
      "bad.epub is missing its OPF package, so it is not a valid EPUB.",
    ],
    [
      "a missing package document",
      async () => zipBytes({ "META-INF/container.xml": "<rootfile full-path='OPS/book.opf'/>" }),
      "bad.epub is missing its package document (OPS/book.opf).",
    ],
    [
      "only empty chapters",
      async () => epubBytes({ chapters: [{ paragraphs: [" "] }, { paragraphs: [] }] }),
      "bad.epub contains no readable text. It may be a comic or a fixed-layout book.",
    ],
  ])("refuses %s", async (_, bytes, message) => {
    await expect(readEpubBook(await bytes(), "bad.epub")).rejects.toThrow(message);
  });
});
