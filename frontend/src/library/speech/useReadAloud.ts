// Read-aloud for the reader's open chapter: the offered voices, the engine
// and voice downloads, the stored voice and speed, and the player.
import { useCallback, useEffect, useMemo, useReducer, useRef, useState } from "react";
import { speechClient } from "../../backend/clients/speechClient";
import { type Invoke, insideDesktopShell } from "../../backend/invoke";
import { jobProgressClient } from "../../backend/clients/jobProgressClient";
import { useJobProgress } from "../../ui/progress/useJobProgress";
import { bytesText, type Progress } from "../../ui/progress/progressText";
import type { JobProgress, VoiceEntry } from "../../backend/records";
import { type SpeechChunk, speechChunks } from "./speechChunks";
import { type PlayerHooks, SpeechPlayer } from "./speechPlayer";
import { clampRate, loadSpeechSettings, saveSpeechSettings } from "./speechSettings";
import { errorText } from "../../backend/errorText";

export interface Voice {
  id: string;
  name: string;
  lang: string;
  quality: string;
  installed: boolean;
  approxBytes: number;
}

export const megabytes = (bytes: number) => Math.round(bytes / 1_000_000);

export function voiceLabel(voice: Voice): string {
  return `${voice.name} · ${voice.lang} · ${voice.quality} · ${megabytes(voice.approxBytes)} MB`;
}

const toVoice = (entry: VoiceEntry): Voice => ({
  id: entry.id,
  name: entry.name,
  lang: entry.lang,
  quality: entry.quality,
  installed: entry.installed,
  approxBytes: entry.approx_bytes,
});

/** The chosen id while it is offered, else the first English voice, else the first voice. */
export function keptVoiceId(chosen: string, voices: readonly Voice[]): string {
  if (voices.some((voice) => voice.id === chosen)) return chosen;
  return (voices.find((voice) => voice.lang.toLowerCase().startsWith("en")) ?? voices[0])?.id ?? "";
}

export interface Installing {
  step: "engine" | "voice";
  voiceId: string;
}

export interface ReadAloudCallbacks {
  onChunk(chunk: SpeechChunk): void;
  onDone(): void;
}

const DOWNLOADED_FILES: Record<string, string> = {
  engine: "Speech engine",
  voice: "Voice",
  voice_config: "Voice settings",
};

/** The bytes of the file on its way: "Voice: 19.5 of 63.2 MB"; null before the first byte. */
export function downloadProgress(progress: JobProgress | null): Progress | null {
  if (!progress) return null;
  const file = DOWNLOADED_FILES[progress.step] ?? "Download";
  return { done: progress.done, total: progress.total, text: `${file}: ${bytesText(progress.done, progress.total)}` };
}

/** The player's media: the page's audio element and object addresses unless given. */
export type PlayerMedia = Pick<PlayerHooks, "createAudio" | "toAddress" | "releaseAddress">;

export function useReadAloud(
  chapterText: string,
  callbacks: ReadAloudCallbacks,
  call?: Invoke,
  media: PlayerMedia = {},
) {
  const possible = useMemo(() => insideDesktopShell(), []);
  const chunks = useMemo(() => speechChunks(chapterText), [chapterText]);
  const [stored] = useState(loadSpeechSettings);
  const [voices, setVoices] = useState<Voice[]>([]);
  const [engineInstalled, setEngineInstalled] = useState(false);
  const [ready, setReady] = useState(false);
  const [voiceId, setVoiceId] = useState(stored.piperVoiceId);
  const [rate, setRateState] = useState(stored.rate);
  const [installing, setInstalling] = useState<Installing | null>(null);
  const [installError, setInstallError] = useState<string | null>(null);
  const [listError, setListError] = useState<string | null>(null);
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  const callbacksRef = useRef(callbacks);
  callbacksRef.current = callbacks;
  const alive = useRef(true);

  const playerRef = useRef<SpeechPlayer | null>(null);
  playerRef.current ??= new SpeechPlayer(chunks, voiceId, rate, {
    ...media,
    call,
    onChunk: (chunk) => callbacksRef.current.onChunk(chunk),
    onDone: () => callbacksRef.current.onDone(),
    onChange: () => {
      if (alive.current) redraw();
    },
  });
  const player = playerRef.current;

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
      player.stop();
    };
  }, [player]);

  const firstChunks = useRef(true);
  useEffect(() => {
    if (firstChunks.current) {
      firstChunks.current = false;
      return;
    }
    player.setChunks(chunks);
  }, [player, chunks]);

  useEffect(() => {
    player.setVoice(voiceId, rate);
    saveSpeechSettings({ piperVoiceId: voiceId, rate });
  }, [player, voiceId, rate]);

  const listVoices = useCallback(async () => {
    try {
      const status = await speechClient(call).status();
      if (!alive.current) return;
      const offered = status.voices.map(toVoice);
      setVoices(offered);
      setEngineInstalled(status.engine_installed);
      setVoiceId((chosen) => keptVoiceId(chosen, offered));
      setListError(null);
    } catch (failure) {
      if (alive.current) setListError(errorText(failure));
    } finally {
      if (alive.current) setReady(true);
    }
  }, [call]);

  useEffect(() => {
    if (possible) void listVoices();
  }, [possible, listVoices]);

  const installProgress = downloadProgress(useJobProgress("piper_install", installing !== null, call));
  const chosenVoice = voices.find((voice) => voice.id === voiceId) ?? null;
  const playable = chosenVoice?.installed === true;

  /** Installs what the chosen voice still needs, then, when asked, starts reading. */
  const install = useCallback(
    async (start: boolean) => {
      if (!chosenVoice) return;
      setInstallError(null);
      try {
        if (!engineInstalled) {
          setInstalling({ step: "engine", voiceId: chosenVoice.id });
          await speechClient(call).installEngine();
        }
        if (!chosenVoice.installed) {
          setInstalling({ step: "voice", voiceId: chosenVoice.id });
          await speechClient(call).installVoice(chosenVoice.id);
        }
        await listVoices();
        if (!alive.current) return;
        setInstalling(null);
        if (start) player.play();
      } catch (failure) {
        if (!alive.current) return;
        setInstallError(errorText(failure));
        setInstalling(null);
      }
    },
    [call, chosenVoice, engineInstalled, listVoices, player],
  );
  const installAndStart = useCallback(() => install(true), [install]);

  // A download started on an earlier visit still runs: the install is started
  // again once the voices are known, which joins the running one (the
  // back-end runs each once), so its bytes show here and the panel waits for
  // its end instead of offering the download anew. Reading starts only from
  // a press.
  const askedForRunning = useRef(false);
  useEffect(() => {
    if (!ready || askedForRunning.current) return;
    askedForRunning.current = true;
    jobProgressClient(call)
      .read("piper_install")
      .then((running) => {
        if (running && alive.current) void install(false);
      })
      .catch(() => {});
  }, [ready, call, install]);

  const toggle = useCallback(() => {
    if (player.status === "speaking") player.pause();
    else if (player.status === "paused") player.resume();
    else if (!playable) void installAndStart();
    else player.play();
  }, [player, playable, installAndStart]);

  const skip = useCallback(
    (step: number) => {
      if (!playable) void installAndStart();
      else player.skip(step);
    },
    [player, playable, installAndStart],
  );

  const chooseVoice = useCallback((id: string) => {
    setVoiceId(id);
    setInstallError(null);
  }, []);

  return {
    possible,
    chunks,
    voices,
    ready,
    engineInstalled,
    chosenVoice,
    playable,
    installing,
    installProgress,
    status: player.status,
    chunkIndex: player.chunkIndex,
    error: player.error ?? installError ?? listError,
    rate,
    installAndStart,
    chooseVoice,
    setRate: (value: number) => setRateState(clampRate(value)),
    toggle,
    stop: () => player.stop(),
    skip,
  };
}

export type ReadAloudModel = ReturnType<typeof useReadAloud>;
