// Plays the pieces of a chapter one after another through one audio
// element, asking the back-end for each piece's audio and for the next one
// while the current one plays. Each start and stop begins a new run; what an
// older run still awaits is dropped when it arrives.
import { speechClient } from "../../backend/clients/speechClient";
import type { Invoke } from "../../backend/invoke";
import type { SpeechResult } from "../../backend/records";
import type { SpeechChunk } from "./speechChunks";
import { errorText } from "../../backend/errorText";

export type PlayerStatus = "idle" | "speaking" | "paused";

/** The part of an audio element the player uses. */
export interface PlayerAudio {
  src: string;
  preload: string;
  onended: (() => void) | null;
  play(): Promise<void>;
  pause(): void;
  load(): void;
  removeAttribute(name: string): void;
}

export interface PlayerHooks {
  /** The door to the back-end, the page's own when absent, as the clients take it. */
  call?: Invoke;
  onChunk(chunk: SpeechChunk): void;
  onDone(): void;
  /** Told after every change of status, piece or error. */
  onChange(): void;
  createAudio?: () => PlayerAudio;
  toAddress?: (blob: Blob) => string;
  releaseAddress?: (address: string) => void;
}

export const NO_TEXT_MESSAGE = "There is no text in this chapter to read.";

export function audioBlob(result: Pick<SpeechResult, "audio" | "content_type">): Blob {
  const binary = atob(result.audio);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return new Blob([bytes], { type: result.content_type || "audio/wav" });
}

export class SpeechPlayer {
  status: PlayerStatus = "idle";
  chunkIndex = -1;
  error: string | null = null;

  private position = -1;
  private run = 0;
  private audio: PlayerAudio | null = null;
  private address: string | null = null;
  private readonly cache = new Map<number, Promise<SpeechResult>>();

  constructor(
    private chunks: readonly SpeechChunk[],
    private voiceId: string,
    private rate: number,
    private readonly hooks: PlayerHooks,
  ) {}

  /** New pieces (another chapter): playback stops. */
  setChunks(chunks: readonly SpeechChunk[]): void {
    this.stop();
    this.chunks = chunks;
  }

  /** A new voice or speed: the piece now playing goes on, later ones are made anew. */
  setVoice(voiceId: string, rate: number): void {
    this.voiceId = voiceId;
    this.rate = rate;
    this.cache.clear();
  }

  play(): void {
    this.startFrom(0);
  }

  pause(): void {
    this.audio?.pause();
    this.status = "paused";
    this.hooks.onChange();
  }

  resume(): void {
    const audio = this.audio;
    if (!audio?.src) return;
    const run = this.run;
    this.status = "speaking";
    this.hooks.onChange();
    audio.play().catch((failure: unknown) => {
      if (run === this.run) this.fail(`Playback could not resume (${errorText(failure)}). Press play again.`);
    });
  }

  stop(): void {
    this.run += 1;
    this.position = -1;
    this.cache.clear();
    this.chunkIndex = -1;
    this.status = "idle";
    this.releaseAudio();
    this.hooks.onChange();
  }

  skip(step: number): void {
    this.startFrom((this.position === -1 ? 0 : this.position) + step);
  }

  startFrom(start: number): void {
    if (this.chunks.length === 0) {
      this.error = NO_TEXT_MESSAGE;
      this.hooks.onChange();
      return;
    }
    this.run += 1;
    this.audio?.pause();
    this.cache.clear();
    this.error = null;
    this.status = "speaking";
    this.position = Math.min(this.chunks.length - 1, Math.max(0, start));
    this.hooks.onChange();
    void this.step(this.run);
  }

  private fail(message: string): void {
    this.error = message;
    this.status = "idle";
    this.chunkIndex = -1;
    this.hooks.onChange();
  }

  private speech(index: number): Promise<SpeechResult> {
    let request = this.cache.get(index);
    if (!request) {
      const chunk = this.chunks[index]!;
      const made = speechClient(this.hooks.call).speak(chunk.text, this.voiceId || null, this.rate);
      request = made.catch((failure: unknown) => {
        if (this.cache.get(index) === request) this.cache.delete(index);
        throw failure;
      });
      this.cache.set(index, request);
      for (const key of [...this.cache.keys()]) if (key < index - 1) this.cache.delete(key);
    }
    return request;
  }

  private element(): PlayerAudio {
    if (!this.audio) {
      this.audio = this.hooks.createAudio ? this.hooks.createAudio() : (new Audio() as PlayerAudio);
      this.audio.preload = "auto";
    }
    return this.audio;
  }

  private releaseAudio(): void {
    const audio = this.audio;
    if (audio) {
      audio.pause();
      audio.onended = null;
      audio.removeAttribute("src");
      audio.load();
    }
    this.giveUpAddress();
  }

  private giveUpAddress(): void {
    if (this.address !== null) (this.hooks.releaseAddress ?? URL.revokeObjectURL)(this.address);
    this.address = null;
  }

  private async step(run: number): Promise<void> {
    if (run !== this.run) return;
    if (this.position >= this.chunks.length) {
      this.status = "idle";
      this.chunkIndex = -1;
      this.hooks.onChange();
      this.hooks.onDone();
      return;
    }
    const index = this.position;
    let result: SpeechResult;
    try {
      result = await this.speech(index);
    } catch (failure) {
      if (run === this.run) this.fail(errorText(failure));
      return;
    }
    if (run !== this.run) return;
    const audio = this.element();
    this.giveUpAddress();
    this.address = (this.hooks.toAddress ?? URL.createObjectURL)(audioBlob(result));
    audio.src = this.address;
    audio.load();
    audio.onended = () => {
      if (run !== this.run) return;
      this.position += 1;
      void this.step(run);
    };
    this.chunkIndex = index;
    this.hooks.onChange();
    this.hooks.onChunk(this.chunks[index]!);
    try {
      await audio.play();
    } catch (failure) {
      if (run === this.run)
        this.fail(
          `The voice produced the audio but the reader could not play it (${errorText(failure)}). Press play again.`,
        );
      return;
    }
    if (run === this.run && index + 1 < this.chunks.length) this.speech(index + 1).catch(() => undefined);
  }
}
