// @vitest-environment jsdom
import { fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { MemoryRouter } from "react-router-dom";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { EmbedResolution } from "../../backend/records";
import { pathNow, renderAt, resetPage } from "../../testKit/testDom";
import { fakeBridge } from "../../testKit/testBridge";
import { EmbedView } from "./EmbedView";
import { AttachmentCard, AudioBlock, GalleryBlock, GroupHeader, VideoBlock } from "./MediaBlocks";
import { block } from "../../testKit/testNotes";

afterEach(() => {
  resetPage();
  vi.restoreAllMocks();
});

describe("video, audio, gallery and attachment blocks", () => {
  it("a watch address with an 11-character id plays; with 10 characters it asks for an address", () => {
    const onText = vi.fn();
    const view = render(<VideoBlock text="https://www.youtube.com/watch?v=dQw4w9WgXcQ" onText={onText} />);
    const frame = screen.getByTitle("Video embed") as HTMLIFrameElement;
    expect(frame.getAttribute("src")).toBe("https://www.youtube.com/embed/dQw4w9WgXcQ");
    expect(frame.getAttribute("allow")).toBe(
      "accelerometer; autoplay; clipboard-write; encrypted-media; gyroscope; picture-in-picture",
    );
    fireEvent.click(screen.getByRole("button", { name: "Remove video" }));
    expect(onText).toHaveBeenCalledWith("");
    view.rerender(<VideoBlock text="https://www.youtube.com/watch?v=dQw4w9WgXc" onText={onText} />);
    expect(screen.queryByTitle("Video embed")).toBeNull();
    const alert = vi.spyOn(window, "alert").mockImplementation(() => {});
    fireEvent.click(screen.getByRole("button", { name: "Embed" }));
    expect(alert).toHaveBeenCalledWith("Please enter a valid YouTube or Vimeo URL");
    fireEvent.change(screen.getByPlaceholderText("Paste YouTube or Vimeo URL..."), {
      target: { value: "https://vimeo.com/9" },
    });
    expect(onText).toHaveBeenLastCalledWith("https://vimeo.com/9");
  });

  it("a pasted embed code is never inserted; its source address is read", () => {
    const code =
      '<iframe src="https://www.youtube.com/embed/dQw4w9WgXcQ" onload="alert(1)"></iframe><script>alert(2)</script>';
    const view = render(<VideoBlock text={code} onText={() => {}} />);
    expect(view.container.querySelectorAll("iframe")).toHaveLength(1);
    expect(view.container.querySelector("script")).toBeNull();
    expect(view.container.querySelector("iframe")?.getAttribute("onload")).toBeNull();
  });

  it("audio plays web addresses of sound files only", () => {
    const view = render(<AudioBlock text="https://example.com/a.MP3?x=1" onText={() => {}} />);
    expect(view.container.querySelector("audio")?.getAttribute("src")).toBe("https://example.com/a.MP3?x=1");
    view.rerender(<AudioBlock text="javascript:alert(1)//a.mp3" onText={() => {}} />);
    expect(view.container.querySelector("audio")).toBeNull();
    expect(screen.getByPlaceholderText("Paste audio URL (mp3, wav, ogg, etc.)...")).toBeTruthy();
  });

  it("a gallery shows one tile per line; an address the page may not load is the Error square", () => {
    const view = render(<GalleryBlock text={"https://a.test/1.png\n\n javascript:alert(1) \n"} onText={() => {}} />);
    const pictures = view.container.querySelectorAll("img");
    expect(Array.from(pictures).map((img) => [img.getAttribute("src"), img.alt])).toEqual([
      ["https://a.test/1.png", "Gallery image 1"],
    ]);
    expect(screen.getAllByText("Error")).toHaveLength(1);
    fireEvent.error(pictures[0] as HTMLImageElement);
    expect(screen.getAllByText("Error")).toHaveLength(2);
    view.rerender(<GalleryBlock text="  " onText={() => {}} />);
    expect(screen.getByPlaceholderText("Add image URLs (one per line)")).toBeTruthy();
  });

  // A block whose props come back from the parent, as the editor hands its text back.
  function Filled({ view: View, initial = "" }: { view: typeof GalleryBlock; initial?: string }) {
    const [text, setText] = useState(initial);
    return <View text={text} onText={setText} />;
  }

  it.each([
    [
      "gallery",
      GalleryBlock,
      "Add image URLs (one per line)",
      "https://a.test/1.png",
      () => screen.getByRole("img", { name: "Gallery image 1" }),
    ],
    ["attachment", AttachmentCard, "File URL or path", "/home/me/report.pdf", () => screen.getByText("report.pdf")],
  ] as const)(
    "a blank %s is filled in through its field, which stays while it has the focus",
    (_, View, placeholder, typed, filled) => {
      render(<Filled view={View} />);
      const field = screen.getByPlaceholderText(placeholder) as HTMLInputElement;
      fireEvent.focus(field);
      fireEvent.change(field, { target: { value: typed.slice(0, 1) } });
      expect(screen.getByPlaceholderText(placeholder)).toBe(field);
      fireEvent.change(field, { target: { value: typed } });
      fireEvent.blur(field);
      expect(screen.queryByPlaceholderText(placeholder)).toBeNull();
      expect(filled()).toBeTruthy();
    },
  );

  it("an expanded group's title is typed in its field", () => {
    function Group() {
      const [text, setText] = useState("");
      return <GroupHeader text={text} expanded onToggle={() => {}} onText={setText} />;
    }
    render(<Group />);
    fireEvent.change(screen.getByPlaceholderText("Group title (optional)"), { target: { value: "Ideas" } });
    expect(screen.getByRole("button", { name: /Ideas/ })).toBeTruthy();
  });

  it("an attachment opens only http, https and file addresses, without opener or referrer", () => {
    const view = render(<AttachmentCard text="https://example.com/files/report.pdf" onText={() => {}} />);
    expect(screen.getByText("report.pdf")).toBeTruthy();
    const link = screen.getByRole("link", { name: "Open" });
    expect([link.getAttribute("href"), link.getAttribute("target"), link.getAttribute("rel")]).toEqual([
      "https://example.com/files/report.pdf",
      "_blank",
      "noopener noreferrer",
    ]);
    view.rerender(<AttachmentCard text="javascript:alert(document.cookie)" onText={() => {}} />);
    expect(screen.queryByRole("link")).toBeNull();
    view.rerender(<AttachmentCard text="" onText={() => {}} />);
    expect(screen.getByText("Attach a file URL or path")).toBeTruthy();
  });

  it("a group header flips between expanded and collapsed", () => {
    const onToggle = vi.fn();
    const view = render(<GroupHeader text="" expanded={false} onToggle={onToggle} onText={() => {}} />);
    expect(screen.getByText("Group")).toBeTruthy();
    expect(screen.getByText("Click to expand")).toBeTruthy();
    fireEvent.click(screen.getByRole("button"));
    expect(onToggle).toHaveBeenCalled();
    view.rerender(<GroupHeader text="Ideas" expanded onToggle={onToggle} onText={() => {}} />);
    expect(screen.getByText("Blocks grouped together")).toBeTruthy();
  });
});

describe("EmbedView", () => {
  const resolution = (fields: Partial<EmbedResolution> = {}): EmbedResolution => ({
    target: "Plan#Goals",
    title: "Plan",
    document_id: "p1",
    heading: "Goals",
    missing: false,
    blocks: [
      { ...block("h", "heading2", "Goals", 0) },
      { ...block("l", "bulletList", "**ship** it", 1) },
      { ...block("d", "divider", "", 2) },
      { ...block("t", "table", "", 3) },
      { ...block("e", "text", "", 4) },
    ],
    ...fields,
  });

  it("shows the section's blocks as plain text and opens the source note", async () => {
    fakeBridge({ resolve_embed: resolution() }).install();
    renderAt("/documents/here", <EmbedView target="Plan#Goals" onRemove={() => {}} />);
    expect(screen.getByText("Embedding Plan#Goals…")).toBeTruthy();
    expect(await screen.findByText("Plan › Goals")).toBeTruthy();
    expect(screen.getByText("• **ship** it")).toBeTruthy();
    expect(screen.getByText("Table")).toBeTruthy();
    expect(screen.getByText("Empty")).toBeTruthy();
    expect(document.querySelector("hr")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Open the source note" }));
    expect(pathNow()).toBe("/documents/p1");
  });

  it("a failed or missing embed says so and can be removed", async () => {
    fakeBridge({
      resolve_embed: () => {
        throw "Command resolve_embed not found";
      },
    }).install();
    const onRemove = vi.fn();
    render(
      <MemoryRouter>
        <EmbedView target="Nowhere" onRemove={onRemove} />
      </MemoryRouter>,
    );
    expect(await screen.findByText("Nothing to embed for “Nowhere”.")).toBeTruthy();
    expect(screen.getByText("The note may be missing, in the trash, or lack that heading.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Remove this embed" }));
    expect(onRemove).toHaveBeenCalled();
  });

  it("an answer for an older target is ignored", async () => {
    const answers: Array<(value: unknown) => void> = [];
    fakeBridge({ resolve_embed: () => new Promise((done) => answers.push(done)) }).install();
    const view = render(
      <MemoryRouter>
        <EmbedView target="Old" onRemove={() => {}} />
      </MemoryRouter>,
    );
    view.rerender(
      <MemoryRouter>
        <EmbedView target="New" onRemove={() => {}} />
      </MemoryRouter>,
    );
    await vi.waitFor(() => expect(answers).toHaveLength(2));
    answers[1]?.(resolution({ title: "New note", heading: null, target: "New" }));
    expect(await screen.findByText("New note")).toBeTruthy();
    answers[0]?.(resolution({ title: "Old note", heading: null, target: "Old" }));
    await new Promise((done) => setTimeout(done, 20));
    expect(screen.queryByText("Old note")).toBeNull();
  });
});
