// @vitest-environment jsdom
import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { resetPage } from "../testKit/testDom";
import { rowSlot, rowWindow, sameRows, useRowWindow, type RowPlacing, type RowWindow } from "./rowWindow";

afterEach(resetPage);

describe("rowWindow", () => {
  it.each([
    // name, scrollTop, viewport, row height, count → start, end
    ["the top of a long list", 0, 400, 40, 10000, 0, 19],
    ["the middle", 4000, 400, 40, 10000, 92, 119],
    ["the end", 399600, 400, 40, 10000, 9982, 10000],
    ["past the end", 999960, 400, 40, 10000, 9982, 10000],
    ["a list shorter than the view", 0, 400, 40, 5, 0, 5],
    ["an empty list scrolled above its top", -30, 400, 40, 0, 0, 0],
    ["the top of a longer list of taller rows", 0, 480, 48, 50000, 0, 19],
    ["the middle of it", 48 * 1000, 480, 48, 50000, 992, 1019],
    ["the end of it", 48 * 49990, 480, 48, 50000, 49982, 50000],
    ["three rows of it", 0, 480, 48, 3, 0, 3],
    ["none of it", 0, 480, 48, 0, 0, 0],
    ["a view scrolled past a list that shrank shows its last rows", 48 * 40000, 480, 48, 10, 0, 10],
  ])("%s", (_, top, height, rowHeight, count, start, end) => {
    const window = rowWindow(top, height, rowHeight, count);
    expect([window.start, window.end]).toEqual([start, end]);
    expect([window.above, window.below]).toEqual([start * rowHeight, (count - end) * rowHeight]);
    expect(window.above + (window.end - window.start) * rowHeight + window.below).toBe(count * rowHeight);
  });
});

describe("sameRows", () => {
  it("a scroll within one row draws the same rows; a scroll past a row does not", () => {
    const at = (top: number) => rowWindow(top, 400, 40, 10000);
    expect(sameRows(at(4000), at(4039))).toBe(true);
    expect(sameRows(at(4000), at(4040))).toBe(false);
    expect(sameRows(rowWindow(0, 400, 40, 10), rowWindow(0, 400, 40, 11))).toBe(false);
  });
});

describe("rowSlot", () => {
  const slotsOf = (window: RowWindow) =>
    Array.from({ length: window.end - window.start }, (_, at) => rowSlot(window, window.start + at));

  it.each([0, 40, 4000, 123456, 399600])("the rows of the window at %i px have distinct slots", (top) => {
    const window = rowWindow(top, 400, 40, 10000);
    expect(new Set(slotsOf(window)).size).toBe(window.end - window.start);
  });

  it("a row still shown after a scroll keeps its slot; the row coming in takes the slot of the row gone", () => {
    const before = rowWindow(4000, 400, 40, 10000);
    const after = rowWindow(4040, 400, 40, 10000);
    for (let index = after.start; index < before.end; index += 1)
      expect(rowSlot(after, index)).toBe(rowSlot(before, index));
    expect(rowSlot(after, after.end - 1)).toBe(rowSlot(before, before.start));
  });
});

describe("useRowWindow", () => {
  it.each<[string, number, RowPlacing]>([
    ["rows sized in pixels", 40, {}],
    ["rows sized in rem", 2.5, { unit: "rem" }],
  ])("%s: a list renders again only when a scroll changes the rows drawn", (_, rowHeight, placing) => {
    let renders = 0;
    function List() {
      const [scroller, shown] = useRowWindow<HTMLDivElement>(rowHeight, 10000, placing);
      renders += 1;
      return <div ref={scroller} data-testid="list" data-start={shown.start} data-row-height={shown.rowHeight} />;
    }
    render(<List />);
    const list = screen.getByTestId("list");
    const scrollTo = (top: number) =>
      act(() => {
        list.scrollTop = top;
        fireEvent.scroll(list);
      });
    expect(list.dataset.rowHeight).toBe("40");
    const settled = renders;
    for (const top of [1, 10, 39]) scrollTo(top);
    expect(renders).toBe(settled);
    scrollTo(4000);
    expect(renders).toBe(settled + 1);
    expect(list.dataset.start).toBe("98");
  });

  it("a short viewport's first rows are kept once it is measured: none is built only to be removed", () => {
    // The page's elements are 256 pixels tall, as the sidebar's favourites are at most.
    Object.defineProperty(HTMLElement.prototype, "clientHeight", { configurable: true, get: () => 256 });
    try {
      function List() {
        const [scroller, shown] = useRowWindow<HTMLDivElement>(32, 1000);
        return (
          <div ref={scroller} data-testid="list">
            <ul>
              {Array.from({ length: shown.end - shown.start }, (_, at) => (
                <li key={rowSlot(shown, shown.start + at)}>{shown.start + at}</li>
              ))}
            </ul>
          </div>
        );
      }
      const host = document.createElement("div");
      document.body.append(host);
      const removed: Node[] = [];
      const watcher = new MutationObserver((records) =>
        records.forEach((record) => removed.push(...record.removedNodes)),
      );
      watcher.observe(host, { childList: true, subtree: true });
      render(<List />, { container: host });
      watcher.takeRecords().forEach((record) => removed.push(...record.removedNodes));
      watcher.disconnect();
      expect(removed).toHaveLength(0);
      expect(screen.getByTestId("list").querySelectorAll("li")).toHaveLength(rowWindow(0, 256, 32, 1000, 2).end);
    } finally {
      Reflect.deleteProperty(HTMLElement.prototype, "clientHeight");
    }
  });
});
