// The notes made on this day in earlier years, each with the day it was made.
import { FileText } from "lucide-react";
import { Link } from "react-router-dom";
import type { Document } from "../../backend/records";
import { notePath } from "../../text/notePath";
import { dayKey, readLocalDay } from "../../ui/dates/calendarDay";
import { panel } from "./dashboardPanel";
import { formatLocalDate } from "../../text/localDates";

function creationDayText(note: Document): string {
  const day = readLocalDay(dayKey(note.created_at));
  return day ? formatLocalDate(day, "shortDate") : note.created_at;
}

export function OnThisDayCard({ notes, today }: { notes: Document[]; today: Date }) {
  return (
    <section className={panel} aria-label="On this day">
      <h2 className="mb-3 flex items-baseline gap-3 text-lg font-semibold">
        On this day{" "}
        <span className="text-sm font-normal text-muted-foreground">{formatLocalDate(today, "monthDay")}</span>
      </h2>
      <ul className="flex flex-col gap-2">
        {notes.map((note) => (
          <li key={note.id}>
            <Link
              to={notePath(note.id)}
              className="flex items-center gap-3 rounded-md px-2 py-1.5 text-sm hover:bg-white/5"
            >
              <FileText className="h-4 w-4 shrink-0 text-electric-blue" aria-hidden />
              <span className="min-w-0 flex-1 truncate">{note.title || "Untitled"}</span>
              <span className="shrink-0 text-xs text-muted-foreground">{creationDayText(note)}</span>
            </Link>
          </li>
        ))}
      </ul>
    </section>
  );
}
