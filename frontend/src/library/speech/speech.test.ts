import { describe, expect, it } from "vitest";
import { fakeBridge } from "../../testKit/testBridge";
import { speechChunks, splitSentences } from "./speechChunks";
import { normaliseSpeechSettings } from "./speechSettings";
import { NO_TEXT_MESSAGE, type PlayerAudio, SpeechPlayer } from "./speechPlayer";

describe("splitSentences", () => {
  it.each([
    ["Dr. Smith arrived. He sat.", ["Dr. Smith arrived.", "He sat."]],
    ["It was 5 p.m. when we left.", ["It was 5 p.m. when we left."]],
    ["He left.” Then she spoke.", ["He left.”", "Then she spoke."]],
    [
      "J. R. Tolkien wrote. Mrs. Dalloway bought flowers!  “Why?” (Nobody knew.) 42 came next…",
      ["J. R. Tolkien wrote.", "Mrs. Dalloway bought flowers!", "“Why?”", "(Nobody knew.)", "42 came next…"],
    ],
    ["See e.g. Chapter 2, cf. Part 3. Done", ["See e.g. Chapter 2, cf. Part 3.", "Done"]],
    ["  \n ", []],
  ])("%j", (text, sentences) => {
    expect(splitSentences(text)).toEqual(sentences);
  });
});

describe("speechChunks", () => {
  const sentence = (letter: string) => `${letter.repeat(149)}.`;

  it("never puts two 150-character sentences in one piece", () => {
    const paragraph = ["A", "B", "C", "D"].map(sentence).join(" ");
    expect(speechChunks(paragraph).map((c) => [c.text.length, c.paragraphIndex])).toEqual([
      [150, 0],
      [150, 0],
      [150, 0],
      [150, 0],
    ]);
  });

  it("cuts one long sentence at spaces into pieces within the limit, a longer word alone", () => {
    const long = Array.from({ length: 100 }, () => "Word").join(" ");
    const chunks = speechChunks(`Short. ${long}\n\n${"x".repeat(300)} tail`);
    expect(chunks.map((c) => [c.text.length, c.paragraphIndex])).toEqual([
      [6, 0],
      [239, 0],
      [239, 0],
      [19, 0],
      [300, 1],
      [4, 1],
    ]);
    expect(
      chunks
        .slice(1, 4)
        .map((c) => c.text)
        .join(" "),
    ).toBe(long);
  });

  it("gathers sentences up to the limit within a paragraph and keeps paragraph indexes", () => {
    expect(speechChunks("One. Two.\n\n \n\nThree.")).toEqual([
      { text: "One. Two.", paragraphIndex: 0 },
      { text: "Three.", paragraphIndex: 2 },
    ]);
    expect(speechChunks(" \n\n\t ")).toEqual([]);
  });
});

describe("speech settings", () => {
  it.each([
    [null, { piperVoiceId: "", rate: 1 }],
    [
      { rate: 3, piperVoiceId: 5 },
      { piperVoiceId: "", rate: 1.8 },
    ],
    [
      { rate: "fast", piperVoiceId: "en_US-lessac-medium", engine: "web", voiceURI: "x" },
      { piperVoiceId: "en_US-lessac-medium", rate: 1 },
    ],
    [{ rate: 0.1 }, { piperVoiceId: "", rate: 0.6 }],
  ])("reads %j", (stored, settings) => {
    expect(normaliseSpeechSettings(stored)).toEqual(settings);
  });
});

class FakeAudio implements PlayerAudio {
  src = "";
  preload = "";
  onended: (() => void) | null = null;
  playing = false;
  refuse: string | null = null;
  async play() {
    if (this.refuse) throw new Error(this.refuse);
    this.playing = true;
  }
  pause() {
    this.playing = false;
  }
  load() {}
  removeAttribute(name: string) {
    if (name === "src") this.src = "";
  }
}

function player(texts: string[], handlers: Record<string, unknown> = {}) {
  const audio = new FakeAudio();
  const spoken: string[] = [];
  const released: string[] = [];
  let done = 0;
  let addresses = 0;
  const bridge = fakeBridge({
    piper_speech: (args: Record<string, unknown>) => ({ audio: btoa(`wav:${String(args.text)}`), content_type: "" }),
    ...handlers,
  });
  const chunks = texts.map((text, paragraphIndex) => ({ text, paragraphIndex }));
  const p = new SpeechPlayer(chunks, "en-voice", 1, {
    call: bridge.call,
    onChunk: (chunk) => spoken.push(chunk.text),
    onDone: () => (done += 1),
    onChange: () => undefined,
    createAudio: () => audio,
    toAddress: () => `blob:${(addresses += 1)}`,
    releaseAddress: (address) => released.push(address),
  });
  return { p, audio, spoken, released, bridge, done: () => done };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
async function until(what: string, check: () => boolean) {
  for (let i = 0; i < 200 && !check(); i += 1) await settle();
  if (!check()) throw new Error(`never reached: ${what}`);
}

describe("SpeechPlayer", () => {
  it("plays each piece in turn, fetching the next ahead, and ends idle", async () => {
    const { p, audio, spoken, released, bridge, done } = player(["One.", "Two."]);
    p.play();
    await until("the first piece playing and the second asked for", () => audio.playing && bridge.calls.length === 2);
    expect([p.status, p.chunkIndex, spoken, bridge.calls[0]?.args]).toEqual([
      "speaking",
      0,
      ["One."],
      { text: "One.", voiceId: "en-voice", rate: 1 },
    ]);
    audio.onended?.();
    await until("the second piece", () => p.chunkIndex === 1);
    expect([bridge.calls.length, released]).toEqual([2, ["blob:1"]]);
    audio.onended?.();
    await until("the end", () => done() === 1);
    expect([p.status, p.chunkIndex]).toEqual(["idle", -1]);
  });

  it("shows the back-end's message and goes idle when a piece fails", async () => {
    const { p } = player(["One."], {
      piper_speech: () => {
        throw "Voice not installed: en-voice";
      },
    });
    p.play();
    await until("the failure", () => p.error !== null);
    expect([p.status, p.error]).toEqual(["idle", "Voice not installed: en-voice"]);
  });

  it("says why the audio could not be played", async () => {
    const { p, audio } = player(["One."]);
    audio.refuse = "NotAllowedError";
    p.play();
    await until("the refusal", () => p.error !== null);
    expect(p.error).toBe(
      "The voice produced the audio but the reader could not play it (NotAllowedError). Press play again.",
    );
  });

  it("pauses, resumes, skips within the pieces and stops, dropping the old run", async () => {
    const { p, audio, spoken } = player(["One.", "Two.", "Three."]);
    p.play();
    await until("playing", () => audio.playing);
    p.pause();
    expect([p.status, audio.playing]).toEqual(["paused", false]);
    p.resume();
    await until("playing again", () => audio.playing);
    p.skip(5);
    await until("the last piece", () => p.chunkIndex === 2);
    p.skip(1);
    await until("the last piece again", () => spoken.length === 3);
    const ended = audio.onended;
    p.stop();
    ended?.();
    await settle();
    expect([p.status, p.chunkIndex, audio.src, spoken]).toEqual(["idle", -1, "", ["One.", "Three.", "Three."]]);
  });

  it("has nothing to read in an empty chapter", () => {
    const { p, bridge } = player([]);
    p.play();
    expect([p.error, p.status, bridge.calls.length]).toEqual([NO_TEXT_MESSAGE, "idle", 0]);
  });

  it("makes the next piece at a new speed while the current one plays on", async () => {
    const { p, audio, bridge } = player(["One.", "Two."]);
    p.play();
    await until("the next piece asked for", () => bridge.calls.length === 2);
    p.setVoice("en-voice", 1.5);
    audio.onended?.();
    await until("the second piece", () => p.chunkIndex === 1);
    expect(bridge.calls.map((c) => c.args.rate)).toEqual([1, 1, 1.5]);
  });
});
