// @vitest-environment jsdom
// The long lists of a large tree draw the rows in view, not one element per
// row of the tree; and a tab names only a panel that is on the page.
import { fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { FamilyTree } from "../../familyTree/records";
import { family, person, treeOf } from "../../familyTree/testTrees";
import { resetPage } from "../../testKit/testDom";
import { AddRelative } from "./AddRelative";
import type { ApplyStep } from "../../familyTree/treeStore";
import { FamiliesTab } from "./FamiliesTab";
import { FamilyCard } from "./FamilyCard";
import { PlacesTab } from "./PlacesTab";
import { StatisticsTab } from "./StatisticsTab";
import { TabPanel, TabStrip } from "./TabStrip";
import { TimelineTab } from "./TimelineTab";

afterEach(resetPage);

const PEOPLE = 600;

/** Six hundred people born in one of ten places, three hundred couples with no children. */
function largeTree(): FamilyTree {
  const people = Array.from({ length: PEOPLE }, (_, n) =>
    person(`p${n}`, {
      given: `Given${n}`,
      surname: `Surname${n % 50}`,
      birth: { date: String(1800 + (n % 100)), place: `Parish ${n % 10}` },
    }),
  );
  const families = Array.from({ length: PEOPLE / 2 }, (_, n) => family(`f${n}`, [`p${2 * n}`, `p${2 * n + 1}`]));
  return treeOf(people, families);
}

const noop = () => {};
const apply = () => ({ ok: false as const, message: "not in this test" });

describe("the lists of a large tree", () => {
  it.each([
    [
      "Families: the family cards",
      () => <FamiliesTab tree={largeTree()} apply={apply} onSelect={noop} />,
      () => screen.getAllByRole("article"),
    ],
    [
      "Timeline: the dated facts",
      () => <TimelineTab tree={largeTree()} onSelect={noop} />,
      () => within(screen.getByRole("list", { name: "Dated facts" })).getAllByRole("listitem"),
    ],
    [
      "Places: the people credited",
      () => <PlacesTab tree={largeTree()} onSelect={noop} />,
      () => screen.getAllByRole("button"),
    ],
  ])("%s are drawn only around the view", (_, draw, drawnRows) => {
    render(draw());
    const drawn = drawnRows();
    expect(drawn.length).toBeGreaterThan(0);
    expect(drawn.length).toBeLessThan(100);
  });

  it("the timeline tells a screen reader each drawn fact's place among all of them", () => {
    render(<TimelineTab tree={largeTree()} onSelect={noop} />);
    const [first] = within(screen.getByRole("list", { name: "Dated facts" })).getAllByRole("listitem");
    expect(first!.getAttribute("aria-posinset")).toBe("1");
    expect(Number(first!.getAttribute("aria-setsize"))).toBeGreaterThanOrEqual(PEOPLE);
  });

  it("the relative picker draws the people in view and chooses by keyboard", () => {
    const tree = largeTree();
    render(<AddRelative tree={tree} person={tree.people[0]!} apply={apply} onSelect={noop} />);
    fireEvent.click(screen.getByRole("button", { name: "+ Child" }));
    const picker = screen.getByRole("listbox", { name: "Person to link" });
    const options = within(picker).getAllByRole("option");
    expect(options.length).toBeLessThan(100);
    expect(options[0]!.getAttribute("aria-setsize")).toBe(String(PEOPLE - 1));
    fireEvent.keyDown(picker, { key: "ArrowDown" });
    fireEvent.keyDown(picker, { key: "ArrowDown" });
    const chosen = within(picker).getByRole("option", { selected: true });
    expect(chosen.textContent).toMatch(/^Given2 Surname2 /);
    expect(picker.getAttribute("aria-activedescendant")).toBe(chosen.id);
    expect((screen.getByRole("button", { name: "Link as child" }) as HTMLButtonElement).disabled).toBe(false);
  });
});

/** More people than a list is worked out for at once: the tab shows that it is loading first. */
function largerTree(born: string): FamilyTree {
  const people = Array.from({ length: 2400 }, (_, n) =>
    person(`q${n}`, {
      given: `Given${n}`,
      surname: "Large",
      birth: { date: n === 0 ? born : String(1900 + (n % 50)), place: n === 0 ? `Abbey ${born}` : `Parish ${n % 10}` },
    }),
  );
  return treeOf(people, []);
}

const UNTIL = { timeout: 20000 };

describe("the lists of a tree too large to work out at once", () => {
  it.each([
    [
      "Timeline",
      (tree: FamilyTree) => <TimelineTab tree={tree} onSelect={noop} />,
      "Working out the timeline…",
      async (born: string) =>
        expect((await screen.findByRole("list", { name: "Dated facts" }, UNTIL)).textContent).toContain(
          `Born Given0 Large${born} · Abbey ${born}`,
        ),
    ],
    [
      "Places",
      (tree: FamilyTree) => <PlacesTab tree={tree} onSelect={noop} />,
      "Working out the places…",
      async (born: string) =>
        expect((await screen.findByRole("list", { name: "Places" }, UNTIL)).textContent).toMatch(
          new RegExp(`^Abbey ${born}1 fact · 1 personGiven0 LargeParish 0`),
        ),
    ],
    [
      "Statistics",
      (tree: FamilyTree) => <StatisticsTab tree={tree} onSelect={noop} />,
      "Working out the statistics…",
      async (born: string) =>
        expect((await screen.findByRole("region", { name: "Earliest year" }, UNTIL)).textContent).toBe(
          `Earliest year${born}`,
        ),
    ],
  ])(
    "%s: loading is announced, then the rows; the list is kept for the same tree and made anew for a changed one",
    async (_, draw, loading, rowsOf) => {
      const tree = largerTree("1700");
      const shown = render(draw(tree));
      expect(screen.getByRole("status").textContent).toBe(loading);
      await rowsOf("1700");
      expect(screen.queryByRole("status")).toBeNull();
      shown.unmount();
      render(draw(tree));
      expect(screen.queryByRole("status")).toBeNull();
      await rowsOf("1700");
      resetPage();
      const changed = largerTree("1650");
      render(draw(changed));
      expect(screen.getByRole("status").textContent).toBe(loading);
      await rowsOf("1650");
    },
  );
});

describe("a family card taken down by a scroll", () => {
  it.each([
    ["keeps what was typed in a field not yet left", "1898 ", { date: "1898", place: "" }],
    ["changes nothing when nothing was typed", null, null],
  ])("%s", (_, typed, marriage) => {
    const tree = largeTree();
    const applied: FamilyTree[] = [];
    const record: ApplyStep = (operation) => {
      const outcome = operation(tree);
      if (outcome.ok) applied.push("tree" in outcome.value ? outcome.value.tree : outcome.value);
      return outcome;
    };
    const shown = render(<FamilyCard tree={tree} family={tree.families[0]!} apply={record} onSelect={noop} />);
    if (typed !== null) fireEvent.change(screen.getByLabelText("Married"), { target: { value: typed } });
    shown.unmount();
    const changed = applied.filter((after) => after !== tree);
    expect(changed.map((after) => after.families[0]!.marriage)).toEqual(marriage ? [marriage] : []);
  });
});

describe("a tab strip whose chosen panel is still being drawn", () => {
  it("names only the panel on the page", () => {
    const tabs = [
      { id: "one", label: "One" },
      { id: "two", label: "Two" },
    ] as const;
    render(
      <>
        <TabStrip
          strip="views"
          label="Views"
          tabs={tabs}
          chosen="two"
          shown="one"
          onChoose={noop}
          className=""
          tabClassName=""
        />
        <TabPanel strip="views" chosen="one">
          the first view
        </TabPanel>
      </>,
    );
    const named = screen
      .getAllByRole("tab")
      .flatMap((tab) => (tab.hasAttribute("aria-controls") ? [tab.getAttribute("aria-controls")!] : []));
    expect(named.length).toBeGreaterThan(0);
    for (const id of named) expect(document.getElementById(id)?.getAttribute("role")).toBe("tabpanel");
  });
});
