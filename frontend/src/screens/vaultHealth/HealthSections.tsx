// The four lists of the vault's health report, side by side: broken links
// (each with its source and a note to create for its target), duplicate
// titles (each group with its merge), orphans and empty notes.
import { Loader2 } from "lucide-react";
import { type ReactNode } from "react";
import { useNavigate } from "react-router-dom";
import type { DuplicateTitleGroup, HealthNote, VaultHealthReport } from "../../backend/records";

import { occurrencesText } from "./healthTexts";
import { formatLocalDate } from "../../text/localDates";
import { Button } from "../../ui/Button";

interface HealthSectionsProps {
  report: VaultHealthReport;
  /** The repair running now: "create:" and the target, or "merge:" and the first note's id. */
  running: string | null;
  createNote(sourceId: string, target: string): void;
  merge(group: DuplicateTitleGroup): void;
}

function Section({
  title,
  count,
  line,
  children,
}: {
  title: string;
  count: number;
  line?: string;
  children: ReactNode;
}) {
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

export function HealthSections({ report, running, createNote, merge }: HealthSectionsProps) {
  const navigate = useNavigate();
  const noteButton = (note: HealthNote, extra?: string) => (
    <button
      key={note.id}
      type="button"
      onClick={() => navigate(`/documents/${note.id}`)}
      className="flex w-full items-center justify-between gap-3 rounded-md px-2 py-1.5 text-left text-sm hover:bg-white/5"
    >
      <span className="truncate">{note.title || "Untitled"}</span>
      {extra ? <span className="shrink-0 text-xs text-muted-foreground">{extra}</span> : null}
    </button>
  );

  return (
    <div className="grid grid-cols-1 gap-4 lg:grid-cols-2">
      <Section title="Broken links" count={report.broken.length}>
        {report.broken.length === 0 ? (
          <p className="text-sm text-muted-foreground">
            Every <code>[[link]]</code> resolves.
          </p>
        ) : null}
        {report.broken.map((link) => {
          const key = `create:${link.target}`;
          return (
            <div
              key={`${link.source_id}:${link.target}`}
              data-broken={link.target}
              className="flex items-center gap-3 rounded-md border border-white/5 px-3 py-2"
            >
              <div className="min-w-0 flex-1">
                <p className="truncate font-mono text-sm text-red-300">[[{link.target}]]</p>
                <p className="truncate text-xs text-muted-foreground">
                  in {link.source_title || "Untitled"}
                  {occurrencesText(link.occurrences)}
                </p>
              </div>
              <Button look="plain" onClick={() => navigate(`/documents/${link.source_id}`)}>
                Open source
              </Button>
              <Button
                look="plain"
                disabled={running === key}
                onClick={() => createNote(link.source_id, link.target)}
                className="flex items-center gap-1.5"
              >
                {running === key ? <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> : null}
                Create note
              </Button>
            </div>
          );
        })}
      </Section>
      <Section title="Duplicate titles" count={report.duplicates.length}>
        {report.duplicates.length === 0 ? (
          <p className="text-sm text-muted-foreground">Every title appears once.</p>
        ) : null}
        {report.duplicates.map((group) => {
          const key = `merge:${group.notes[0]?.id ?? ""}`;
          return (
            <div key={key} data-duplicate={group.title} className="rounded-md border border-white/5 px-3 py-2">
              <div className="flex items-center gap-3">
                <p className="mr-auto truncate font-medium">{group.title}</p>
                <Button
                  look="plain"
                  disabled={running === key}
                  onClick={() => merge(group)}
                  className="flex items-center gap-1.5"
                >
                  {running === key ? <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> : null}
                  Merge into first
                </Button>
              </div>
              {group.notes.map((note) => noteButton(note, `updated ${formatLocalDate(note.updated_at)}`))}
            </div>
          );
        })}
      </Section>
      <Section
        title="Orphans"
        count={report.orphans.length}
        line="Notes with no links in either direction. Link one from a map note to bring it back into the graph."
      >
        {report.orphans.length === 0 ? <p className="text-sm text-muted-foreground">Every note is connected.</p> : null}
        <div className="max-h-72 overflow-auto">{report.orphans.map((note) => noteButton(note))}</div>
      </Section>
      <Section
        title="Empty notes"
        count={report.empty.length}
        line="Notes with no text in any block — usually a half-started idea or a link that was created and never written."
      >
        {report.empty.length === 0 ? <p className="text-sm text-muted-foreground">Every note has content.</p> : null}
        <div className="max-h-72 overflow-auto">{report.empty.map((note) => noteButton(note))}</div>
      </Section>
    </div>
  );
}
