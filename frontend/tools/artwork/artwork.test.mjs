import { readFileSync } from "node:fs";
import { inflateSync } from "node:zlib";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { flattenPath } from "./glyphs.mjs";
import { appIcons, drawTile, pictures, render } from "./draw.mjs";
import { crc32, encodePng, pngHeader } from "./png.mjs";

const publicDir = fileURLToPath(new URL("../../public/", import.meta.url));
const packagingDir = fileURLToPath(new URL("../../../packaging/", import.meta.url));
const names = JSON.parse(readFileSync(fileURLToPath(new URL("../../src/theme/artwork-names.json", import.meta.url)), "utf8"));

/** The pixels of a PNG this encoder wrote (every row Paeth-filtered). */
function pixelsOf(png) {
  const chunks = [];
  for (let at = 8; at < png.length; ) {
    const length = png.readUInt32BE(at);
    const type = png.toString("ascii", at + 4, at + 8);
    if (type === "IDAT") chunks.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const { width, height } = pngHeader(png);
  const raw = inflateSync(Buffer.concat(chunks));
  const stride = width * 4;
  const out = new Uint8Array(stride * height);
  for (let y = 0; y < height; y++) {
    expect(raw[y * (stride + 1)]).toBe(4);
    for (let x = 0; x < stride; x++) {
      const a = x >= 4 ? out[y * stride + x - 4] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= 4 && y > 0 ? out[(y - 1) * stride + x - 4] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a);
      const pb = Math.abs(p - b);
      const pc = Math.abs(p - c);
      const predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      out[y * stride + x] = (raw[y * (stride + 1) + 1 + x] + predictor) & 0xff;
    }
  }
  return out;
}

describe("PNG encoder", () => {
  it("computes the standard CRC-32", () => {
    expect(crc32(Buffer.from("123456789"))).toBe(0xcbf43926);
    expect(crc32(Buffer.alloc(0))).toBe(0);
  });

  it("writes a readable 8-bit RGBA file whose pixels read back", () => {
    const pixels = new Uint8Array([255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40, 1, 2, 3, 4, 250, 251, 252, 253]);
    const png = encodePng(3, 2, pixels);
    expect(pngHeader(png)).toEqual({ width: 3, height: 2, bitDepth: 8, colorType: 6 });
    expect(pixelsOf(png)).toEqual(pixels);
    expect(() => encodePng(3, 3, pixels)).toThrow();
  });
});

describe("path flattening", () => {
  it.each([
    ["M5 12h14", [[[5, 12], [19, 12]]]],
    ["m9 6 3-3 3 3", [[[9, 6], [12, 3], [15, 6]]]],
    ["M2 2V4H4z", [[[2, 2], [2, 4], [4, 4], [2, 2]]]],
  ])("%s", (d, expected) => {
    expect(flattenPath(d)).toEqual(expected);
  });

  it("ends an arc exactly at its end point", () => {
    const [line] = flattenPath("M16 17a4 4 0 0 0-8 0");
    const last = line.at(-1);
    expect(last[0]).toBeCloseTo(8, 9);
    expect(last[1]).toBeCloseTo(17, 9);
    // The arc bulges upwards through (12, 13).
    expect(Math.min(...line.map((p) => p[1]))).toBeCloseTo(13, 1);
  });
});

describe("shipped pictures", () => {
  const expected = [
    ["Tarrowen1.png", 1024, 1024],
    ["generated-assets/brand-mark.png", 256, 256],
    ["generated-assets/library-empty.png", 1400, 900],
    ["generated-assets/book-cover-default.png", 600, 900],
    ...names.blockTypes.map((n) => [`generated-assets/block-${n}.png`, 256, 256]),
    ...names.templateIcons.map((n) => [`generated-assets/template-${n}.png`, 256, 256]),
    ...names.categories.map((n) => [`generated-assets/category-${n}.png`, 256, 256]),
  ];

  it("has one picture per name: 19 blocks, 42 templates, 11 categories", () => {
    expect([names.blockTypes.length, names.templateIcons.length, names.categories.length]).toEqual([19, 42, 11]);
    expect(pictures().map(([path]) => path).sort()).toEqual(expected.map(([path]) => path).sort());
  });

  it.each(expected)("%s is an 8-bit RGBA PNG of %i x %i", (path, width, height) => {
    expect(pngHeader(readFileSync(`${publicDir}${path}`))).toEqual({ width, height, bitDepth: 8, colorType: 6 });
  });

  it.each([["generated-assets/brand-mark.png"], ["generated-assets/block-table.png"], ["generated-assets/category-family.png"]])(
    "the committed %s is what the script draws",
    (path) => {
      const make = pictures().find(([name]) => name === path)[1];
      const drawn = Buffer.from(pixelsOf(render(make)));
      const committed = Buffer.from(pixelsOf(readFileSync(`${publicDir}${path}`)));
      expect(drawn.equals(committed)).toBe(true);
    },
    30000,
  );

  it("draws the same bytes every time", () => {
    expect(render(() => drawTile("zap", "sun")).equals(render(() => drawTile("zap", "sun")))).toBe(true);
  }, 30000);
});

describe("the application's desktop icons", () => {
  // Drawn for their size: the ring is a stroke of whole pixels, so its sides
  // hold pixels of full white, where the large logo scaled down leaves only
  // pale blends of white and blue.
  it.each([[16], [24], [32]])("the committed %i-pixel icon draws its ring in full white pixels", (size) => {
    const pixels = pixelsOf(readFileSync(`${packagingDir}icons/hicolor/${size}x${size}/apps/com.ostravellium.pro.png`));
    let white = 0;
    for (let at = 0; at < pixels.length; at += 4) {
      if (pixels[at + 3] === 255 && Math.min(pixels[at], pixels[at + 1], pixels[at + 2]) >= 235) white += 1;
    }
    expect(white).toBeGreaterThanOrEqual(size);
  });

  // The open book inside the ring: two solid pages, one each side of the
  // spine, where a book of thin strokes leaves a few pale pixels that read
  // as a letter.
  it.each([[24], [32]])("the committed %i-pixel icon's book has a solid page each side of its spine", (size) => {
    const pixels = pixelsOf(readFileSync(`${packagingDir}icons/hicolor/${size}x${size}/apps/com.ostravellium.pro.png`));
    const middle = size / 2;
    const inside = size === 24 ? 5.5 : 7.5;
    const pages = [0, 0];
    for (let y = 0; y < size; y++) {
      for (let x = 0; x < size; x++) {
        const at = (y * size + x) * 4;
        const white = pixels[at + 3] === 255 && Math.min(pixels[at], pixels[at + 1], pixels[at + 2]) >= 235;
        if (white && Math.hypot(x + 0.5 - middle, y + 0.5 - middle) < inside) pages[x < middle ? 0 : 1] += 1;
      }
    }
    const least = size === 24 ? 12 : 20;
    expect(pages[0]).toBeGreaterThanOrEqual(least);
    expect(pages[1]).toBeGreaterThanOrEqual(least);
  });

  it.each([[16], [24], [32], [48], [64], [128], [256]])("the committed %i-pixel icon is the logo the script draws at that size", (size) => {
    const [path, make] = appIcons().find(([name]) => name.startsWith(`icons/hicolor/${size}x${size}/`));
    const committed = readFileSync(`${packagingDir}${path}`);
    expect(pngHeader(committed)).toEqual({ width: size, height: size, bitDepth: 8, colorType: 6 });
    expect(Buffer.from(pixelsOf(render(make))).equals(Buffer.from(pixelsOf(committed)))).toBe(true);
  }, 30000);
});
