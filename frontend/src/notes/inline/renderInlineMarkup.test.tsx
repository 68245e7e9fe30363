// @vitest-environment jsdom
import { renderToStaticMarkup } from "react-dom/server";
import { describe, expect, it } from "vitest";
import { parseInline, shownText, storedOffset } from "./inlineSyntax";
import { renderInlineMarkup } from "./renderInlineMarkup";

// The rendered elements in a compact form: an element as its tag, the
// attributes that carry meaning, and its children in brackets; text as a
// quoted string. The plain wrappers of text stretches are left out.
const MEANINGFUL = ["data-doc-id", "data-mention", "data-wiki-link", "data-footnote-ref", "style"];

function shapeOf(node: Node): string {
  if (node.nodeType === Node.TEXT_NODE) return JSON.stringify(node.textContent);
  const element = node as Element;
  const children = Array.from(element.childNodes).map(shapeOf).join(" ");
  const tag = element.tagName.toLowerCase();
  if (tag === "span" && element.attributes.length === 0) return children;
  const attributes = Array.from(element.attributes)
    .filter((attribute) => MEANINGFUL.includes(attribute.name))
    .map((attribute) => (attribute.value === "" ? attribute.name : `${attribute.name}=${attribute.value}`));
  const marked = tag === "mark" && element.className.includes("bg-sun") ? "found" : tag;
  return `${marked}${attributes.length ? `{${attributes.join(",")}}` : ""}[${children}]`;
}

function rendered(text: string, search = ""): HTMLElement {
  const host = document.createElement("div");
  const markup = renderToStaticMarkup(<>{renderInlineMarkup(text, search)}</>);
  // The test reads the markup back through the parser to see what a browser would build.
  host.append(...Array.from(new DOMParser().parseFromString(`<body>${markup}</body>`, "text/html").body.childNodes));
  return host;
}

const shape = (text: string, search = "") => Array.from(rendered(text, search).childNodes).map(shapeOf).join(" ");

const HIGHLIGHT = "style=background-color:#FFCC00;color:#000;padding:0 2px";
const CODE = "style=background:#0a0a0f;padding:2px 4px;border-radius:4px;font-family:monospace";

describe("renderInlineMarkup: inputs and the elements they give", () => {
  it.each([
    ["", ""],
    ["plain words", '"plain words"'],
    ["**bold** then *italic*", 'strong["bold"] " then " em["italic"]'],
    ["~~struck~~ then ~low~", 's["struck"] " then " sub["low"]'],
    ["__under__", 'u["under"]'],
    ["==marked==", `mark{${HIGHLIGHT}}["marked"]`],
    ["`x = 1`", `code{${CODE}}["x = 1"]`],
    ["E = mc^2^", '"E = mc" sup["2"]'],
    ["H~2~O", '"H" sub["2"] "O"'],
    // Bold runs first and takes the shortest stretch, so three asterisks leave one over.
    ["***both***", 'strong["*both"] "*"'],
    ["*a **b** c*", 'em["a " strong["b"] " c"]'],
    ["[[**Bold** page]]", 'span{data-wiki-link=**Bold** page}["[[" strong["Bold"] " page" "]]"]'],
    ["see @[Alpha note](doc:abc-1) now", '"see " span{data-mention,data-doc-id=abc-1}["@" "Alpha note"] " now"'],
    ["@[**Big**](doc:7)", 'span{data-mention,data-doc-id=7}["@" strong["Big"]]'],
    ["[[Other note]]", 'span{data-wiki-link=Other note}["[[" "Other note" "]]"]'],
    ["a claim[^1].", '"a claim" sup{data-footnote-ref}["[^" "1" "]"] "."'],
    ["[^1]: the definition", '"[^1]: the definition"'],
    ["one[^a] two[^b]", '"one" sup{data-footnote-ref}["[^" "a" "]"] " two" sup{data-footnote-ref}["[^" "b" "]"]'],
    // Shortest occurrences, never across a line break, at least one character inside.
    ["**a** b **c**", 'strong["a"] " b " strong["c"]'],
    ["**over\nlines**", '"**over\\nlines**"'],
    ["****", 'em["*"] "*"'],
    ["**", '"**"'],
    ["[[]]", '"[[]]"'],
    ["@[](doc:1)", '"@[](doc:1)"'],
    ["@[x](doc:)", '"@[x](doc:)"'],
    ["a * b", '"a * b"'],
    // A marker left open or crossing another element stays text.
    ["**a *b** c*", 'strong["a *b"] " c*"'],
    // Inline code is literal: no other rule looks inside it, and it binds before them.
    [
      "Only `*`, `**`, `***` for italic",
      `"Only " code{${CODE}}["*"] ", " code{${CODE}}["**"] ", " code{${CODE}}["***"] " for italic"`,
    ],
    ["`**not bold**` and `[[not a link]]`", `code{${CODE}}["**not bold**"] " and " code{${CODE}}["[[not a link]]"]`],
    ["`a^b^ ~c~ @[x](doc:1) [^1]`", `code{${CODE}}["a^b^ ~c~ @[x](doc:1) [^1]"]`],
    ["**bold `code` bold**", `strong["bold " code{${CODE}}["code"] " bold"]`],
    ["*a `b* c`", `"*a " code{${CODE}}["b* c"]`],
  ])("%j", (input, expected) => {
    expect(shape(input)).toBe(expected);
  });
});

describe("renderInlineMarkup: hostile text stays text", () => {
  it.each([
    "<script>alert(1)</script>",
    '<img src=x onerror="alert(1)">',
    "**<b onclick=alert(1)>x</b>**",
    '" onmouseover="alert(1)',
    "' autofocus onfocus='alert(1)",
    "&lt;not an entity&gt; &amp;",
    "[[javascript:alert(1)]]",
    '[[" onclick="alert(1)]]',
    "@[click](doc:javascript:alert(1))",
    '@[x](doc:" onclick="alert(1)")',
    "@[x](doc:[[inner]])",
    "==<style>body{display:none}</style>==",
    "`</code><script>x</script>`",
  ])("%j", (input) => {
    const host = rendered(input);
    expect(host.textContent).toBe(shownText(input));
    const elements = Array.from(host.querySelectorAll("*"));
    const allowed = new Set(["SPAN", "STRONG", "EM", "U", "S", "MARK", "CODE", "SUP", "SUB"]);
    expect(elements.filter((element) => !allowed.has(element.tagName))).toEqual([]);
    const attributes = elements.flatMap((element) => Array.from(element.attributes).map((a) => a.name));
    expect(attributes.filter((name) => !["class", "style", ...MEANINGFUL].includes(name))).toEqual([]);
  });

  it("a mention's id is data, never parsed into elements or attributes", () => {
    expect(shape('@[x](doc:" onclick="alert(1))')).toBe(
      'span{data-mention,data-doc-id=" onclick="alert(1}["@" "x"] ")"',
    );
    expect(shape("@[x](doc:[[inner]])")).toBe('span{data-mention,data-doc-id=[[inner]]}["@" "x"]');
    expect(shape("@[x](doc:**b**)")).toBe('"@[x](doc:" strong["b"] ")"');
  });

  it("markup-like text keeps every character", () => {
    expect(shape("<b>x</b>")).toBe('"<b>x</b>"');
    expect(shape("**<i>")).toBe('"**<i>"');
    expect(shape("**<i>**")).toBe('strong["<i>"]');
  });
});

describe("renderInlineMarkup: the search marks shown text only", () => {
  it.each([
    ["a word and a Word", "word", '"a " found["word"] " and a " found["Word"]'],
    ["==padding== padding", "padding", `mark{${HIGHLIGHT}}[found["padding"]] " " found["padding"]`],
    ["@[Alpha](doc:doc-1)", "doc", 'span{data-mention,data-doc-id=doc-1}["@" "Alpha"]'],
    ["[[Page]]", "page", 'span{data-wiki-link=Page}["[[" found["Page"] "]]"]'],
    ["a.b a+b", "a+b", '"a.b " found["a+b"]'],
    ["nothing", "   ", '"nothing"'],
    ["ÉTÉ été", "été", 'found["ÉTÉ"] " " found["été"]'],
  ])("%j searched for %j", (input, search, expected) => {
    expect(shape(input, search)).toBe(expected);
  });
});

describe("positions in the stored text", () => {
  it("every token knows where it stands", () => {
    const text = "x **b** @[L](doc:9) [[T]] [^n]";
    const nodes = parseInline(text);
    const spans = nodes
      .filter((node) => node.kind !== "text")
      .map((node) => text.slice(node.start, (node as { end: number }).end));
    expect(spans).toEqual(["**b**", "@[L](doc:9)", "[[T]]", "[^n]"]);
  });

  it.each([
    ["plain", 3, 3],
    ["**bold** x", 0, 2],
    ["**bold** x", 4, 6],
    ["**bold** x", 5, 9],
    ["@[Label](doc:1) x", 1, 1],
    ["@[Label](doc:1) x", 3, 4],
    ["@[Label](doc:1) x", 7, 16],
    ["[[T]] x", 5, 5],
    ["text", 99, 4],
  ])("shown offset in %j: %i is stored offset %i", (text, shown, stored) => {
    expect(storedOffset(text, shown)).toBe(stored);
  });

  it("the shown text drops format markers and mention targets only", () => {
    expect(shownText("**a** @[L](doc:1) [[b]] [^c] ~d~")).toBe("a @L [[b]] [^c] d");
  });

  it("a long line of openers without closers parses quickly", () => {
    const hostile = "@[".repeat(20000) + "*".repeat(1) + "[^".repeat(20000) + "[[".repeat(20000);
    const started = performance.now();
    expect(shownText(hostile)).toBe(hostile);
    expect(performance.now() - started).toBeLessThan(5000);
  });
});
