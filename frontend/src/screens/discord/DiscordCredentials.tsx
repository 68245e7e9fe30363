// The credentials form: the token, the ids and the relay's model server,
// with the save, test and copy buttons.
import type { ReactNode } from "react";
import { Eye, EyeOff, LoaderCircle } from "lucide-react";
import { IconButton } from "../../ui/IconButton";
import type { DiscordSettings } from "../../backend/records";
import { CopyButton } from "./CopyButton";
import { buildRelayEnv, canTest, DEFAULT_MODEL_ADDRESS, maskToken, splitChannelIds } from "./discordHelpers";

const INPUT =
  "w-full rounded-md border border-white/10 bg-black/40 px-3 py-2 text-sm outline-none placeholder:text-white/30 focus:border-discord";

function Field({ id, label, hint, children }: { id: string; label: string; hint: string; children: ReactNode }) {
  return (
    <div className="flex flex-col gap-1">
      <div className="flex items-baseline justify-between gap-2">
        <label htmlFor={id} className="text-sm font-medium">
          {label}
        </label>
        <span className="truncate text-xs text-muted-foreground">{hint}</span>
      </div>
      {children}
    </div>
  );
}

export interface CredentialsProps {
  form: DiscordSettings;
  saved: DiscordSettings | null;
  tokenShown: boolean;
  saving: boolean;
  testing: boolean;
  onChange(form: DiscordSettings): void;
  onToggleToken(): void;
  onSave(): void;
  onTest(): void;
  onNotice(message: string): void;
}

export function DiscordCredentials(props: CredentialsProps) {
  const { form, saved, saving, testing } = props;
  const set = (key: keyof DiscordSettings) => (event: { target: { value: string } }) =>
    props.onChange({ ...form, [key]: event.target.value });
  const savedToken = saved?.token.trim() ?? "";
  const channelCount = splitChannelIds(form.channel_id).length;
  const ready = canTest(form);
  return (
    <section aria-labelledby="discord-credentials" className="glass-card rounded-xl border border-white/10 p-5">
      <h2 id="discord-credentials" className="mb-4 text-lg font-semibold">
        Credentials
      </h2>
      <div className="flex flex-col gap-4">
        <Field
          id="discord-token"
          label="Bot token"
          hint={savedToken ? `saved: ${maskToken(savedToken)}` : "Bot → Reset Token"}
        >
          <div className="relative">
            <input
              id="discord-token"
              type={props.tokenShown ? "text" : "password"}
              autoComplete="off"
              spellCheck={false}
              value={form.token}
              onChange={set("token")}
              placeholder="Paste the bot token"
              className={`${INPUT} pr-10 font-mono`}
            />
            <IconButton
              label={props.tokenShown ? "Hide the token" : "Show the token"}
              look="plain"
              onClick={props.onToggleToken}
              className="absolute right-1.5 top-1/2 -translate-y-1/2"
            >
              {props.tokenShown ? <EyeOff className="h-4 w-4" aria-hidden /> : <Eye className="h-4 w-4" aria-hidden />}
            </IconButton>
          </div>
        </Field>
        <Field id="discord-application" label="Application id" hint="General Information">
          <input
            id="discord-application"
            value={form.application_id}
            onChange={set("application_id")}
            placeholder="1234567890123456789"
            className={INPUT}
          />
        </Field>
        <div className="flex flex-col gap-2">
          <div className="grid gap-4 sm:grid-cols-2">
            <Field id="discord-guild" label="Server id" hint="optional">
              <input
                id="discord-guild"
                value={form.guild_id}
                onChange={set("guild_id")}
                placeholder="123456789012345678"
                className={INPUT}
              />
            </Field>
            <Field id="discord-channel" label="Channel ids" hint={`${channelCount} added`}>
              <input
                id="discord-channel"
                value={form.channel_id}
                onChange={set("channel_id")}
                placeholder="123456789012345678"
                className={INPUT}
              />
            </Field>
          </div>
          <p className="text-xs text-muted-foreground">Several channels can be listed, separated by commas.</p>
        </div>
        <Field id="discord-base-url" label="Ollama address" hint="default 127.0.0.1:11434">
          <input
            id="discord-base-url"
            value={form.base_url}
            onChange={set("base_url")}
            placeholder={DEFAULT_MODEL_ADDRESS}
            className={INPUT}
          />
        </Field>
        <Field id="discord-model" label="Model" hint="blank = first installed">
          <input
            id="discord-model"
            value={form.model}
            onChange={set("model")}
            placeholder="llama3.2"
            className={INPUT}
          />
        </Field>
        <div className="flex flex-wrap gap-2">
          <button
            type="button"
            onClick={props.onSave}
            disabled={saving}
            className="inline-flex items-center gap-1.5 rounded-md bg-discord px-3 py-1.5 text-sm font-medium text-white hover:bg-discord/80 disabled:cursor-wait"
          >
            {saving ? <LoaderCircle className="h-3.5 w-3.5 animate-spin" aria-hidden /> : null}
            Save setup
          </button>
          <button
            type="button"
            onClick={props.onTest}
            disabled={!ready || testing}
            className="inline-flex items-center gap-1.5 rounded-md border border-discord/60 px-3 py-1.5 text-sm hover:bg-discord/20 disabled:cursor-not-allowed disabled:opacity-50"
          >
            {testing ? <LoaderCircle className="h-3.5 w-3.5 animate-spin" aria-hidden /> : null}
            Test connection
          </button>
          <CopyButton text={buildRelayEnv(form)} label="Copy .env" disabled={!ready} onNotice={props.onNotice} />
        </div>
        <p className="text-xs text-muted-foreground">
          Copying .env writes the values into that block; paste it into the file{" "}
          <code className="rounded bg-black/40 px-1 font-mono text-foreground">.env</code> in the relay&apos;s folder if
          you restart the bot by hand.
        </p>
      </div>
    </section>
  );
}
