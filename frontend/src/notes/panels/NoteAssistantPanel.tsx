// Asks the local model server for a summary of the note and for tags; a
// suggested tag is added to the note with one press.
import { useEffect, useRef, useState } from "react";
import { Check, ChevronDown, ChevronRight, Copy, Loader2, Sparkles, Tags } from "lucide-react";
import { useDocumentStore } from "../../stores/documentStore";
import { errorText } from "../../backend/errorText";

type Request = "summary" | "tags" | null;

export function NoteAssistantPanel({
  documentId,
  tags,
  onApply,
}: {
  documentId: string;
  tags: string[];
  onApply(tag: string): void;
}) {
  const summarizeDocument = useDocumentStore((s) => s.summarizeDocument);
  const suggestTags = useDocumentStore((s) => s.suggestTags);
  const [open, setOpen] = useState(true);
  const [summary, setSummary] = useState<string | null>(null);
  const [suggestions, setSuggestions] = useState<string[]>([]);
  const [running, setRunning] = useState<Request>(null);
  const [error, setError] = useState("");
  const [copied, setCopied] = useState(false);
  const copyTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  useEffect(() => () => clearTimeout(copyTimer.current), []);

  const summarize = async () => {
    setRunning("summary");
    setError("");
    try {
      setSummary(await summarizeDocument(documentId));
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setRunning(null);
    }
  };

  const suggest = async () => {
    setRunning("tags");
    setError("");
    try {
      setSuggestions(await suggestTags(documentId));
    } catch (failure) {
      setSuggestions([]);
      setError(errorText(failure));
    } finally {
      setRunning(null);
    }
  };

  const copy = async () => {
    try {
      await navigator.clipboard.writeText(summary ?? "");
      setCopied(true);
      clearTimeout(copyTimer.current);
      copyTimer.current = setTimeout(() => setCopied(false), 1500);
    } catch {
      setError("Could not copy to the clipboard.");
    }
  };

  const spinner = <Loader2 className="h-4 w-4 animate-spin" aria-hidden />;
  return (
    <section className="rounded-lg border border-white/10 bg-white/[0.02]">
      <button
        type="button"
        onClick={() => setOpen(!open)}
        aria-expanded={open}
        className="flex w-full items-center gap-2 px-4 py-3 text-left"
      >
        {open ? <ChevronDown className="h-4 w-4" aria-hidden /> : <ChevronRight className="h-4 w-4" aria-hidden />}
        <Sparkles className="h-4 w-4 text-electric-violet" aria-hidden />
        <h2 className="font-semibold">Note assistant</h2>
        <span className="text-xs text-muted-foreground">local model</span>
      </button>
      {open ? (
        <div className="flex flex-col gap-3 border-t border-white/10 p-4">
          <div className="flex flex-wrap gap-2">
            <button
              type="button"
              disabled={running !== null}
              onClick={() => void summarize()}
              className="flex items-center gap-1.5 rounded-md bg-electric-violet/20 px-3 py-1.5 text-sm text-[#b8afff] hover:bg-electric-violet/30 disabled:opacity-50"
            >
              {running === "summary" ? spinner : <Sparkles className="h-4 w-4" aria-hidden />}
              Summarize note
            </button>
            <button
              type="button"
              disabled={running !== null}
              onClick={() => void suggest()}
              className="flex items-center gap-1.5 rounded-md bg-electric-blue/15 px-3 py-1.5 text-sm text-electric-blue hover:bg-electric-blue/25 disabled:opacity-50"
            >
              {running === "tags" ? spinner : <Tags className="h-4 w-4" aria-hidden />}
              Suggest tags
            </button>
          </div>
          {error ? (
            <p
              role="alert"
              className="rounded-md border border-destructive/40 bg-destructive/10 p-2 text-sm text-destructive"
            >
              {error}
            </p>
          ) : null}
          {summary !== null ? (
            <div className="rounded-md border border-white/10 bg-black/20 p-3 text-sm">
              <div className="mb-1 flex items-center justify-between">
                <span className="text-xs font-semibold uppercase tracking-wide text-muted-foreground">Summary</span>
                <button
                  type="button"
                  onClick={() => void copy()}
                  className="flex items-center gap-1 text-xs text-muted-foreground hover:text-foreground"
                >
                  {copied ? (
                    <Check className="h-3.5 w-3.5" aria-hidden />
                  ) : (
                    <Copy className="h-3.5 w-3.5" aria-hidden />
                  )}
                  {copied ? "Copied" : "Copy"}
                </button>
              </div>
              <p className="whitespace-pre-wrap">{summary}</p>
            </div>
          ) : null}
          {suggestions.length > 0 ? (
            <div className="text-sm">
              <span className="text-xs font-semibold uppercase tracking-wide text-muted-foreground">
                Suggested tags
              </span>
              <div className="mt-1 flex flex-wrap gap-1.5">
                {suggestions.map((tag) => {
                  const has = tags.includes(tag);
                  return (
                    <button
                      key={tag}
                      type="button"
                      disabled={has}
                      onClick={() => onApply(tag)}
                      className="flex items-center gap-1 rounded-full border border-electric-blue/40 px-2.5 py-0.5 text-xs text-electric-blue hover:bg-electric-blue/10 disabled:border-emerald/40 disabled:text-emerald"
                    >
                      {has ? <Check className="h-3 w-3" aria-hidden /> : null}
                      {tag}
                    </button>
                  );
                })}
              </div>
            </div>
          ) : null}
        </div>
      ) : null}
    </section>
  );
}
