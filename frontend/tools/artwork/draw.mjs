// Draws every picture the front-end ships, in the theme's colours, into
// public/ (copied into dist/ by the build), and the application's icons for
// the desktop into packaging/icons/ (installed beside the program).
// Deterministic: the same sources give the same pixels; no randomness, no
// clock, no network.
//   node tools/artwork/draw.mjs
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { placedIcon } from "./glyphs.mjs";
import { encodePng } from "./png.mjs";
import { Canvas, hex, linear, mix, radial, solid } from "./raster.mjs";

const publicDir = fileURLToPath(new URL("../../public/", import.meta.url));
const packagingDir = fileURLToPath(new URL("../../../packaging/", import.meta.url));
const namesFile = fileURLToPath(new URL("../../src/theme/artwork-names.json", import.meta.url));
const names = JSON.parse(readFileSync(namesFile, "utf8"));

export const colours = {
  blue: hex("#00a2ff"),
  violet: hex("#4b3cff"),
  emerald: hex("#00d27f"),
  orange: hex("#f5a300"),
  sun: hex("#ffcc00"),
  warmorange: hex("#ff7a00"),
  card: hex("#1c1c1c"),
  background: hex("#0f0f0f"),
  white: hex("#ffffff"),
};

const alpha = (colour, a) => [colour[0], colour[1], colour[2], a];

// Lucide glyph of each picture name.
export const blockGlyphs = {
  text: "type", heading1: "heading-1", heading2: "heading-2", heading3: "heading-3", bulletList: "list",
  numberedList: "list-ordered", task: "square-check", quote: "quote", code: "code", image: "image", divider: "minus",
  callout: "info", toggle: "chevron-right", table: "table", video: "video", audio: "audio-lines", gallery: "images",
  group: "group", attachment: "paperclip",
};

export const templateGlyphs = {
  sunrise: "sunrise", moon: "moon", plane: "plane", map: "map", users: "users", zap: "zap", target: "target",
  layers: "layers", checkSquare: "square-check", flame: "flame", video: "video", mic: "mic", pen: "pen", book: "book",
  bookOpen: "book-open", graduation: "graduation-cap", graduationCap: "graduation-cap", heart: "heart", trophy: "trophy",
  wallet: "wallet", piggyBank: "piggy-bank", home: "house", chef: "chef-hat", gift: "gift",
  clipboardList: "clipboard-list", calendar: "calendar", sparkles: "sparkles", briefcase: "briefcase",
  refresh: "refresh-cw", chartLine: "chart-line", timer: "timer", palette: "palette", search: "search",
  dumbbell: "dumbbell", brain: "brain", trendingUp: "trending-up", creditCard: "credit-card", bookHeart: "book-heart",
  rocket: "rocket", wand: "wand-sparkles", gamepad: "gamepad-2", file: "file",
};

export const categoryGlyphs = {
  all: ["layout-grid", "blue"], personal: ["user", "violet"], work: ["briefcase", "blue"],
  productivity: ["zap", "sun"], creative: ["palette", "warmorange"], education: ["graduation-cap", "violet"],
  health: ["heart-pulse", "emerald"], finance: ["wallet", "emerald"], family: ["users", "orange"],
  books: ["book-open", "orange"], gamedev: ["gamepad-2", "violet"],
};

const templateAccents = ["blue", "violet", "emerald", "orange", "sun", "warmorange"];

/** A glyph with a soft glow under it, white at the top shading into the accent. */
function glowingGlyph(canvas, glyph, x, y, size, accent) {
  const lines = placedIcon(glyph, x, y, size);
  const stroke = (size / 24) * 2;
  canvas.strokePolylines(lines, stroke * 2.6, solid(alpha(accent, 0.1)));
  canvas.strokePolylines(lines, stroke * 1.8, solid(alpha(accent, 0.18)));
  canvas.strokePolylines(lines, stroke, linear(x, y, x + size, y + size, [[0, colours.white], [1, mix(colours.white, accent, 0.45)]]));
}

/** A 256 x 256 tile: dark glass square, accent glow, gradient border, glyph. */
export function drawTile(glyph, accentName) {
  const accent = colours[accentName];
  const end = accentName === "violet" ? colours.blue : colours.violet;
  const canvas = new Canvas(256, 256);
  canvas.fillRoundRect(8, 8, 240, 240, 56, linear(8, 8, 248, 248, [[0, mix(colours.card, accent, 0.22)], [1, colours.background]]));
  canvas.fillRoundRect(8, 8, 240, 240, 56, radial(128, 120, 150, alpha(accent, 0.32), 1.6));
  canvas.strokeRoundRect(8, 8, 240, 240, 56, 4, linear(8, 8, 248, 248, [[0, accent], [1, end]]));
  glowingGlyph(canvas, glyph, 68, 68, 120, accent);
  return canvas;
}

/** The logo: a blue-to-violet square holding a ring and an open book. */
export function drawLogo(size) {
  const k = size / 1024;
  const canvas = new Canvas(size, size);
  canvas.fillRoundRect(32 * k, 32 * k, 960 * k, 960 * k, 224 * k, linear(32 * k, 32 * k, 992 * k, 992 * k, [[0, colours.blue], [1, colours.violet]]));
  canvas.fillRoundRect(32 * k, 32 * k, 960 * k, 960 * k, 224 * k, radial(300 * k, 260 * k, 620 * k, alpha(colours.white, 0.28), 1.8));
  canvas.strokeCircle(512 * k, 512 * k, 330 * k, 44 * k, solid(alpha(colours.white, 0.92)));
  canvas.fillCircle(745 * k, 279 * k, 62 * k, solid(colours.sun));
  canvas.strokeCircle(745 * k, 279 * k, 62 * k, 14 * k, solid(alpha(colours.white, 0.9)));
  const book = placedIcon("book-open", 322 * k, 322 * k, 380 * k);
  canvas.strokePolylines(book, 34 * k, solid(alpha(colours.white, 0.97)));
  return canvas;
}

/** The logo drawn for the 16, 24 and 32 pixel icons: the same square, ring
 * and sun with the ring a stroke of whole pixels on the pixel grid, and from
 * 24 pixels an open book of two solid pages that slope down into the spine
 * between them, as an open book seen from above (the large logo's thin lines
 * blur into the square at these sizes, and a book of strokes reads as a
 * letter). */
export function drawSmallLogo(size) {
  const canvas = new Canvas(size, size);
  const shape = {
    16: { corner: 3.5, radius: 4, sun: [12.5, 3.5, 2], book: null },
    24: { corner: 5, radius: 7, sun: [18.5, 5.5, 2.5], book: { outer: 6.5, top: 8.5, bottom: 13.5, dip: 2 } },
    32: { corner: 7, radius: 9, sun: [24.5, 7.5, 3], book: { outer: 10, top: 11, bottom: 18, dip: 2.5 } },
  }[size];
  const middle = size / 2;
  canvas.fillRoundRect(0.5, 0.5, size - 1, size - 1, shape.corner, linear(0, 0, size, size, [[0, colours.blue], [1, colours.violet]]));
  // Two pixels wide: its outer and inner edges fall on pixel edges at its sides.
  canvas.strokeCircle(middle, middle, shape.radius, 2, solid(colours.white));
  const [sx, sy, sr] = shape.sun;
  canvas.fillCircle(sx, sy, sr, solid(colours.sun));
  if (shape.book) {
    // The left page, then the right one mirrored; the spine between them is
    // one pixel of the square's blue.
    const { outer, top, bottom, dip } = shape.book;
    const spine = middle - 0.5;
    const page = [[outer, top], [spine, top + dip], [spine, bottom + dip], [outer, bottom]];
    canvas.fillPolygon(page, solid(colours.white));
    canvas.fillPolygon(page.map(([x, y]) => [size - x, y]).reverse(), solid(colours.white));
  }
  return canvas;
}

/** The empty bookshelf: three bare shelves under a glowing library glyph. */
export function drawLibraryEmpty() {
  const canvas = new Canvas(1400, 900);
  canvas.wash(linear(0, 0, 0, 900, [[0, hex("#151515")], [1, hex("#0a0a0a")]]));
  canvas.wash(radial(280, 160, 700, alpha(colours.blue, 0.22), 1.8));
  canvas.wash(radial(1180, 780, 700, alpha(colours.violet, 0.22), 1.8));
  for (const [index, y] of [430, 600, 770].entries()) {
    canvas.fillRoundRect(220, y + 14, 960, 22, 8, solid(alpha(hex("#000000"), 0.45)));
    canvas.fillRoundRect(200, y, 1000, 24, 10, linear(200, y, 200, y + 24, [[0, mix(colours.card, colours.blue, 0.18)], [1, colours.card]]));
    canvas.fillRect(210, y, 980, 2, solid(alpha(colours.blue, 0.5)));
    // Bookends, one pair per shelf, leaning the same way on every shelf.
    const left = 260 + index * 40;
    canvas.fillRoundRect(left, y - 70, 14, 70, 4, solid(alpha(colours.violet, 0.55)));
    canvas.fillRoundRect(left + 14, y - 14, 46, 14, 4, solid(alpha(colours.violet, 0.55)));
    canvas.fillRoundRect(1126 - index * 40, y - 70, 14, 70, 4, solid(alpha(colours.blue, 0.55)));
    canvas.fillRoundRect(1080 - index * 40, y - 14, 46, 14, 4, solid(alpha(colours.blue, 0.55)));
  }
  canvas.fillCircle(700, 220, 150, radial(700, 220, 150, alpha(colours.blue, 0.35), 1.4));
  glowingGlyph(canvas, "library-big", 590, 110, 220, colours.blue);
  return canvas;
}

/** The default book cover: a violet-to-blue board with a spine and title bars. */
export function drawBookCover() {
  const canvas = new Canvas(600, 900);
  canvas.fillRoundRect(0, 0, 600, 900, 28, linear(0, 0, 600, 900, [[0, colours.violet], [0.55, mix(colours.violet, colours.blue, 0.6)], [1, mix(colours.blue, colours.background, 0.45)]]));
  canvas.fillRoundRect(0, 0, 600, 900, 28, radial(420, 180, 620, alpha(colours.white, 0.18), 1.6));
  canvas.fillRect(0, 0, 56, 900, solid(alpha(hex("#000000"), 0.3)));
  canvas.fillRect(56, 0, 4, 900, solid(alpha(colours.white, 0.18)));
  canvas.strokeRoundRect(92, 60, 468, 780, 18, 3, solid(alpha(colours.white, 0.22)));
  canvas.fillRoundRect(150, 170, 350, 26, 13, solid(alpha(colours.white, 0.88)));
  canvas.fillRoundRect(190, 222, 270, 26, 13, solid(alpha(colours.white, 0.88)));
  canvas.fillRoundRect(240, 300, 170, 14, 7, solid(alpha(colours.white, 0.5)));
  glowingGlyph(canvas, "book", 225, 460, 200, colours.white);
  canvas.fillRoundRect(200, 760, 250, 10, 5, solid(alpha(colours.sun, 0.85)));
  return canvas;
}

/** Every picture as [path under public/, canvas maker]. */
export function pictures() {
  const list = [
    ["Tarrowen1.png", () => drawLogo(1024)],
    ["generated-assets/brand-mark.png", () => drawLogo(256)],
    ["generated-assets/library-empty.png", drawLibraryEmpty],
    ["generated-assets/book-cover-default.png", drawBookCover],
  ];
  names.blockTypes.forEach((name, index) => {
    list.push([`generated-assets/block-${name}.png`, () => drawTile(blockGlyphs[name], index % 2 === 0 ? "blue" : "violet")]);
  });
  names.templateIcons.forEach((name, index) => {
    list.push([`generated-assets/template-${name}.png`, () => drawTile(templateGlyphs[name], templateAccents[index % templateAccents.length])]);
  });
  for (const name of names.categories) {
    const [glyph, accent] = categoryGlyphs[name];
    list.push([`generated-assets/category-${name}.png`, () => drawTile(glyph, accent)]);
  }
  return list;
}

/** The desktop's icons of the application, the logo drawn for each size, as
 * [path under packaging/, canvas maker]: laid out as the icon theme wants. */
export function appIcons() {
  return [16, 24, 32, 48, 64, 128, 256].map((size) => [
    `icons/hicolor/${size}x${size}/apps/com.ostravellium.pro.png`,
    () => (size <= 32 ? drawSmallLogo(size) : drawLogo(size)),
  ]);
}

export function render(make) {
  const canvas = make();
  return encodePng(canvas.width, canvas.height, canvas.toBytes());
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  mkdirSync(`${publicDir}generated-assets`, { recursive: true });
  let count = 0;
  for (const [path, make] of pictures()) {
    writeFileSync(`${publicDir}${path}`, render(make));
    count += 1;
  }
  for (const [path, make] of appIcons()) {
    mkdirSync(dirname(`${packagingDir}${path}`), { recursive: true });
    writeFileSync(`${packagingDir}${path}`, render(make));
    count += 1;
  }
  console.log(`${count} pictures drawn`);
}
