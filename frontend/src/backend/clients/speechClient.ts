// Read-aloud's calls to the speech engine: what is installed, installing the
// engine and a voice, and the speech of one piece of text; one back-end
// command each. `call` is the door they go through: the page's `invoke`, or a
// test's stand-in.
import { type Invoke, invoke } from "../invoke";

export function speechClient(call: Invoke = invoke) {
  return {
    status: () => call("piper_status", {}),
    installEngine: () => call("piper_install_engine", {}),
    installVoice: (voiceId: string) => call("piper_install_voice", { voiceId }),
    /** `voiceId` null: the engine's default voice. */
    speak: (text: string, voiceId: string | null, rate: number) => call("piper_speech", { text, voiceId, rate }),
  };
}
