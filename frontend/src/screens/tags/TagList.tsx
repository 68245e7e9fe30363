// The tags in the screen's side column, each with its colour and its use in
// documents and tasks.
import { Hash } from "lucide-react";
import { cn } from "../../text/cn";
import { type TagColor } from "./tagTable";
import { counted } from "../../ui/counted";
import type { TagsScreenState } from "./useTagsScreen";

const BADGE: Record<TagColor, string> = {
  "electric-blue": "bg-electric-blue/20 text-electric-blue",
  emerald: "bg-emerald/20 text-emerald",
  sun: "bg-sun/20 text-sun",
  "electric-violet": "bg-electric-violet/25 text-violet-300",
  rose: "bg-rose-500/20 text-rose-400",
  orange: "bg-orange-500/20 text-orange-400",
  purple: "bg-purple-500/20 text-purple-400",
  cyan: "bg-cyan-500/20 text-cyan-400",
};

export function TagList({ screen }: { screen: TagsScreenState }) {
  const { shown, search, selected, setSelected } = screen;
  return (
    <nav aria-label="Tags" className="w-72 shrink-0 overflow-auto border-r border-white/10 p-3">
      {shown.length === 0 ? (
        <p className="py-8 text-center text-sm text-muted-foreground">
          {search !== "" ? "No tags found" : "No tags yet"}
        </p>
      ) : null}
      <ul className="flex flex-col gap-1">
        {shown.map((entry) => (
          <li key={entry.name}>
            <button
              type="button"
              aria-current={entry.name === selected ? "true" : undefined}
              onClick={() => setSelected(entry.name)}
              className={cn(
                "flex w-full items-center gap-3 rounded-md px-3 py-2 text-left text-sm transition",
                entry.name === selected ? "bg-electric-blue/15" : "hover:bg-white/5",
              )}
            >
              <span className={cn("flex h-7 w-7 shrink-0 items-center justify-center rounded-md", BADGE[entry.color])}>
                <Hash className="h-4 w-4" aria-hidden />
              </span>
              <span className="min-w-0 flex-1">
                <span className="block truncate">{entry.name}</span>
                <span className="block text-xs text-muted-foreground">
                  {counted(entry.documents, "doc")}, {counted(entry.tasks, "task")}
                </span>
              </span>
              <span className="text-xs text-muted-foreground">{entry.count}</span>
            </button>
          </li>
        ))}
      </ul>
    </nav>
  );
}
