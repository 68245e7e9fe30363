// The family-tree screen end to end: three generations built through the
// screen, the five layouts, fitting, zooming and panning, the chart saved as
// an SVG file and read back, a person edited in the panel, and a GEDCOM file
// imported and drawn, fitted beside the person panel the import opens; then the chart's zoom across the person panel, a double
// click with nobody selected, and the keyboard: the add-person dialog, the
// view tabs and the statistics.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { browserSuite, eventually, shots, visible } from "./harness.mjs";
import { firstSignIn } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-31";
const PASSWORD = "Three-Generations-2026";

const chart = (page) => page.getByRole("img", { name: "Family tree chart" });
const panel = (page) => page.getByRole("complementary", { name: /^Person / });
const people = (page) => page.getByRole("complementary", { name: "People" });
const message = (page) => page.getByRole("status");
const zoomShown = (page) => page.getByLabel("Zoom", { exact: true }).textContent();

/** Each card of the chart as "name x,y", in drawing order. */
const cards = (page) =>
  chart(page)
    .locator("g[data-person]")
    .evaluateAll((groups) =>
      groups.map((g) => {
        const [, x, y] = /translate\(([-\d.]+) ([-\d.]+)\)/.exec(g.getAttribute("transform") ?? "") ?? [];
        return `${g.querySelector('text[x="58"][y="30"]')?.textContent} ${x},${y}`;
      }),
    );
const cardNames = async (page) => (await cards(page)).map((card) => card.replace(/ [-\d.]+,[-\d.]+$/, "")).sort();

/** Whether the whole chart lies inside the chart's area (the area left beside the person panel when it is open). */
const chartInsideArea = (page) =>
  chart(page).evaluate((svg) => {
    const area = svg.getBoundingClientRect();
    const drawn = svg.querySelector("g[data-chart-view]").getBoundingClientRect();
    return (
      drawn.left >= area.left - 1 &&
      drawn.right <= area.right + 1 &&
      drawn.top >= area.top - 1 &&
      drawn.bottom <= area.bottom + 1
    );
  });

/** The view on screen is the one the "Fit" button gives for the area as it is. */
async function assertFitted(page, what) {
  const shown = await viewOf(page);
  await page.getByRole("button", { name: "Fit", exact: true }).click();
  assert.deepEqual(shown, await viewOf(page), what);
}

/** The chart group's transform as numbers. */
const viewOf = (page) =>
  chart(page)
    .locator("g[data-chart-view]")
    .evaluate((g) => {
      const [, x, y, k] =
        /translate\(([-\d.e]+) ([-\d.e]+)\) scale\(([-\d.e]+)\)/.exec(g.getAttribute("transform")) ?? [];
      return { x: Number(x), y: Number(y), k: Number(k) };
    });

async function addRelative(page, kind, given, surname, birthDate) {
  await panel(page).getByRole("tab", { name: "Relations" }).click();
  await panel(page)
    .getByRole("button", { name: `+ ${kind}` })
    .click();
  await panel(page).getByLabel("First name", { exact: true }).fill(given);
  await panel(page).getByLabel("Surname", { exact: true }).fill(surname);
  await panel(page).getByLabel("Birth date", { exact: true }).fill(birthDate);
  await panel(page)
    .getByRole("button", { name: `Add new ${kind.toLowerCase()}` })
    .click();
  await visible(page.getByRole("heading", { name: `${given} ${surname}` }));
}

const GEDCOM = [
  "0 HEAD",
  "1 CHAR UTF-8",
  "1 _TREE Harbour family",
  "0 @I1@ INDI",
  "1 NAME John /Harbour/",
  "1 SEX M",
  "1 BIRT",
  "2 DATE 12 MAR 1870",
  "1 FAMS @F1@",
  "0 @I2@ INDI",
  "1 NAME Mary /Quay/",
  "1 SEX F",
  "1 FAMS @F1@",
  "0 @I3@ INDI",
  "1 NAME Peter /Harbour/",
  "1 SEX M",
  "1 BIRT",
  "2 DATE ABT 1899",
  "1 FAMC @F1@",
  "0 @F1@ FAM",
  "1 HUSB @I1@",
  "1 WIFE @I2@",
  "1 CHIL @I3@",
  "0 TRLR",
  "",
].join("\n");

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1440, height: 900 },
  acceptDialogs: true,
  prepare({ page }) {
    const downloads = [];
    page.on("download", (download) => downloads.push(download));
    return { downloads };
  },

  tests: [
    [
      "the administrator signs in and opens an empty tree",
      async ({ serve, page }) => {
        await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
        await page.goto(`${serve.origin}/family-tree`);
        await visible(page.getByRole("heading", { name: "\u201cMy family\u201d is empty" }));
        await visible(page.getByRole("button", { name: "Add the first person" }));
      },
    ],
    [
      "three generations are built through the dialog and the person panel",
      async ({ page }) => {
        await page.getByRole("button", { name: "Add the first person" }).click();
        const dialog = await visible(page.getByRole("dialog", { name: "Add a person" }));
        const add = dialog.getByRole("button", { name: "Add person" });
        await dialog.getByLabel("Middle names", { exact: true }).fill("Jane");
        assert.equal(await add.isDisabled(), true, "a person with only a middle name cannot be added");
        await dialog.getByLabel("First names", { exact: true }).fill("Ada");
        await dialog.getByLabel("Surname", { exact: true }).fill("Bell");
        await dialog.getByLabel("Birth date", { exact: true }).fill("about 1850");
        await page.screenshot({ path: join(shots, "familytree-dialog.png") });
        await add.click();
        await visible(page.getByRole("heading", { name: "Ada Jane Bell" }));

        await addRelative(page, "Father", "Tom", "Bell", "1820");
        await people(page)
          .getByRole("button", { name: /Ada Jane Bell/ })
          .click();
        await addRelative(page, "Partner", "Carl", "Dunn", "1848");
        await addRelative(page, "Child", "Eve", "Dunn", "1875");

        // The hourglass around Ada over four generations: her father above in the left half of her
        // slot, her partner beside her, their daughter centred under the two of them.
        await eventually("the hourglass of three generations", () => cards(page), [
          "Ada Jane Bell 816,136",
          "Tom Bell 0,0",
          "Carl Dunn 1020,136",
          "Eve Dunn 918,272",
        ]);
        await page.screenshot({ path: join(shots, "familytree-hourglass.png") });
      },
    ],
    [
      "each layout draws its own people",
      async ({ page }) => {
        const layouts = [
          ["Ancestors", ["Ada Jane Bell", "Tom Bell"]],
          ["Descendants", ["Ada Jane Bell", "Carl Dunn", "Eve Dunn"]],
          ["Everyone", ["Ada Jane Bell", "Carl Dunn", "Eve Dunn", "Tom Bell"]],
        ];
        for (const [label, names] of layouts) {
          await page.getByRole("button", { name: label, exact: true }).click();
          await eventually(`the ${label} layout's cards`, () => cardNames(page), names);
        }
        await page.getByRole("button", { name: "Fan chart", exact: true }).click();
        // Four generations of places around the centre, one of them Tom's.
        await eventually("the fan's segments", () => chart(page).locator("path").count(), 2 + 4 + 8 + 16);
        await eventually(
          "Tom's segment and Ada at the centre",
          () => chart(page).locator("g[data-person] text").allTextContents(),
          (texts) => texts.includes("Tom Bell") && texts.includes("Ada Jane Bell"),
        );
        await page.screenshot({ path: join(shots, "familytree-fan.png") });
        await page.getByRole("button", { name: "Hourglass", exact: true }).click();
        await eventually("the hourglass again", () => cardNames(page), [
          "Ada Jane Bell",
          "Carl Dunn",
          "Eve Dunn",
          "Tom Bell",
        ]);
      },
    ],
    [
      "the chart zooms by button and wheel, pans by dragging the background and fits again",
      async ({ page }) => {
        const fit = await viewOf(page);
        assert.ok(fit.k > 0.12 && fit.k <= 1.6, `the fit's scale ${fit.k}`);
        await eventually("the zoom shown", () => zoomShown(page), `${Math.round(fit.k * 100)}%`);

        await page.getByRole("button", { name: "Zoom in" }).click();
        await eventually("the zoom after Zoom in", () => zoomShown(page), `${Math.round(fit.k * 1.2 * 100)}%`);
        await page.getByRole("button", { name: "Zoom out" }).click();
        await eventually("the zoom back", () => zoomShown(page), `${Math.round(fit.k * 100)}%`);

        const box = await chart(page).boundingBox();
        // The bottom left corner of the area is background.
        const at = { x: box.x + 20, y: box.y + box.height - 20 };
        await page.mouse.move(at.x, at.y);
        await page.mouse.wheel(0, -100);
        await eventually(
          "the zoom after turning the wheel up",
          () => viewOf(page).then((v) => Math.round(v.k * 1000)),
          Math.round(fit.k * 1.12 * 1000),
        );
        const zoomed = await viewOf(page);
        // The drawing point under the pointer stayed under it.
        const under = (v) => [(at.x - box.x - v.x) / v.k, (at.y - box.y - v.y) / v.k];
        assert.deepEqual(under(zoomed).map(Math.round), under(fit).map(Math.round));

        await page.mouse.down();
        await page.mouse.move(at.x + 120, at.y - 60, { steps: 4 });
        await page.mouse.up();
        await eventually(
          "the view after a drag",
          () => viewOf(page).then((v) => [Math.round(v.x - zoomed.x), Math.round(v.y - zoomed.y), v.k]),
          [120, -60, zoomed.k],
        );
        assert.equal(await page.evaluate(() => window.scrollY), 0, "the page did not scroll");

        await page.getByRole("button", { name: "Fit", exact: true }).click();
        await eventually("the fitted view again", () => viewOf(page), fit);
      },
    ],
    [
      "the chart is saved as an SVG file of the view on screen, and only from the Chart tab",
      async ({ page, downloads }) => {
        await page.getByRole("button", { name: "Zoom in" }).click();
        const view = await viewOf(page);
        const box = await chart(page).evaluate((svg) => svg.getAttribute("viewBox"));
        const before = downloads.length;
        await page.getByRole("button", { name: "SVG", exact: true }).click();
        await eventually("the SVG download", () => downloads.length, before + 1);
        const file = downloads[before];
        assert.equal(file.suggestedFilename(), "My family-chart.svg");
        const text = readFileSync(await file.path(), "utf8");
        assert.ok(text.startsWith('<?xml version="1.0" encoding="UTF-8"?>\n<svg'), text.slice(0, 80));
        const parsed = await page.evaluate((svg) => {
          const root = new DOMParser().parseFromString(svg, "image/svg+xml").documentElement;
          return {
            element: root.localName,
            namespace: root.namespaceURI,
            size: [root.getAttribute("width"), root.getAttribute("height")],
            viewBox: root.getAttribute("viewBox"),
            transform: root.querySelector("g[data-chart-view]")?.getAttribute("transform"),
            background: root.querySelector("rect")?.getAttribute("fill"),
            names: [...root.querySelectorAll('text[x="58"][y="30"]')].map((t) => t.textContent).sort(),
            controls: root.querySelectorAll("button").length,
          };
        }, text);
        const [, , width, height] = box.split(" ");
        assert.deepEqual(parsed, {
          element: "svg",
          namespace: "http://www.w3.org/2000/svg",
          size: [width, height],
          viewBox: box,
          transform: `translate(${view.x} ${view.y}) scale(${view.k})`,
          background: "#0a0c11",
          names: ["Ada Jane Bell", "Carl Dunn", "Eve Dunn", "Tom Bell"],
          controls: 0,
        });
        await eventually("the export's message", () => message(page).textContent(), /^Chart exported as SVG\./);

        await page.getByRole("tab", { name: "People" }).click();
        await page.getByRole("button", { name: "SVG", exact: true }).click();
        await eventually(
          "the message that the chart is not shown",
          () => message(page).textContent(),
          /^Open the Chart tab first/,
        );
        assert.equal(downloads.length, before + 1, "no file from the People tab");
        await page.screenshot({ path: join(shots, "familytree-people.png") });
        await page.getByRole("tab", { name: "Chart" }).click();
      },
    ],
    [
      "a person edited in the panel shows on the chart, and one undo takes the edit back",
      async ({ page }) => {
        await chart(page).locator("g[data-person]", { hasText: "Eve Dunn" }).click();
        await visible(page.getByRole("heading", { name: "Eve Dunn" }));
        await panel(page).getByRole("tab", { name: "Details" }).click();
        // Typing in a field and clicking elsewhere is one step of the history.
        await panel(page).getByLabel("Surname", { exact: true }).fill("Dunn-Bell");
        await panel(page).getByLabel("First names", { exact: true }).click();
        await eventually("the renamed card", () => cardNames(page), [
          "Ada Jane Bell",
          "Carl Dunn",
          "Eve Dunn-Bell",
          "Tom Bell",
        ]);
        await page.getByRole("button", { name: "Undo" }).click();
        await eventually("the card before the edit", () => cardNames(page), [
          "Ada Jane Bell",
          "Carl Dunn",
          "Eve Dunn",
          "Tom Bell",
        ]);
        await page.getByRole("button", { name: "Redo" }).click();
        await eventually("the edit again", () => cardNames(page), [
          "Ada Jane Bell",
          "Carl Dunn",
          "Eve Dunn-Bell",
          "Tom Bell",
        ]);

        await panel(page).getByLabel("Occupation", { exact: true }).fill("Weaver");
        await panel(page).getByLabel(/^Tags/).fill("maternal, , Bristol");
        await panel(page).getByLabel("First names", { exact: true }).click();
        await eventually(
          "the card with the occupation",
          () => chart(page).locator("g[data-person]", { hasText: "Eve Dunn-Bell" }).allTextContents(),
          ["EDEve Dunn-Bellb. 1875Weaver"],
        );
        await page.screenshot({ path: join(shots, "familytree-panel.png") });
        await page.getByRole("tab", { name: "People" }).click();
        await eventually(
          "the tags in the table",
          () => page.getByRole("row", { name: /Eve Dunn-Bell/ }).textContent(),
          /maternal, Bristol/,
        );
        await page.getByRole("tab", { name: "Chart" }).click();
      },
    ],
    [
      "the other tabs show the tree",
      async ({ page }) => {
        await page.getByRole("tab", { name: "Families" }).click();
        await visible(page.getByRole("article", { name: "Ada Jane Bell  &  Carl Dunn" }));
        await page.screenshot({ path: join(shots, "familytree-families.png") });
        await page.getByRole("tab", { name: "Statistics" }).click();
        await eventually(
          "the people count",
          () => page.getByRole("region", { name: "People" }).textContent(),
          /^People4$/,
        );
        await page.screenshot({ path: join(shots, "familytree-statistics.png"), fullPage: true });
        await page.getByRole("tab", { name: "Timeline" }).click();
        await visible(page.getByRole("button", { name: "Tom Bell" }));
        await page.getByRole("tab", { name: "Chart" }).click();
      },
    ],
    [
      "a GEDCOM file is imported into a tree of its own and drawn, fitted beside the person panel it opens",
      async ({ page }) => {
        await page
          .getByLabel("Import a family tree file")
          .setInputFiles({ name: "harbour.ged", mimeType: "text/plain", buffer: Buffer.from(GEDCOM) });
        await eventually(
          "the import's message",
          () => message(page).textContent(),
          "Imported 3 people and 1 family into \u201cHarbour family\u201d.",
        );
        await eventually(
          "the tree menu",
          () => page.getByLabel("Family tree", { exact: true }).evaluate((s) => s.selectedOptions[0].textContent),
          "Harbour family",
        );
        await eventually("the imported family drawn", () => cardNames(page), [
          "John Harbour",
          "Mary Quay",
          "Peter Harbour",
        ]);
        await page.screenshot({ path: join(shots, "familytree-imported.png") });
        await visible(page.getByRole("heading", { name: "John Harbour" }));
        await eventually(
          "the imported chart inside the area beside the person panel",
          () => chartInsideArea(page),
          true,
        );
        await assertFitted(page, "the imported chart fitted beside the person panel");

        // Another tree closes the panel of a person it does not hold: fitted to the whole area.
        await page.getByLabel("Family tree", { exact: true }).selectOption({ label: "My family" });
        await eventually("the first tree again", () => cardNames(page), [
          "Ada Jane Bell",
          "Carl Dunn",
          "Eve Dunn-Bell",
          "Tom Bell",
        ]);
        await eventually("the panel closed with the other tree", () => panel(page).count(), 0);
        await eventually("the other tree inside the area", () => chartInsideArea(page), true);
        await assertFitted(page, "the other tree fitted to the whole area");
      },
    ],
    [
      "opening and closing the person panel keeps the chart's zoom and position",
      async ({ page }) => {
        await page.getByRole("button", { name: "Fit", exact: true }).click();
        await page.getByRole("button", { name: "Zoom in" }).click();
        const before = await viewOf(page);
        const areaWidth = () => chart(page).evaluate((svg) => Math.round(svg.getBoundingClientRect().width));
        const wide = await areaWidth();
        await chart(page).locator("g[data-person]", { hasText: "Carl Dunn" }).click();
        await visible(panel(page));
        // The panel has taken its width from the chart's area before the view is read again.
        await eventually("the chart's area narrowed by the panel", areaWidth, (width) => width < wide - 200);
        assert.deepEqual(await viewOf(page), before, "the view with the panel open");
        await page.getByRole("button", { name: "Close person" }).click();
        await eventually("the panel closed", () => panel(page).count(), 0);
        await eventually("the chart's area wide again", areaWidth, wide);
        assert.deepEqual(await viewOf(page), before, "the view with the panel closed");
      },
    ],
    [
      "a double click on a card makes that person the starting person when nobody is selected",
      async ({ page }) => {
        if ((await panel(page).count()) > 0) await page.getByRole("button", { name: "Close person" }).click();
        await eventually("nobody selected", () => panel(page).count(), 0);
        const starred = () =>
          people(page)
            .getByRole("button")
            .filter({ has: page.getByRole("img", { name: "Starting person" }) })
            .textContent();
        await eventually("Ada as the starting person", starred, /Ada Jane Bell/);
        await page.getByRole("button", { name: "Fit", exact: true }).click();
        // The card furthest right: the person panel, opened by the first click, comes over it.
        const rightmost = await chart(page)
          .locator("g[data-person]")
          .evaluateAll(
            (groups) =>
              groups
                .map((g) => [g.getBoundingClientRect().right, g.querySelector('text[x="58"][y="30"]').textContent])
                .sort((a, b) => b[0] - a[0])[0][1],
          );
        assert.notEqual(rightmost, "Ada Jane Bell");
        await chart(page).locator("g[data-person]", { hasText: rightmost }).dblclick();
        await eventually(`${rightmost} as the starting person`, starred, new RegExp(rightmost));
        await page.getByRole("button", { name: "Close person" }).click();
        await eventually("the panel closed", () => panel(page).count(), 0);
      },
    ],
    [
      "the add-person dialog takes the focus, keeps Tab inside, closes on Escape and gives the focus back",
      async ({ page }) => {
        const opener = page.getByRole("button", { name: "Add person", exact: true });
        await opener.focus();
        await page.keyboard.press("Enter");
        const dialog = await visible(page.getByRole("dialog", { name: "Add a person" }));
        await eventually(
          "the focus in First names",
          () => page.evaluate(() => document.activeElement?.getAttribute("placeholder")),
          "e.g. Mary Ann",
        );
        const inside = () => dialog.evaluate((d) => d.contains(document.activeElement));
        for (let press = 1; press <= 20; press += 1) {
          await page.keyboard.press(press % 5 === 0 ? "Shift+Tab" : "Tab");
          assert.equal(await inside(), true, `the focus inside the dialog after ${press} presses`);
        }
        await page.keyboard.press("Escape");
        await eventually("the dialog closed", () => page.getByRole("dialog", { name: "Add a person" }).count(), 0);
        await eventually(
          "the focus back on Add person",
          () => opener.evaluate((button) => button === document.activeElement),
          true,
        );
      },
    ],
    [
      "the view tabs move with ArrowLeft and ArrowRight, each naming its panel, and the statistics are reached by keyboard",
      async ({ page }) => {
        const chosen = () =>
          page.getByRole("tablist", { name: "Family tree views" }).evaluate((list) => {
            const tab = list.querySelector('[aria-selected="true"]');
            const shown = document.getElementById(tab.getAttribute("aria-controls"));
            return {
              tab: tab.textContent,
              focused: tab === document.activeElement,
              panel: shown?.getAttribute("role") === "tabpanel" && shown.getAttribute("aria-labelledby") === tab.id,
              stops: [...list.querySelectorAll('[role="tab"]')].filter((t) => t.tabIndex === 0).length,
            };
          });
        await page.getByRole("tab", { name: "Chart" }).focus();
        await page.keyboard.press("ArrowRight");
        await eventually("People chosen by ArrowRight", chosen, {
          tab: "People",
          focused: true,
          panel: true,
          stops: 1,
        });
        await page.keyboard.press("ArrowLeft");
        await page.keyboard.press("ArrowLeft");
        await eventually("Statistics chosen by going round to the left", chosen, {
          tab: "Statistics",
          focused: true,
          panel: true,
          stops: 1,
        });
        // Tab goes on from the chosen tab until it reaches the statistics' scrolled region.
        const region = page.getByRole("tabpanel", { name: "Statistics" });
        await visible(region.getByRole("region", { name: "People" }));
        let reached = false;
        for (let press = 0; press < 40 && !reached; press += 1) {
          await page.keyboard.press("Tab");
          reached = await region.evaluate((panel) => panel === document.activeElement);
        }
        assert.ok(reached, "Tab reaches the statistics region");
        await page.getByRole("tab", { name: "Chart" }).click();
      },
    ],
    [
      "at 1,024 pixels with the person panel open, every statistics title and figure stays inside its card",
      async ({ page }) => {
        for (const width of [1024, 1280]) {
          await page.setViewportSize({ width, height: 900 });
          await people(page)
            .getByRole("button", { name: /Ada Jane Bell/ })
            .click();
          await visible(panel(page));
          await page.getByRole("tab", { name: "Statistics" }).click();
          const cards = page.getByRole("tabpanel", { name: "Statistics" }).locator("section h3 + p").first();
          await visible(cards);
          // A title or figure that leaves its card, or a word of it broken over two lines.
          const outside = await page.getByRole("tabpanel", { name: "Statistics" }).evaluate((panel) =>
            [...panel.querySelectorAll("section")]
              .filter((card) => card.querySelector("h3 + p"))
              .flatMap((card) => {
                const box = card.getBoundingClientRect();
                return [...card.querySelectorAll("h3, h3 + p")].flatMap((part) => {
                  const node = part.firstChild;
                  const faults = [];
                  let at = 0;
                  for (const word of node.textContent.split(" ")) {
                    const range = document.createRange();
                    range.setStart(node, at);
                    range.setEnd(node, at + word.length);
                    at += word.length + 1;
                    const rects = [...range.getClientRects()].filter((r) => r.width > 0);
                    if (rects.length > 1) faults.push(`${card.getAttribute("aria-label")}: "${word}" broken`);
                    if (rects.some((r) => r.left < box.left - 0.5 || r.right > box.right + 0.5))
                      faults.push(`${card.getAttribute("aria-label")}: "${word}" outside`);
                  }
                  return faults;
                });
              }),
          );
          assert.deepEqual(outside, [], `at ${width} pixels`);
          await page.screenshot({ path: join(shots, `familytree-statistics-${width}.png`) });
          await page.getByRole("button", { name: "Close person" }).click();
          await page.getByRole("tab", { name: "Chart" }).click();
        }
        await page.setViewportSize({ width: 1440, height: 900 });
      },
    ],
    [
      "a person's Chart button gives the chart the keyboard focus, and the fields' examples read as examples",
      async ({ page }) => {
        if ((await panel(page).count()) > 0) await page.getByRole("button", { name: "Close person" }).click();
        await page.getByRole("tab", { name: "People" }).click();
        const row = page
          .getByRole("row")
          .filter({ has: page.getByRole("button", { name: "Chart", exact: true }) })
          .first();
        // The row selected first, so the person panel is open beside the chart.
        await row.getByRole("cell").first().click();
        await visible(panel(page));
        await row.getByRole("button", { name: "Chart", exact: true }).focus();
        await page.keyboard.press("Enter");
        await eventually(
          "the focus on the chart",
          () =>
            page.evaluate(() => document.activeElement?.getAttribute("aria-label") ?? document.activeElement?.tagName),
          "Family tree chart",
        );
        assert.equal(await page.getByRole("tab", { name: "Chart" }).getAttribute("aria-selected"), "true");

        await panel(page).getByRole("tab", { name: "Details" }).click();
        const place = panel(page).getByLabel("Place", { exact: true }).first();
        await visible(place);
        const looks = await place.evaluate((input) => {
          const value = getComputedStyle(input);
          const example = getComputedStyle(input, "::placeholder");
          return { placeholder: input.placeholder, italic: example.fontStyle, apart: example.color !== value.color };
        });
        assert.deepEqual(looks, { placeholder: "e.g. Bristol, England", italic: "italic", apart: true });
        await page.getByRole("button", { name: "Close person" }).click();
      },
    ],
    [
      "an import's message stays with its tree, and the longest life's name wraps between words",
      async ({ page }) => {
        const file = [
          "0 HEAD",
          "1 _TREE Long lives",
          "0 @I1@ INDI",
          "1 NAME Maximiliana Wilhelmina Josephine /von Hohenzollern-Sigmaringen/",
          "1 BIRT",
          "2 DATE 1801",
          "1 DEAT",
          "2 DATE 1899",
          "0 TRLR",
          "",
        ].join("\n");
        await page
          .getByLabel("Import a family tree file")
          .setInputFiles({ name: "long.ged", mimeType: "text/plain", buffer: Buffer.from(file) });
        const imported = page.getByRole("status").filter({ hasText: /^Imported 1 person/ });
        await visible(imported);
        await page.getByLabel("Family tree", { exact: true }).selectOption({ label: "My family" });
        await eventually("the import's message gone with its tree", () => imported.count(), 0);
        await page.getByLabel("Family tree", { exact: true }).selectOption({ label: "Long lives" });
        await visible(imported);
        await page.setViewportSize({ width: 1024, height: 900 });
        await page.getByRole("tab", { name: "Statistics" }).click();
        const name = page.getByRole("region", { name: "Records" }).getByRole("button", { name: /^Maximiliana/ });
        await visible(name);
        // Every word of the name (a hyphen parts two) on one line.
        const broken = await name.evaluate((button) => {
          const node = button.firstChild;
          const faults = [];
          for (const word of node.textContent.matchAll(/[^\s-]+-?/g)) {
            const range = document.createRange();
            range.setStart(node, word.index);
            range.setEnd(node, word.index + word[0].length);
            if ([...range.getClientRects()].filter((r) => r.width > 0).length > 1) faults.push(word[0]);
          }
          return faults;
        });
        assert.deepEqual(broken, [], "words of the longest life broken over lines");
        await page.screenshot({ path: join(shots, "familytree-longest-life.png") });
        await page.setViewportSize({ width: 1440, height: 900 });
        await page.getByRole("button", { name: "Dismiss message" }).click();
        await page.getByLabel("Family tree", { exact: true }).selectOption({ label: "My family" });
        await page.getByRole("tab", { name: "Chart" }).click();
      },
    ],
  ],
});
