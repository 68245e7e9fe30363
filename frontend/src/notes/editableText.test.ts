// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import {
  caretOffset,
  readEditableText,
  selectText,
  selectionStartOffset,
  setCaret,
  textOffsetOf,
  writeEditableText,
} from "./editableText";

function host(build: (root: HTMLElement) => void): HTMLElement {
  const root = document.createElement("div");
  build(root);
  document.body.replaceChildren(root);
  return root;
}

const text = (value: string) => document.createTextNode(value);
const br = () => document.createElement("br");
function element(tag: string, ...children: Node[]): HTMLElement {
  const made = document.createElement(tag);
  made.append(...children);
  return made;
}

describe("reading what the browser left in an edited block", () => {
  it.each([
    ["one text node", () => [text("**bold** and @[A](doc:1)")], "**bold** and @[A](doc:1)"],
    ["split text nodes", () => [text("ab"), text("cd")], "abcd"],
    ["a line break element", () => [text("a"), br(), text("b")], "a\nb"],
    ["a holder for an empty last line", () => [text("a"), br(), br()], "a\n"],
    ["only the holder", () => [br()], ""],
    ["line containers", () => [text("a"), element("div", text("b")), element("div", text("c"))], "a\nb\nc"],
    ["a container after a line feed", () => [text("a\n"), element("div", text("b"))], "a\nb"],
    ["a container holding a holder", () => [text("a"), element("div", br())], "a\n"],
    ["formatting the browser added", () => [text("a"), element("b", text("b")), text("c")], "abc"],
  ])("%s", (_name, children, expected) => {
    const root = host((r) => r.append(...children()));
    expect(readEditableText(root)).toBe(expected);
  });

  it("writing and reading give the same text, with a holder for a last empty line", () => {
    for (const value of ["", "plain", "two\nlines", "ends with\n", "\n\n"]) {
      const root = host(() => {});
      writeEditableText(root, value);
      expect(readEditableText(root)).toBe(value);
    }
    const root = host(() => {});
    writeEditableText(root, "x\n");
    expect(root.lastChild?.nodeName).toBe("BR");
  });
});

describe("places in the text", () => {
  it("maps points in text nodes, after breaks and inside containers", () => {
    const first = text("ab");
    const second = text("cd");
    const line = element("div", second);
    const brk = br();
    const root = host((r) => r.append(first, brk, text("x"), line));
    expect(readEditableText(root)).toBe("ab\nx\ncd");
    expect(textOffsetOf(root, first, 1)).toBe(1);
    expect(textOffsetOf(root, root, 1)).toBe(2); // before the break
    expect(textOffsetOf(root, root, 2)).toBe(3); // after it
    expect(textOffsetOf(root, second, 2)).toBe(7);
    expect(textOffsetOf(root, line, 0)).toBe(5);
    expect(textOffsetOf(root, document.body, 0)).toBeNull();
  });

  it("the caret set at an offset reads back as that offset", () => {
    const root = host((r) => r.append(text("ab"), br(), text("cd")));
    for (const offset of [0, 1, 2, 3, 4, 5]) {
      setCaret(root, offset);
      expect(caretOffset(root)).toBe(Math.min(offset, 5));
    }
  });

  it("a text selected either way round starts at its smaller offset, over a line break too", () => {
    const root = host((r) => r.append(text("ab"), br(), text("cd")));
    for (const [anchor, focus] of [
      [1, 4],
      [4, 1],
      [0, 5],
      [3, 3],
    ] as const) {
      selectText(root, anchor, focus);
      expect(selectionStartOffset(root)).toBe(Math.min(anchor, focus));
      expect(caretOffset(root)).toBe(focus);
    }
    const plain = host((r) => r.append(text("select these")));
    selectText(plain, 12, 7);
    expect(document.getSelection()?.toString()).toBe("these");
  });

  it("a caret outside the element has no offset", () => {
    const root = host((r) => r.append(text("ab")));
    const other = document.body.appendChild(element("p", text("elsewhere")));
    setCaret(other, 2);
    expect(caretOffset(root)).toBeNull();
  });
});
