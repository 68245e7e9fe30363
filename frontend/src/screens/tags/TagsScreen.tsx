// The tags screen: every tag of the live notes and the tasks with its use,
// the notes and tasks of one tag, and a rename or removal everywhere at once.
import { Hash, Search } from "lucide-react";
import { counted } from "../../ui/counted";
import { TagDetail } from "./TagDetail";
import { TagList } from "./TagList";
import { useTagsScreen } from "./useTagsScreen";

export function TagsScreen() {
  const screen = useTagsScreen();
  const { table, search, setSearch, message, selected } = screen;
  return (
    <div className="flex h-full flex-col overflow-hidden">
      <header className="flex flex-wrap items-end gap-4 border-b border-white/10 px-6 py-4">
        <div className="mr-auto">
          <h1 className="text-2xl font-semibold">Tags</h1>
          <p className="text-sm text-muted-foreground">{counted(table.length, "tag")} across documents and tasks</p>
        </div>
        <label className="relative w-72">
          <Search className="pointer-events-none absolute left-3 top-2.5 h-4 w-4 text-muted-foreground" aria-hidden />
          <input
            aria-label="Search tags"
            value={search}
            onChange={(event) => setSearch(event.target.value)}
            placeholder="Search tags..."
            className="w-full rounded-md border border-white/10 bg-black/40 py-2 pl-9 pr-3 text-sm outline-none focus:border-electric-blue/60"
          />
        </label>
      </header>
      {message ? (
        <p className="mx-6 mt-3 rounded-md border border-white/10 bg-white/5 px-4 py-2 text-sm" role="status">
          {message}
        </p>
      ) : null}
      <div className="flex min-h-0 flex-1">
        <TagList screen={screen} />
        <div className="min-w-0 flex-1 overflow-auto p-6">
          {selected === null ? (
            <div className="flex h-full flex-col items-center justify-center gap-2 text-center">
              <Hash className="h-12 w-12 text-muted-foreground" aria-hidden />
              <h2 className="text-xl font-semibold">Select a tag</h2>
              <p className="text-sm text-muted-foreground">Choose a tag from the list to see all related items</p>
            </div>
          ) : (
            <TagDetail screen={screen} selected={selected} />
          )}
        </div>
      </div>
    </div>
  );
}
