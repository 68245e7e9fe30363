import { describe, expect, it } from "vitest";
import { decodeGedcom, declaredCharset, unknownCharset } from "./gedcomCharsets";
import { message, value } from "./testOutcomes";
import { importedMessage, readTreeFile } from "./treeFiles";

/** Bytes from ASCII text and byte values, in order. */
function bytesOf(...parts: Array<string | number[]>): Uint8Array {
  const out: number[] = [];
  for (const part of parts) {
    if (typeof part === "string") for (const char of part) out.push(char.charCodeAt(0));
    else out.push(...part);
  }
  return new Uint8Array(out);
}

function utf16(text: string, littleEndian: boolean): Uint8Array {
  const out = new Uint8Array(2 + text.length * 2);
  const view = new DataView(out.buffer);
  view.setUint16(0, 0xfeff, littleEndian);
  for (let at = 0; at < text.length; at += 1) view.setUint16(2 + at * 2, text.charCodeAt(at), littleEndian);
  return out;
}

const head = (charset: string) => `0 HEAD\r\n1 CHAR ${charset}\r\n2 VERS 5.5.1\r\n0 @I1@ INDI\r\n1 NAME `;
const WHOLE = "\u0141 \u00e9 \u00f1 \u00df \u00f8";
const picked = (name: string, bytes: Uint8Array) => ({
  name,
  size: bytes.byteLength,
  arrayBuffer: async () => bytes.slice().buffer,
});

describe("GEDCOM files in each character set", () => {
  // One short file per set with as many of Ł, é, ñ, ß and ø as the set can hold, written byte by byte.
  it.each<[string, Uint8Array, string]>([
    [
      "ANSEL, marks before their letters",
      bytesOf(
        head("ANSEL"),
        [0xa1],
        " ",
        [0xe2],
        "e ",
        [0xe4],
        "n ",
        [0xcf],
        " ",
        [0xb2],
        " /M",
        [0xe8],
        "uller/\r\n0 TRLR\r\n",
      ),
      `${WHOLE} /M\u00fcller/`,
    ],
    [
      "ANSI (code page 1252)",
      bytesOf(head("ANSI"), [0xe9], " ", [0xf1], " ", [0xdf], " ", [0xf8], " /", [0x80], "/\r\n0 TRLR\r\n"),
      "\u00e9 \u00f1 \u00df \u00f8 /\u20ac/",
    ],
    [
      "IBMPC (code page 437)",
      bytesOf(head("IBMPC"), [0x82], " ", [0xa4], " ", [0xe1], " /", [0x9a], "/\r\n0 TRLR\r\n"),
      "\u00e9 \u00f1 \u00df /\u00dc/",
    ],
    ["ASCII", bytesOf(head("ASCII"), "L e n ss o /Oe/\r\n0 TRLR\r\n"), "L e n ss o /Oe/"],
    [
      "UTF-8 with its mark",
      new Uint8Array([0xef, 0xbb, 0xbf, ...new TextEncoder().encode(`${head("UTF-8")}${WHOLE} /x/\n0 TRLR\n`)]),
      `${WHOLE} /x/`,
    ],
    ["UTF-8 declared, no mark", new TextEncoder().encode(`${head("UTF-8")}${WHOLE} /x/\n0 TRLR\n`), `${WHOLE} /x/`],
    [
      "UTF-16 with its mark, little-endian",
      utf16(`${head("UNICODE")}${WHOLE} /x/\r\n0 TRLR\r\n`, true),
      `${WHOLE} /x/`,
    ],
    ["UTF-16 with its mark, big-endian", utf16(`${head("UNICODE")}${WHOLE} /x/\n0 TRLR\n`, false), `${WHOLE} /x/`],
  ])("%s: every letter arrives whole", async (_set, bytes, name) => {
    const { tree, notes } = value(await readTreeFile(picked("set.ged", bytes)));
    const person = tree.people[0]!;
    expect(`${person.given} /${person.surname}/`).toBe(name);
    expect(notes.unreadable).toBe(0);
  });

  it("turns ANSEL into composed letters: two marks on one letter, a mark on a capital, a mark before a line end kept", () => {
    const decoded = value(
      decodeGedcom(bytesOf(head("ANSEL"), [0xe3, 0xf2], "a ", [0xf0], "C ", [0xea], "A x", [0xe2], "\n0 TRLR\n")),
    );
    expect(decoded.text).toBe(`${head("ANSEL")}\u1ead \u00c7 \u00c5 x\u0301\n0 TRLR\n`);
    expect(decoded.unreadable).toBe(0);
  });

  it.each<[string, Uint8Array, number, string]>([
    [
      "ANSEL's undefined bytes",
      bytesOf(head("ANSEL"), "a", [0x80, 0xaf, 0xfc], "b\n0 TRLR\n"),
      3,
      "a\ufffd\ufffd\ufffdb",
    ],
    [
      "code page 1252's five holes",
      bytesOf(head("ANSI"), [0x81, 0x8d, 0x8f, 0x90, 0x9d], "\n0 TRLR\n"),
      5,
      "\ufffd".repeat(5),
    ],
    ["ASCII's upper half", bytesOf(head("ASCII"), "Ren", [0xe9], "\n0 TRLR\n"), 1, "Ren\ufffd"],
    ["a UTF-16 half pair", utf16(`${head("UNICODE")}a\ud800b\n0 TRLR\n`, true), 1, "a\ufffdb"],
  ])("counts %s as letters it could not read, never replacing one silently", async (_what, bytes, count, given) => {
    const { tree, notes } = value(await readTreeFile(picked("set.ged", bytes)));
    expect(tree.people[0]!.given).toBe(given);
    expect(notes.unreadable).toBe(count);
    expect(importedMessage(tree, notes)).toContain(
      `${count} letter${count === 1 ? "" : "s"} of the file could not be read`,
    );
  });

  it("refuses a set it cannot read by its name", async () => {
    expect(message(await readTreeFile(picked("mac.ged", bytesOf(head("MACINTOSH"), "x\n0 TRLR\n"))))).toBe(
      unknownCharset("MACINTOSH"),
    );
    expect(unknownCharset("MACINTOSH")).toContain("\u201cMACINTOSH\u201d");
  });

  it("reads the CHAR line of the HEAD only", () => {
    expect(declaredCharset(bytesOf("0 HEAD\n1 SOUR X\n2 CHAR ANSI\n1 CHAR ansel \n0 TRLR\n"))).toBe("ANSEL");
    expect(declaredCharset(bytesOf("0 HEAD\n1 SOUR X\n0 @I1@ INDI\n1 CHAR ANSI\n"))).toBe("");
    expect(declaredCharset(bytesOf("0 @I1@ INDI\n1 CHAR ANSI\n"))).toBe("");
  });
});
