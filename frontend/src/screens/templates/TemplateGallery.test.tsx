// @vitest-environment jsdom
import { fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { fakeBridge } from "../../testKit/testBridge";
import { renderAt, resetPage } from "../../testKit/testDom";
import { TemplateGallery } from "./TemplateGallery";

afterEach(resetPage);

const note = (id: string, title: string) => ({
  id,
  title,
  content: "",
  folder_id: null,
  tags: [],
  is_favorite: false,
  is_daily: false,
  template_id: null,
  deleted_at: null,
  properties: {},
  aliases: [],
  created_at: "2026-01-01T00:00:00+00:00",
  updated_at: "2026-01-01T00:00:00+00:00",
});

describe("the template gallery's Markdown import", () => {
  it("counts the files imported of those chosen while it runs, and the count goes with the result", async () => {
    const waiting: Array<() => void> = [];
    fakeBridge({
      import_markdown: (args: Record<string, unknown>) =>
        new Promise((done) => waiting.push(() => done(note(`id-${String(args.title)}`, String(args.title))))),
      list_documents: [],
    }).install();
    renderAt("/templates", <TemplateGallery />);
    const files = ["a.md", "b.md", "c.txt"].map((name) => new File([`# ${name}`], name));
    fireEvent.change(screen.getByLabelText("Markdown files to import"), { target: { files } });
    const bar = await screen.findByRole("progressbar", { name: "Import progress" });
    expect(bar.getAttribute("aria-valuetext")).toBe("Importing 0 of 3 files");
    for (const done of [1, 2]) {
      await waitFor(() => expect(waiting.length).toBe(done));
      waiting[done - 1]?.();
      await waitFor(() => expect(bar.getAttribute("aria-valuetext")).toBe(`Importing ${done} of 3 files`));
      expect(bar.getAttribute("aria-valuenow")).toBe(String(done));
    }
    await waitFor(() => expect(waiting.length).toBe(3));
    waiting[2]?.();
    await waitFor(() => expect(screen.getByRole("status").textContent).toBe("Imported 3 notes."));
    expect(screen.queryByRole("progressbar")).toBeNull();
  });
});
