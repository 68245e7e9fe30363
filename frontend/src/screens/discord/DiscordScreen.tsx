// The Discord setup screen: walks through making the bot, keeps its
// credentials in the vault, tests them against Discord and hands out the
// relay's configuration text.
import { useCallback, useEffect, useRef, useState } from "react";
import { CircleAlert, CircleCheck, Info, LoaderCircle, RefreshCw } from "lucide-react";
import { discordClient } from "../../backend/clients/discordClient";
import type { DiscordCheckReport, DiscordSettings } from "../../backend/records";
import { DiscordCredentials } from "./DiscordCredentials";
import { canTest, defaultDiscordSettings, isDiscordId, splitChannelIds } from "./discordHelpers";
import { DiscordReport } from "./DiscordReport";
import { DiscordSteps } from "./DiscordSteps";
import { errorText } from "../../backend/errorText";

const withDefaults = (answer: Partial<DiscordSettings>): DiscordSettings => ({ ...defaultDiscordSettings, ...answer });

const discordCalls = discordClient();

export function DiscordScreen() {
  const [form, setForm] = useState<DiscordSettings>(defaultDiscordSettings);
  const [saved, setSaved] = useState<DiscordSettings | null>(null);
  const [tokenShown, setTokenShown] = useState(false);
  const [loading, setLoading] = useState(true);
  const [saving, setSaving] = useState(false);
  const [testing, setTesting] = useState(false);
  const [notice, setNotice] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [report, setReport] = useState<DiscordCheckReport | null>(null);
  const shown = useRef(true);

  const load = useCallback(async () => {
    try {
      const answer = withDefaults(await discordCalls.getSettings());
      if (!shown.current) return;
      setForm(answer);
      setSaved(answer);
    } catch (failure) {
      if (shown.current) setError(errorText(failure));
    }
  }, []);

  useEffect(() => {
    shown.current = true;
    void load().finally(() => {
      if (shown.current) setLoading(false);
    });
    return () => {
      shown.current = false;
    };
  }, [load]);

  const reload = () => {
    setNotice(null);
    setError(null);
    setReport(null);
    void load();
  };

  const save = async () => {
    setSaving(true);
    setError(null);
    setNotice(null);
    try {
      const stored = withDefaults(await discordCalls.saveSettings(form));
      setForm(stored);
      setSaved(stored);
      setNotice("Setup saved to this vault.");
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setSaving(false);
    }
  };

  const test = async () => {
    if (!canTest(form) || testing) return;
    setTesting(true);
    setError(null);
    setNotice(null);
    setReport(null);
    try {
      const answer = await discordCalls.checkSetup(form.token, form.guild_id, form.channel_id);
      setReport(answer);
      setNotice(`Connected as ${answer.bot_name}.`);
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setTesting(false);
    }
  };

  if (loading) {
    return (
      <div className="flex h-full items-center justify-center gap-2 text-muted-foreground">
        <LoaderCircle className="h-5 w-5 animate-spin" aria-hidden />
        Loading the Discord setup…
      </div>
    );
  }

  const idsLookRight = splitChannelIds(form.channel_id).every(isDiscordId);
  return (
    <div className="mx-auto flex max-w-6xl flex-col gap-5 p-6 md:p-8">
      <header className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h1 className="text-2xl font-semibold">Discord</h1>
          <p className="mt-1 text-muted-foreground">
            Put a bot in your server that answers from the model running on this machine.
          </p>
        </div>
        <button
          type="button"
          onClick={reload}
          className="inline-flex items-center gap-1.5 rounded-md border border-white/15 px-3 py-1.5 text-sm hover:bg-white/10"
        >
          <RefreshCw className="h-3.5 w-3.5" aria-hidden />
          Reload saved
        </button>
      </header>
      {(error ?? notice) ? (
        <div
          role={error ? "alert" : "status"}
          className={
            error
              ? "flex items-start gap-2 rounded-md border border-destructive/40 bg-destructive/10 px-3 py-2 text-sm text-red-300"
              : "flex items-start gap-2 rounded-md border border-emerald/40 bg-emerald/10 px-3 py-2 text-sm text-emerald"
          }
        >
          {error ? (
            <CircleAlert className="mt-0.5 h-4 w-4 shrink-0" aria-hidden />
          ) : (
            <CircleCheck className="mt-0.5 h-4 w-4 shrink-0" aria-hidden />
          )}
          <span className="whitespace-pre-line">{error ?? notice}</span>
        </div>
      ) : null}
      <div className="grid gap-5 lg:grid-cols-2">
        <DiscordSteps applicationId={form.application_id} onNotice={setNotice} />
        <div className="flex flex-col gap-5">
          <DiscordCredentials
            form={form}
            saved={saved}
            tokenShown={tokenShown}
            saving={saving}
            testing={testing}
            onChange={setForm}
            onToggleToken={() => setTokenShown((on) => !on)}
            onSave={() => void save()}
            onTest={() => void test()}
            onNotice={setNotice}
          />
          {report ? <DiscordReport report={report} /> : null}
        </div>
      </div>
      <div className="flex items-start gap-2 rounded-md border border-discord/30 bg-discord/10 px-4 py-3 text-sm text-muted-foreground">
        <Info className="mt-0.5 h-4 w-4 shrink-0 text-discord-text" aria-hidden />
        <p>
          The token is stored in this vault's local database and is only sent to Discord when you press Test connection.
          Treat it like a password: use a dedicated bot, and reset the token in the portal if it is ever pasted into a
          chat, an issue or a screenshot. The bot runs on this machine and talks to your local model — no messages leave
          the computer.
        </p>
      </div>
      <p className="text-xs text-muted-foreground">
        Ids are {idsLookRight ? "17-20 digit" : "expected to be 17-20 digit"} numbers; a name will not work.
      </p>
    </div>
  );
}
