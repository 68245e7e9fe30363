import { describe, expect, it } from "vitest";
import { blockViewOf, embedTarget, nestedPageId } from "./blockViews";
import {
  attachmentLink,
  attachmentName,
  audioSourceOf,
  galleryAddresses,
  isWebAddress,
  videoPlayerAddress,
  vimeoVideoId,
  youtubeVideoId,
} from "./mediaAddresses";

describe("youtubeVideoId", () => {
  it.each([
    ["https://www.youtube.com/watch?v=dQw4w9WgXcQ", "dQw4w9WgXcQ"],
    ["https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=42s", "dQw4w9WgXcQ"],
    ["https://youtu.be/dQw4w9WgXcQ?t=10", "dQw4w9WgXcQ"],
    ["https://www.youtube.com/embed/dQw4w9WgXcQ", "dQw4w9WgXcQ"],
    ["https://www.youtube.com/v/dQw4w9WgXcQ#start", "dQw4w9WgXcQ"],
    ["https://www.youtube.com/user/u/x/dQw4w9WgXcQ", "dQw4w9WgXcQ"],
    ["https://www.youtube.com/watch?v=a_b-c_d-e_f", "a_b-c_d-e_f"],
    // Exactly 11 characters, and only letters, digits, "_" and "-".
    ["https://www.youtube.com/watch?v=dQw4w9WgXc", null],
    ["https://www.youtube.com/watch?v=dQw4w9WgXcQQ", null],
    ['https://youtu.be/dQw4w9Wg"><', null],
    ["https://youtu.be/javascript:", null],
    ["https://youtu.be/a b c d e f", null],
    ["not a video", null],
    ["", null],
  ])("%j gives %j", (address, id) => {
    expect(youtubeVideoId(address)).toBe(id);
  });
});

describe("vimeoVideoId and the player address", () => {
  it.each([
    ["https://vimeo.com/76979871", "76979871"],
    ["https://vimeo.com/76979871?share=copy", "76979871"],
    ["https://vimeo.com/channels/staff", null],
    ["https://vimeo.com/", null],
  ])("%j gives %j", (address, id) => {
    expect(vimeoVideoId(address)).toBe(id);
  });

  it.each([
    ["https://youtu.be/dQw4w9WgXcQ", "https://www.youtube.com/embed/dQw4w9WgXcQ"],
    ["https://vimeo.com/123", "https://player.vimeo.com/video/123"],
    // A pasted embed code: the patterns read its source attribute.
    [
      '<iframe width="560" src="https://www.youtube.com/embed/dQw4w9WgXcQ" onload="alert(1)"></iframe>',
      "https://www.youtube.com/embed/dQw4w9WgXcQ",
    ],
    ["<iframe src='https://player.vimeo.com/video/55'></iframe>", null],
    ['<script src="https://youtu.be/dQw4w9WgXcQ"></script>', "https://www.youtube.com/embed/dQw4w9WgXcQ"],
    ["<iframe>https://youtu.be/dQw4w9WgXcQ</iframe>", null],
    ["javascript:alert(1)//youtu.be/dQw4w9WgXcQ", "https://www.youtube.com/embed/dQw4w9WgXcQ"],
    ["https://example.com/movie.mp4", null],
  ])("%j plays %j", (text, player) => {
    expect(videoPlayerAddress(text)).toBe(player);
  });
});

describe("audio, gallery and attachment addresses", () => {
  it.each([
    ["https://example.com/song.mp3", "https://example.com/song.mp3"],
    ["  https://example.com/a/b.FLAC?x=1 ", "https://example.com/a/b.FLAC?x=1"],
    ["http://example.com/x.m4a", "http://example.com/x.m4a"],
    ["https://example.com/song.mp3.html", null],
    ["https://example.com/notes.txt", null],
    ["javascript:alert(1)//x.mp3", null],
    ["data:audio/wav;base64,AAAA.wav", null],
    ['https://example.com/"><script>.mp3', null],
    ["song.mp3", null],
  ])("audio %j plays %j", (text, source) => {
    expect(audioSourceOf(text)).toBe(source);
  });

  it("a gallery takes every non-blank line, trimmed", () => {
    expect(galleryAddresses(" https://a/1.png \n\n\r\nhttps://a/2.png\r  ")).toEqual([
      "https://a/1.png",
      "https://a/2.png",
    ]);
    expect(galleryAddresses("   \n ")).toEqual([]);
  });

  it.each([
    ["https://example.com/a.png", true],
    ["http://example.com/a.png", true],
    ["javascript:alert(1)", false],
    ["data:image/png;base64,AAAA", false],
    ["vbscript:msgbox", false],
    ["/relative/picture.png", false],
  ])("%j may load: %j", (address, allowed) => {
    expect(isWebAddress(address)).toBe(allowed);
  });

  it.each([
    ["https://example.com/files/report.pdf", "report.pdf", "https://example.com/files/report.pdf"],
    ["file:///home/me/plan.odt", "plan.odt", "file:///home/me/plan.odt"],
    ["https://example.com/folder/", "File", "https://example.com/folder/"],
    ["javascript:alert(1)", "javascript:alert(1)", null],
    ["JaVaScRiPt:alert(1)/x", "x", null],
    ["data:text/html,<script>alert(1)</script>", "script>", null],
    ["C:\\Users\\me\\file.txt", "C:\\Users\\me\\file.txt", null],
    ["notes/today.md", "today.md", null],
  ])("attachment %j shows %j and opens %j", (text, name, link) => {
    expect(attachmentName(text)).toBe(name);
    expect(attachmentLink(text)).toBe(link);
  });
});

describe("block views", () => {
  const view = (block_type: string, content = "") => blockViewOf({ block_type, content });

  it.each([
    ["video", "[[page:x]]", "video"],
    ["audio", "", "audio"],
    ["gallery", "![[Note]]", "gallery"],
    ["group", "", "group"],
    ["attachment", "", "attachment"],
    ["text", "see [[page:abc]]", "nestedPage"],
    ["table", "[[block:abc]]", "nestedPage"],
    ["table", "![[Note]]", "table"],
    ["text", "  ![[Note#Heading]]  ", "embed"],
    ["quote", "![[Note]]", "embed"],
    ["text", "see ![[Note]]", "editable"],
    ["text", "![[]]", "editable"],
    ["heading1", "", "editable"],
  ])("%s holding %j shows %s", (type, content, expected) => {
    expect(view(type, content)).toBe(expected);
  });

  it("the embed target is what stands between the exclamation mark with brackets and the end", () => {
    expect(embedTarget(" ![[Project plan#Goals|the goals]] ")).toBe("Project plan#Goals|the goals");
    expect(embedTarget("![[x]]")).toBe("x");
    expect(embedTarget("![[]]")).toBeNull();
    expect(embedTarget("[[x]]")).toBeNull();
  });

  it.each([
    ["[[page:abc]]", "abc"],
    ["before [[block:b1]] and [[page:p1]]", "b1"],
    ["[[page:open and [[block:b2]]", "open and [[block:b2"],
    ["[[page:never closed", null],
    ["[[page:]]", null],
    ["no link", null],
  ])("nested page of %j opens %j", (text, id) => {
    expect(nestedPageId(text)).toBe(id);
  });
});
