// @vitest-environment jsdom
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { invoke } from "../../backend/invoke";
import { fakeBridge } from "../../testKit/testBridge";
import { resetPage } from "../../testKit/testDom";
import { readerThemes } from "../reader/readerLooks";
import { ReadAloudPanel } from "./ReadAloudPanel";
import type { PlayerAudio } from "./speechPlayer";
import { SPEECH_SETTINGS_KEY } from "./speechSettings";
import { type PlayerMedia, useReadAloud } from "./useReadAloud";

const voice = (id: string, lang: string, installed: boolean) => ({
  id,
  name: id.split("-")[1] ?? id,
  lang,
  quality: "medium",
  installed,
  approx_bytes: 63_201_294,
});

const media = (): PlayerMedia & { audio: PlayerAudio } => {
  const audio: PlayerAudio = {
    src: "",
    preload: "",
    onended: null,
    play: async () => undefined,
    pause: () => undefined,
    load: () => undefined,
    removeAttribute: () => undefined,
  };
  return { audio, createAudio: () => audio, toAddress: () => "blob:1", releaseAddress: () => undefined };
};

function Harness({ text, playerMedia }: { text: string; playerMedia: PlayerMedia }) {
  const model = useReadAloud(text, { onChunk: () => undefined, onDone: () => undefined }, invoke, playerMedia);
  return (
    <ReadAloudPanel
      theme={readerThemes.paper}
      model={model}
      spokenText={model.chunks[model.chunkIndex]?.text ?? ""}
      chapterTitle="The River"
    />
  );
}

afterEach(() => {
  resetPage();
  localStorage.clear();
});

describe("the read-aloud panel", () => {
  it("offers the voice download, installs engine and voice, then reads the first piece", async () => {
    let installed = false;
    const bridge = fakeBridge({
      piper_status: () => ({
        engine_installed: installed,
        voices: [voice("en_US-lessac-medium", "en-US", installed), voice("de_DE-thorsten-medium", "de-DE", false)],
      }),
      piper_install_engine: () => null,
      piper_install_voice: () => {
        installed = true;
        return null;
      },
      piper_speech: () => ({
        audio: btoa("RIFF"),
        content_type: "audio/wav",
        bytes: 4,
        voice: "en_US-lessac-medium",
        rate: 1,
      }),
    }).install();
    localStorage.setItem(SPEECH_SETTINGS_KEY, JSON.stringify({ piperVoiceId: "gone-voice", rate: 3 }));
    render(<Harness text={"The heron stood still. It waited.\n\nThen it flew."} playerMedia={media()} />);
    await screen.findByText("Download the reading voice");
    expect(
      screen.getByText(/no network, no account, no robotic system voice\. lessac · en-US · medium · 63 MB$/),
    ).toBeTruthy();
    expect(screen.getByRole("option", { name: "thorsten · de-DE · medium · 63 MB — not downloaded" })).toBeTruthy();
    expect(screen.getByText("1.80×")).toBeTruthy();
    expect((screen.getByRole("button", { name: "Play" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Download 63 MB and start" }));
    await screen.findByText("The heron stood still. It waited.");
    // Besides the reads of the download's progress while it ran.
    const sent = bridge.calls.filter((c) => c.name !== "get_job_progress");
    expect(sent.map((c) => c.name)).toEqual([
      "piper_status",
      "piper_install_engine",
      "piper_install_voice",
      "piper_status",
      "piper_speech",
      "piper_speech",
    ]);
    expect(sent[2]?.args).toEqual({ voiceId: "en_US-lessac-medium" });
    expect(sent[4]?.args).toEqual({
      text: "The heron stood still. It waited.",
      voiceId: "en_US-lessac-medium",
      rate: 1.8,
    });
    expect(screen.getByText("Reading…")).toBeTruthy();
    expect(JSON.parse(localStorage.getItem(SPEECH_SETTINGS_KEY) ?? "{}")).toEqual({
      piperVoiceId: "en_US-lessac-medium",
      rate: 1.8,
    });
  });

  it("shows the bytes received while a download runs, and nothing of it once the download failed", async () => {
    let fail: (message: string) => void = () => undefined;
    let received = 0;
    fakeBridge({
      piper_status: () => ({ engine_installed: true, voices: [voice("en_US-lessac-medium", "en-US", false)] }),
      piper_install_voice: () => new Promise((_, reject) => (fail = reject)),
      get_job_progress: (args: Record<string, unknown>) => {
        expect(args).toEqual({ job: "piper_install" });
        received += 1_500_000;
        return { job: "piper_install", step: "voice", done: received, total: 63_201_294, chunks: null };
      },
    }).install();
    render(<Harness text="Words." playerMedia={media()} />);
    fireEvent.click(await screen.findByRole("button", { name: "Download 63 MB and start" }));
    const bar = await screen.findByRole("progressbar", { name: "Download progress" });
    expect(bar.getAttribute("aria-valuemax")).toBe("63201294");
    await waitFor(() => expect(Number(bar.getAttribute("aria-valuenow"))).toBeGreaterThanOrEqual(3_000_000));
    expect(bar.getAttribute("aria-valuetext")).toMatch(/^Voice: \d+\.\d of 63\.2 MB$/);
    await act(async () => fail("The download stopped early: no data arrived for 60 seconds"));
    await waitFor(() =>
      expect(screen.getByRole("alert").textContent).toBe("The download stopped early: no data arrived for 60 seconds"),
    );
    expect(screen.queryByRole("progressbar")).toBeNull();
  });

  it("shows a failed listing and offers no voices", async () => {
    fakeBridge({
      piper_status: () => {
        throw "The voice list could not be read.";
      },
    }).install();
    render(<Harness text="Words." playerMedia={media()} />);
    await screen.findByRole("option", { name: "No voices offered" });
    expect(screen.getByRole("alert").textContent).toBe("The voice list could not be read.");
  });

  it("shows the back-end's message when a piece cannot be made, and says there is nothing to read in an empty chapter", async () => {
    fakeBridge({
      piper_status: () => ({ engine_installed: true, voices: [voice("en_US-lessac-medium", "en-US", true)] }),
      piper_speech: () => {
        throw "Speech synthesis failed: the engine stopped";
      },
    }).install();
    const { rerender } = render(<Harness text="Words to say." playerMedia={media()} />);
    await waitFor(() =>
      expect((screen.getByRole("button", { name: "Play" }) as HTMLButtonElement).disabled).toBe(false),
    );
    fireEvent.click(screen.getByRole("button", { name: "Play" }));
    await waitFor(() =>
      expect(screen.getByRole("alert").textContent).toBe("Speech synthesis failed: the engine stopped"),
    );
    rerender(<Harness text={" \n\n "} playerMedia={media()} />);
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Play" })));
    expect(screen.getByRole("alert").textContent).toBe("There is no text in this chapter to read.");
    expect(screen.getByText("0 sentences queued")).toBeTruthy();
  });

  it("only explains itself in a browser preview, sending nothing", () => {
    render(<Harness text="Words." playerMedia={media()} />);
    expect(screen.getByText(/can only be read aloud in the desktop app, not in a browser preview\.$/)).toBeTruthy();
  });
});
