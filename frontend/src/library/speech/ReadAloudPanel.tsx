// The reader's "Read aloud" panel: what is being spoken, the player's
// buttons, the voice download, the voice and the speed.
import { Loader2, Pause, Play, SkipBack, SkipForward, Square } from "lucide-react";
import { ProgressDisplay } from "../../ui/progress/ProgressDisplay";
import type { ReaderTheme } from "../reader/readerLooks";
import { megabytes, type ReadAloudModel, voiceLabel } from "./useReadAloud";
import { RATE_RANGE } from "./speechSettings";
import { counted } from "../../ui/counted";

interface ReadAloudPanelProps {
  theme: ReaderTheme;
  model: ReadAloudModel;
  spokenText: string;
  chapterTitle: string;
}

export function ReadAloudPanel({ theme, model, spokenText, chapterTitle }: ReadAloudPanelProps) {
  if (!model.possible) {
    return (
      <p style={{ color: theme.muted }}>
        The reader voices run on this machine, so the book can only be read aloud in the desktop app, not in a browser
        preview.
      </p>
    );
  }
  const busy = model.installing !== null;
  const speaking = model.status === "speaking";
  const voice = model.chosenVoice;
  const button = "flex h-10 w-10 items-center justify-center rounded-full border transition disabled:opacity-35";
  const buttonStyle = { borderColor: theme.border, color: theme.text };
  return (
    <div className="flex flex-col gap-5">
      <div className="rounded-lg border p-4" style={{ borderColor: theme.border, background: theme.page }}>
        <p className="mb-1 text-xs font-semibold uppercase tracking-wide" style={{ color: theme.accent }}>
          {chapterTitle}
        </p>
        <p className="text-sm leading-relaxed">{spokenText || "Press play to start from the top of this chapter."}</p>
      </div>

      <div className="flex items-center justify-center gap-3">
        <button
          type="button"
          aria-label="Previous sentence"
          title="Previous sentence"
          className={button}
          style={buttonStyle}
          disabled={model.chunkIndex <= 0}
          onClick={() => model.skip(-1)}
        >
          <SkipBack className="h-4 w-4" aria-hidden />
        </button>
        <button
          type="button"
          aria-label={speaking ? "Pause" : "Play"}
          title={speaking ? "Pause" : "Play"}
          className="flex h-14 w-14 items-center justify-center rounded-full text-white shadow transition disabled:opacity-35"
          style={{ background: theme.accent }}
          disabled={!model.playable || busy}
          onClick={model.toggle}
        >
          {speaking ? <Pause className="h-6 w-6" aria-hidden /> : <Play className="h-6 w-6" aria-hidden />}
        </button>
        <button
          type="button"
          aria-label="Next sentence"
          title="Next sentence"
          className={button}
          style={buttonStyle}
          onClick={() => model.skip(1)}
        >
          <SkipForward className="h-4 w-4" aria-hidden />
        </button>
        <button
          type="button"
          aria-label="Stop"
          title="Stop"
          className={button}
          style={buttonStyle}
          disabled={model.status === "idle"}
          onClick={model.stop}
        >
          <Square className="h-4 w-4" aria-hidden />
        </button>
      </div>

      <p className="text-center text-sm" style={{ color: theme.muted }}>
        {speaking
          ? "Reading…"
          : model.status === "paused"
            ? "Paused"
            : `${counted(model.chunks.length, "sentence")} queued`}
      </p>

      {model.error ? (
        <p role="alert" className="text-sm text-red-600">
          {model.error}
        </p>
      ) : null}

      {voice && !voice.installed && !busy ? (
        <div className="rounded-lg border p-4" style={{ borderColor: theme.border }}>
          <p className="font-semibold">Download the reading voice</p>
          <p className="mt-1 text-sm" style={{ color: theme.muted }}>
            {"One download, then this voice reads on your machine: no network, no account, no robotic system voice. "}
            {voiceLabel(voice)}
          </p>
          <button
            type="button"
            className="mt-3 rounded-md px-4 py-2 text-sm font-medium text-white"
            style={{ background: theme.accent }}
            onClick={() => void model.installAndStart()}
          >
            Download {megabytes(voice.approxBytes)} MB and start
          </button>
        </div>
      ) : null}

      {busy ? (
        <div className="flex flex-col gap-2">
          <p className="flex items-center gap-2 text-sm" role="status">
            <Loader2 className="h-4 w-4 animate-spin" aria-hidden />
            {model.installing?.step === "engine"
              ? "Downloading the speech engine (22 MB)…"
              : "Downloading the voice (this can take a minute)…"}
          </p>
          {model.installProgress ? (
            <ProgressDisplay label="Download progress" progress={model.installProgress} />
          ) : null}
        </div>
      ) : null}

      <div className="flex flex-col gap-2">
        <span className="flex items-center gap-2 text-sm font-semibold">
          Voice {model.ready ? null : <Loader2 className="h-3.5 w-3.5 animate-spin" aria-hidden />}
        </span>
        <select
          aria-label="Piper voice"
          className="rounded-md border bg-transparent px-2 py-1.5 text-sm"
          style={{ borderColor: theme.border, color: theme.text, background: theme.page }}
          disabled={model.voices.length === 0 || busy}
          value={voice?.id ?? ""}
          onChange={(event) => model.chooseVoice(event.target.value)}
        >
          {model.voices.length === 0 ? (
            <option value="">{model.ready ? "No voices offered" : "Loading voices…"}</option>
          ) : (
            model.voices.map((entry) => (
              <option key={entry.id} value={entry.id} title={entry.name}>
                {voiceLabel(entry)}
                {entry.installed ? "" : " — not downloaded"}
              </option>
            ))
          )}
        </select>
        <p className="text-xs" style={{ color: theme.muted }}>
          Piper runs the voice model here, so the words never leave this machine.
        </p>
      </div>

      <label className="flex flex-col gap-2 text-sm">
        <span className="flex justify-between font-semibold">
          Speed <span style={{ color: theme.muted }}>{model.rate.toFixed(2)}×</span>
        </span>
        <input
          type="range"
          aria-label="Speed"
          min={RATE_RANGE.min}
          max={RATE_RANGE.max}
          step={RATE_RANGE.step}
          value={model.rate}
          onChange={(event) => model.setRate(Number(event.target.value))}
          style={{ accentColor: theme.accent }}
        />
      </label>

      <p className="text-xs" style={{ color: theme.muted }}>
        Keep reading while it talks: the page follows the sentence being spoken, and stops when you switch chapters.
      </p>
    </div>
  );
}
