// One note per calendar day: a Monday-first week strip around the selected
// day, the selected day's note, and opening or making it from the "daily"
// template.
import { addDays } from "date-fns";
import { CalendarDays, ChevronLeft, ChevronRight, Plus } from "lucide-react";
import { useCallback, useEffect, useState } from "react";
import { Link, useNavigate, useSearchParams } from "react-router-dom";
import { IconButton } from "../../ui/IconButton";
import { cn } from "../../text/cn";
import { documentClient } from "../../backend/clients/documentClient";
import type { Document } from "../../backend/records";
import { notePath } from "../../text/notePath";
import { isoDay, spokenMonth } from "../../ui/dates/calendarDay";
import {
  dailyNotesOf,
  dailyTitle,
  dayButtonText,
  dayOfQuery,
  entriesInMonth,
  findDailyNote,
  monthHeading,
  today,
  updateTimeText,
  weekOf,
} from "./dailyNotes";
import { counted } from "../../ui/counted";
import { Button } from "../../ui/Button";

const noteCalls = documentClient();

export function DailyNotesScreen() {
  const [params] = useSearchParams();
  const query = params.get("date");
  const navigate = useNavigate();
  const [selected, setSelected] = useState<Date>(() => dayOfQuery(query) ?? today());
  const [notes, setNotes] = useState<Document[]>([]);
  const [loading, setLoading] = useState(true);

  useEffect(() => {
    const asked = dayOfQuery(query);
    if (asked) setSelected(asked);
  }, [query]);

  const load = useCallback(async () => {
    try {
      setNotes(dailyNotesOf(await noteCalls.list()));
    } catch (failure) {
      console.error("Failed to load daily docs:", failure);
    } finally {
      setLoading(false);
    }
  }, []);

  const selectedKey = isoDay(selected);
  useEffect(() => {
    void load();
  }, [load, selectedKey]);

  const openDailyNote = async (day: Date) => {
    const found = findDailyNote(notes, day);
    if (found) {
      navigate(notePath(found.id));
      return;
    }
    const title = dailyTitle(day);
    try {
      const created = await noteCalls.create(title, null, "daily", isoDay(day));
      await noteCalls.update(created.id, { title, content: "", isDaily: true });
      await load();
      navigate(notePath(created.id));
    } catch (failure) {
      console.error("Failed to create daily note:", failure);
    }
  };

  const now = today();
  const isToday = isoDay(now) === selectedKey;
  const shown = findDailyNote(notes, selected);
  return (
    <div className="mx-auto flex h-full max-w-4xl flex-col gap-6 overflow-auto p-8">
      <header className="flex items-center justify-between gap-4">
        <div>
          <h1 className="text-3xl font-bold">Daily Notes</h1>
          <p className="text-muted-foreground">{monthHeading(selected)}</p>
        </div>
        <div className="flex gap-2">
          <button
            type="button"
            className="rounded-md border px-3 py-2 text-sm hover:bg-white/10"
            onClick={() => setSelected(now)}
          >
            Today
          </button>
          <Button
            look="primary"
            size="large"
            className="inline-flex items-center gap-2 font-medium"
            onClick={() => void openDailyNote(selected)}
          >
            <Plus className="h-4 w-4" aria-hidden />
            New Entry
          </Button>
        </div>
      </header>

      <nav className="flex items-center gap-2" aria-label="Week">
        <IconButton label="Previous week" look="toolbar" onClick={() => setSelected(addDays(selected, -7))}>
          <ChevronLeft className="h-5 w-5" aria-hidden />
        </IconButton>
        <div className="grid flex-1 grid-cols-7 gap-2">
          {weekOf(selected).map((day) => {
            const key = isoDay(day);
            const text = dayButtonText(day);
            const chosen = key === selectedKey;
            return (
              <button
                key={key}
                type="button"
                data-day={key}
                aria-pressed={chosen}
                className={cn(
                  "flex flex-col items-center rounded-lg border px-2 py-2 text-sm transition",
                  chosen ? "bg-gradient-primary border-transparent text-white" : "hover:bg-white/10",
                  !chosen && key === isoDay(now) && "ring-2 ring-electric-blue",
                )}
                onClick={() => setSelected(day)}
              >
                <span className="text-xs opacity-80">{text.weekday}</span>
                <span className="text-lg font-semibold">
                  {text.number}
                  {/* Read out after the number shown: "Mon 14 December 2026". */}
                  <span className="sr-only"> {spokenMonth(day)}</span>
                </span>
                <span
                  data-testid="has-note"
                  className={cn(
                    "mt-1 h-1.5 w-1.5 rounded-full",
                    findDailyNote(notes, day) ? "bg-emerald" : "bg-transparent",
                  )}
                  aria-hidden
                />
              </button>
            );
          })}
        </div>
        <IconButton label="Next week" look="toolbar" onClick={() => setSelected(addDays(selected, 7))}>
          <ChevronRight className="h-5 w-5" aria-hidden />
        </IconButton>
      </nav>

      <section aria-label="Selected day" className="flex-1">
        {loading ? (
          <div className="flex justify-center py-16" role="status" aria-label="Loading">
            <div className="h-10 w-10 animate-pulse rounded-full bg-electric-blue/40" />
          </div>
        ) : shown ? (
          <article className="glass-card flex flex-col gap-4 rounded-lg border p-6">
            <div className="flex items-center justify-between gap-4">
              <h2 className="text-xl font-semibold">{shown.title || "Daily Note"}</h2>
              <Link to={notePath(shown.id)} className="text-sm text-electric-blue hover:underline">
                Open →
              </Link>
            </div>
            <p className="whitespace-pre-wrap text-sm text-foreground/90">
              {shown.content || "No content yet. Click to add content..."}
            </p>
            <footer className="text-xs text-muted-foreground">Last updated {updateTimeText(shown.updated_at)}</footer>
          </article>
        ) : (
          <div className="flex flex-col items-center gap-2 py-16 text-center">
            <CalendarDays className="h-12 w-12 text-muted-foreground" aria-hidden />
            <p className="text-lg font-medium">{isToday ? "Start your day!" : "No entry for this day"}</p>
            <p className="text-sm text-muted-foreground">
              {isToday ? "Create a daily note to capture your thoughts" : "Create an entry to start documenting"}
            </p>
            <button
              type="button"
              className="mt-2 rounded-md border px-4 py-2 text-sm hover:bg-white/10"
              onClick={() => void openDailyNote(selected)}
            >
              Create Entry
            </button>
          </div>
        )}
      </section>

      <footer className="text-sm text-muted-foreground">
        {counted(entriesInMonth(notes, selected), "entry", "entries")} this month
      </footer>
    </div>
  );
}
