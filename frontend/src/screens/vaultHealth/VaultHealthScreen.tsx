// The health of the whole vault as the back-end reports it: counters, broken
// wiki links, duplicate titles, orphans and empty notes, with the two
// repairs: a note for a broken link's target, and a merge of a duplicate
// group into its first note.
import { AlertTriangle, CheckCircle2, Loader2, RefreshCw, Sparkles } from "lucide-react";
import { useEffect, useState } from "react";
import { useNavigate } from "react-router-dom";
import { cn } from "../../text/cn";
import { useDocumentStore } from "../../stores/documentStore";
import { errorText } from "../../backend/errorText";
import { documentClient } from "../../backend/clients/documentClient";
import { vaultHealthClient } from "../../backend/clients/vaultHealthClient";
import type { DuplicateTitleGroup, VaultHealthReport } from "../../backend/records";

import { HealthSections } from "./HealthSections";
import { countText, emptyHealthReport, mergedMessage, mergeQuestion, showsTidy } from "./healthTexts";
import { Button } from "../../ui/Button";

const healthCalls = vaultHealthClient();
const noteCalls = documentClient();

const COUNTERS: readonly { label: string; key: keyof VaultHealthReport["stats"]; warn?: "red" | "amber" }[] = [
  { label: "Notes", key: "notes" },
  { label: "Words", key: "words" },
  { label: "Links", key: "links" },
  { label: "Broken links", key: "broken_links", warn: "red" },
  { label: "Orphans", key: "orphans", warn: "amber" },
  { label: "Duplicate titles", key: "duplicates", warn: "amber" },
];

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

  const tidy = showsTidy(report, answered, loading, error !== null);
  return (
    <div className="h-full overflow-auto">
      <div className="mx-auto flex max-w-6xl flex-col gap-5 p-6">
        <header className="flex items-center gap-4">
          <div className="mr-auto">
            <h1 className="text-2xl font-semibold">Vault health</h1>
            <p className="text-sm text-muted-foreground">
              Broken links, orphans and duplicate titles across every note
            </p>
          </div>
          <Button look="plain" disabled={loading} onClick={() => void load()} className="flex items-center gap-2">
            {loading ? (
              <Loader2 className="h-4 w-4 animate-spin" aria-hidden />
            ) : (
              <RefreshCw className="h-4 w-4" aria-hidden />
            )}
            Refresh
          </Button>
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
          <p
            role="alert"
            className="flex items-center gap-2 rounded-md border border-destructive/40 bg-destructive/10 px-4 py-2 text-sm text-red-300"
          >
            <AlertTriangle className="h-4 w-4" aria-hidden />
            {error}
          </p>
        ) : null}
        {tidy ? (
          <div className="glass-card flex flex-col items-center gap-2 rounded-lg border border-emerald/30 p-10 text-center">
            <Sparkles className="h-10 w-10 text-emerald" aria-hidden />
            <h2 className="text-xl font-semibold">The vault is tidy</h2>
            <p className="text-sm text-muted-foreground">
              Every link resolves, no note is stranded, and each title is unique.
            </p>
          </div>
        ) : answered ? (
          <HealthSections
            report={report}
            running={running}
            createNote={(sourceId, target) => void createNote(sourceId, target)}
            merge={(group) => void merge(group)}
          />
        ) : null}
      </div>
    </div>
  );
}
