// The health of the whole vault as the back-end reports it: counters, broken
// wiki links, duplicate titles, orphans and empty notes, with the two
// repairs: a note for a broken link's target, and a merge of a duplicate
// group into its first note.
import { AlertTriangle, CheckCircle2, Loader2, RefreshCw, Sparkles } from "lucide-react";
import { useEffect, useState, type ReactNode } from "react";
import { useNavigate } from "react-router-dom";
import { cn } from "../../shell/cn";
import { useDocumentStore } from "../../shell/documentStore";
import { errorText } from "../../shell/errorText";
import { documentClient } from "../../shell/clients/documentClient";
import { vaultHealthClient } from "../../shell/clients/vaultHealthClient";
import type { DuplicateTitleGroup, HealthNote, VaultHealthReport } from "../../shell/records";
import { plainButton } from "../DialogFrame";
import { countText, emptyHealthReport, mergedMessage, mergeQuestion, occurrencesText, showsTidy } from "./healthTexts";

const COUNTERS: readonly { label: string; key: keyof VaultHealthReport["stats"]; warn?: "red" | "amber" }[] = [
  { label: "Notes", key: "notes" },
  { label: "Words", key: "words" },
  { label: "Links", key: "links" },
  { label: "Broken links", key: "broken_links", warn: "red" },
  { label: "Orphans", key: "orphans", warn: "amber" },
  { label: "Duplicate titles", key: "duplicates", warn: "amber" },
];

const healthCalls = vaultHealthClient();
const noteCalls = documentClient();

function Section({ title, count, line, children }: { title: string; count: number; line?: string; children: ReactNode }) {
  return (
    <section aria-label={title} className="glass-card flex flex-col gap-3 rounded-lg border border-white/10 p-4">
      <h2 className="flex items-center gap-2 font-semibold">
        {title}
        <span className="rounded-full bg-white/10 px-2 text-xs text-muted-foreground">{count}</span>
      </h2>
      {line ? <p className="text-xs text-muted-foreground">{line}</p> : null}
      {children}
    </section>
  );
}

export function VaultHealthScreen() {
  const navigate = useNavigate();
  const [report, setReport] = useState<VaultHealthReport>(emptyHealthReport);
  const [answered, setAnswered] = useState(false);
  const [loading, setLoading] = useState(true);
  const [running, setRunning] = useState<string | null>(null);
  const [success, setSuccess] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);

  const load = async () => {
    setLoading(true);
    setError(null);
    try {
      setReport(await healthCalls.report());
      setAnswered(true);
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setLoading(false);
    }
  };
  useEffect(() => {
    void load();
  }, []);

  const refreshAll = () => Promise.all([load(), useDocumentStore.getState().loadDocuments()]);

  const createNote = async (sourceId: string, target: string) => {
    setRunning(`create:${target}`);
    setError(null);
    try {
      const note = await noteCalls.createFromLink(sourceId, target);
      await refreshAll();
      navigate(`/documents/${note.id}`);
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setRunning(null);
    }
  };

  const merge = async (group: DuplicateTitleGroup) => {
    const [first, ...others] = group.notes;
    if (!first) return;
    if (!window.confirm(mergeQuestion(others.length))) return;
    setRunning(`merge:${first.id}`);
    setError(null);
    try {
      for (const other of others) await noteCalls.merge(other.id, first.id);
      setSuccess(mergedMessage(others.length, group.title));
      await refreshAll();
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setRunning(null);
    }
  };

  const noteButton = (note: HealthNote, extra?: string) => (
    <button key={note.id} type="button" onClick={() => navigate(`/documents/${note.id}`)} className="flex w-full items-center justify-between gap-3 rounded-md px-2 py-1.5 text-left text-sm hover:bg-white/5">
      <span className="truncate">{note.title || "Untitled"}</span>
      {extra ? <span className="shrink-0 text-xs text-muted-foreground">{extra}</span> : null}
    </button>
  );

  const tidy = showsTidy(report, answered, loading, error !== null);
  return (
    <div className="h-full overflow-auto">
      <div className="mx-auto flex max-w-6xl flex-col gap-5 p-6">
        <header className="flex items-center gap-4">
          <div className="mr-auto">
            <h1 className="text-2xl font-semibold">Vault health</h1>
            <p className="text-sm text-muted-foreground">Broken links, orphans and duplicate titles across every note</p>
          </div>
          <button type="button" disabled={loading} onClick={() => void load()} className={cn(plainButton, "flex items-center gap-2")}>
            {loading ? <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> : <RefreshCw className="h-4 w-4" aria-hidden />}
            Refresh
          </button>
        </header>
        <div className="grid grid-cols-2 gap-3 md:grid-cols-3 xl:grid-cols-6">
          {COUNTERS.map(({ label, key, warn }) => {
            const value = report.stats[key];
            return (
              <div
                key={key}
                data-counter={key}
                className={cn(
                  "glass-card rounded-lg border border-white/10 p-4",
                  value > 0 && warn === "red" && "border-destructive/50 text-red-300",
                  value > 0 && warn === "amber" && "border-amber-400/50 text-amber-300",
                )}
              >
                <p className="text-xs text-muted-foreground">{label}</p>
                <p className="text-2xl font-semibold">{countText(value)}</p>
              </div>
            );
          })}
        </div>
        {success ? (
          <p className="flex items-center gap-2 rounded-md border border-emerald/40 bg-emerald/10 px-4 py-2 text-sm text-emerald">
            <CheckCircle2 className="h-4 w-4" aria-hidden />
            {success}
          </p>
        ) : null}
        {error ? (
          <p role="alert" className="flex items-center gap-2 rounded-md border border-destructive/40 bg-destructive/10 px-4 py-2 text-sm text-red-300">
            <AlertTriangle className="h-4 w-4" aria-hidden />
            {error}
          </p>
        ) : null}
        {tidy ? (
          <div className="glass-card flex flex-col items-center gap-2 rounded-lg border border-emerald/30 p-10 text-center">
            <Sparkles className="h-10 w-10 text-emerald" aria-hidden />
            <h2 className="text-xl font-semibold">The vault is tidy</h2>
            <p className="text-sm text-muted-foreground">Every link resolves, no note is stranded, and each title is unique.</p>
          </div>
        ) : answered ? (
          <div className="grid grid-cols-1 gap-4 lg:grid-cols-2">
            <Section title="Broken links" count={report.broken.length}>
              {report.broken.length === 0 ? <p className="text-sm text-muted-foreground">Every <code>[[link]]</code> resolves.</p> : null}
              {report.broken.map((link) => {
                const key = `create:${link.target}`;
                return (
                  <div key={`${link.source_id}:${link.target}`} data-broken={link.target} className="flex items-center gap-3 rounded-md border border-white/5 px-3 py-2">
                    <div className="min-w-0 flex-1">
                      <p className="truncate font-mono text-sm text-red-300">[[{link.target}]]</p>
                      <p className="truncate text-xs text-muted-foreground">
                        in {link.source_title || "Untitled"}
                        {occurrencesText(link.occurrences)}
                      </p>
                    </div>
                    <button type="button" onClick={() => navigate(`/documents/${link.source_id}`)} className={plainButton}>
                      Open source
                    </button>
                    <button type="button" disabled={running === key} onClick={() => void createNote(link.source_id, link.target)} className={cn(plainButton, "flex items-center gap-1.5")}>
                      {running === key ? <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> : null}
                      Create note
                    </button>
                  </div>
                );
              })}
            </Section>
            <Section title="Duplicate titles" count={report.duplicates.length}>
              {report.duplicates.length === 0 ? <p className="text-sm text-muted-foreground">Every title appears once.</p> : null}
              {report.duplicates.map((group) => {
                const key = `merge:${group.notes[0]?.id ?? ""}`;
                return (
                  <div key={key} data-duplicate={group.title} className="rounded-md border border-white/5 px-3 py-2">
                    <div className="flex items-center gap-3">
                      <p className="mr-auto truncate font-medium">{group.title}</p>
                      <button type="button" disabled={running === key} onClick={() => void merge(group)} className={cn(plainButton, "flex items-center gap-1.5")}>
                        {running === key ? <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> : null}
                        Merge into first
                      </button>
                    </div>
                    {group.notes.map((note) => noteButton(note, `updated ${new Date(note.updated_at).toLocaleDateString()}`))}
                  </div>
                );
              })}
            </Section>
            <Section title="Orphans" count={report.orphans.length} line="Notes with no links in either direction. Link one from a map note to bring it back into the graph.">
              {report.orphans.length === 0 ? <p className="text-sm text-muted-foreground">Every note is connected.</p> : null}
              <div className="max-h-72 overflow-auto">{report.orphans.map((note) => noteButton(note))}</div>
            </Section>
            <Section title="Empty notes" count={report.empty.length} line="Notes with no text in any block — usually a half-started idea or a link that was created and never written.">
              {report.empty.length === 0 ? <p className="text-sm text-muted-foreground">Every note has content.</p> : null}
              <div className="max-h-72 overflow-auto">{report.empty.map((note) => noteButton(note))}</div>
            </Section>
          </div>
        ) : null}
      </div>
    </div>
  );
}
