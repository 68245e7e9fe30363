// The journal's date in the side panel: the day of the selected page, any day
// to read back, and a page written for a day that has none.
import { format } from "date-fns";
import { CalendarDays } from "lucide-react";
import type { Page } from "./journalEntries";
import { dayKey, parseDayKey } from "./journalEntries";
import { counted } from "../../ui/counted";

function dayText(key: string): string {
  const day = parseDayKey(key);
  return day ? format(day, "d MMM yyyy") : key;
}

export function JournalDatePanel(props: {
  pages: readonly Page[];
  selectedPage: Page | undefined;
  dateField: string;
  onChooseDay(key: string): void;
  onWriteDay(key: string): void;
}) {
  const today = dayKey(new Date());
  const entries = props.pages.filter((p) => p.date !== undefined).length;
  const missing = props.dateField !== "" && !props.pages.some((p) => p.date === props.dateField);
  return (
    <section aria-label="Journal date" className="flex flex-col gap-2 rounded-lg border border-white/10 bg-white/5 p-3">
      <div className="flex items-center justify-between gap-2">
        <h3 className="flex items-center gap-1.5 text-sm font-semibold">
          <CalendarDays className="h-4 w-4 text-emerald" aria-hidden />
          Journal date
        </h3>
        <span className="text-xs text-muted-foreground">{counted(entries, "entry", "entries")}</span>
      </div>
      <div className="flex gap-2">
        <input
          type="date"
          aria-label="Journal date"
          value={props.dateField}
          onChange={(event) => props.onChooseDay(event.target.value)}
          className="min-w-0 flex-1 rounded-md border border-white/10 bg-white/5 px-2 py-1 text-sm [color-scheme:dark]"
        />
        <button
          type="button"
          disabled={props.selectedPage?.date === today}
          onClick={() => props.onWriteDay(today)}
          className="rounded-md border border-white/10 px-2 py-1 text-sm transition hover:border-emerald/60 disabled:opacity-40"
        >
          Today
        </button>
      </div>
      {missing ? (
        <div className="flex items-center justify-between gap-2 text-sm">
          <span className="text-muted-foreground">No entry for {dayText(props.dateField)}</span>
          <button
            type="button"
            onClick={() => props.onWriteDay(props.dateField)}
            className="rounded-md bg-emerald/20 px-2 py-1 text-emerald transition hover:bg-emerald/30"
          >
            Write it
          </button>
        </div>
      ) : null}
      <p className="text-xs text-muted-foreground">
        Today's page is written when you open the journal. Pick any day to read it back.
      </p>
    </section>
  );
}
