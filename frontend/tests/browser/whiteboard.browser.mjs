// The whiteboard drawn with the mouse and exported: the downloaded
// whiteboard.png is decoded and its pixels show the shapes, the eraser over a
// stroke and the selection frame; keys pressed in the palette over the board
// never reach it.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { browserSuite, eventually, shots, visible } from "./harness.mjs";
import { decodePng } from "./png.mjs";
import { administratorSignsIn } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-73";
const PASSWORD = "Sketch-Board-2026";
const BACKGROUND = "#1a1a2e";

const canvas = (page) => page.getByLabel("Whiteboard canvas");
const tool = (page, name) => page.getByRole("button", { name, exact: true });

/** Drags on the board from one canvas point to another (the board at zoom 1, not moved). */
async function drag(page, from, to) {
  const box = await (await visible(canvas(page))).boundingBox();
  await page.mouse.move(box.x + from.x, box.y + from.y);
  await page.mouse.down();
  await page.mouse.move(box.x + (from.x + to.x) / 2, box.y + (from.y + to.y) / 2);
  await page.mouse.move(box.x + to.x, box.y + to.y);
  await page.mouse.up();
}

async function click(page, at) {
  const box = await (await visible(canvas(page))).boundingBox();
  await page.mouse.click(box.x + at.x, box.y + at.y);
}

async function exportBoard(page) {
  const [download] = await Promise.all([page.waitForEvent("download"), tool(page, "Export as PNG").click()]);
  assert.equal(download.suggestedFilename(), "whiteboard.png");
  return decodePng(readFileSync(await download.path()));
}

/** The pixels of `color` in a box of the exported board. */
function pixelsOf(png, color, box) {
  let count = 0;
  for (let y = box.top; y < box.bottom; y += 1) {
    for (let x = box.left; x < box.right; x += 1) if (png.pixel(x, y) === color) count += 1;
  }
  return count;
}

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },

  tests: [
    administratorSignsIn({ initialPassword: INITIAL, password: PASSWORD }),
    [
      "a drawing exported as PNG holds its shapes, the erased stroke hidden and the selection frame",
      async ({ serve, page }) => {
        await page.goto(`${serve.origin}/whiteboard`);
        await visible(canvas(page));

        // A filled red rectangle from (200, 150) to (400, 300).
        await tool(page, "Rectangle").click();
        await page.getByRole("button", { name: "Colour #FF0000" }).click();
        await page.getByRole("button", { name: "Shape mode: Stroke" }).click();
        await drag(page, { x: 200, y: 150 }, { x: 400, y: 300 });
        // A thick green pen stroke along y = 500, then the eraser over its middle.
        await tool(page, "Pen").click();
        await page.getByRole("button", { name: "Colour #00FF66" }).click();
        await page.getByRole("button", { name: "Width 12" }).click();
        await drag(page, { x: 600, y: 500 }, { x: 900, y: 500 });
        await tool(page, "Eraser").click();
        await page.getByRole("button", { name: "Width 12" }).click();
        await drag(page, { x: 700, y: 500 }, { x: 800, y: 500 });
        // The rectangle selected.
        await tool(page, "Select").click();
        await click(page, { x: 300, y: 225 });
        await visible(tool(page, "Delete (Del)"));
        await page.screenshot({ path: join(shots, "whiteboard.png") });

        const png = await exportBoard(page);
        assert.deepEqual([png.width, png.height], [1920, 1080]);
        const pixels = {
          "inside the rectangle": [png.pixel(300, 225), "#ff0000"],
          "the pen stroke": [png.pixel(650, 500), "#00ff66"],
          "under the eraser": [png.pixel(750, 500), BACKGROUND],
          "the empty board": [png.pixel(1500, 900), BACKGROUND],
          // The frame runs 5 pixels outside the rectangle, its first dash from the corner.
          "the selection frame": [png.pixel(197, 144), "#ff00d9"],
        };
        for (const [where, [seen, expected]] of Object.entries(pixels)) assert.equal(seen, expected, where);
      },
    ],
    [
      "undo and redo by key, and keys pressed in the palette over the board do not reach it",
      async ({ page }) => {
        const undoButton = tool(page, "Undo (Ctrl+Z)");
        const redoButton = tool(page, "Redo (Ctrl+Y)");
        await page.keyboard.press("Control+z");
        await eventually("redo offered after an undo", () => redoButton.isEnabled(), true);
        await page.keyboard.press("Control+Shift+Z");
        await eventually("nothing left to redo", () => redoButton.isDisabled(), true);

        await page.keyboard.press("Control+k");
        const palette = page.getByRole("dialog", { name: "Command palette" });
        await visible(palette);
        await page.keyboard.press("Control+z");
        await page.keyboard.press("Escape");
        await eventually("the palette closed", () => palette.count(), 0);
        // Keys are handled as they arrive: had the board seen Ctrl+Z, redo would be offered now.
        assert.equal(await redoButton.isDisabled(), true, "the board did not undo behind the palette");
        assert.equal(await undoButton.isEnabled(), true);

        await tool(page, "Clear Canvas").click();
        const cleared = await exportBoard(page);
        assert.equal(cleared.pixel(300, 225), BACKGROUND, "a cleared board is empty");
        await undoButton.click();
        const restored = await exportBoard(page);
        assert.equal(restored.pixel(300, 225), "#ff0000", "undo brings the cleared shapes back");
      },
    ],
    [
      "the Text tool opens a focused field at a click; Enter adds its text, Escape and an empty field add nothing",
      async ({ serve, page }) => {
        // A board of its own: the board starts empty each time the screen opens.
        await page.goto(`${serve.origin}/whiteboard`);
        await visible(canvas(page));
        await tool(page, "Text").click();
        await page.getByRole("button", { name: "Colour #FFFF00" }).click();
        await page.getByRole("button", { name: "Width 12" }).click();
        const field = page.getByPlaceholder("Type text...");
        const undoButton = tool(page, "Undo (Ctrl+Z)");
        const focused = () => field.evaluate((element) => element === document.activeElement);

        // Escape, and Enter in an empty field, close the field and add nothing.
        for (const [what, keys] of [
          ["Escape", ["W", "i", "p", "Escape"]],
          ["an empty Enter", ["Enter"]],
        ]) {
          await click(page, { x: 300, y: 200 });
          await eventually(`the field focused before ${what}`, focused, true);
          for (const key of keys) await page.keyboard.press(key);
          await eventually(`the field closed by ${what}`, () => field.count(), 0);
          assert.equal(await undoButton.isDisabled(), true, `${what} added nothing`);
        }

        // A click at (300, 200) opens the field beside that point: 100 pixels right of it and 60 down.
        await click(page, { x: 300, y: 200 });
        await eventually("the field focused after the click", focused, true);
        const box = await canvas(page).boundingBox();
        const place = await field.boundingBox();
        assert.deepEqual(
          [Math.round(place.x - box.x), Math.round(place.y - box.y)],
          [300 + 100, 200 + 60],
          "the field's place",
        );
        await page.keyboard.type("MMM");
        await page.keyboard.press("Enter");
        await eventually("the field closed by Enter", () => field.count(), 0);
        await eventually("the text recorded", () => undoButton.isEnabled(), true);
        // 72-pixel letters drawn upwards from their base line at (300, 200).
        const around = { left: 300, right: 520, top: 130, bottom: 205 };
        const drawn = await exportBoard(page);
        assert.ok(pixelsOf(drawn, "#ffff00", around) > 500, "the text is drawn in its colour");

        await undoButton.click();
        await eventually("nothing left to undo", () => undoButton.isDisabled(), true);
        const undone = await exportBoard(page);
        assert.equal(pixelsOf(undone, "#ffff00", around), 0, "undo takes the text away");
      },
    ],
  ],
});
