// The keyboard way around the vault: a search box over the window that ranks
// a few actions, a few screens and every loaded note by the typed text and
// by recent use, and runs the chosen entry.
import { useEffect, useId, useMemo, useState, type KeyboardEvent } from "react";
import { useNavigate } from "react-router-dom";
import { File, GitGraph, Search, Sparkles, X, type LucideIcon } from "lucide-react";
import { useDocumentStore } from "../../stores/documentStore";
import { IconButton } from "../../ui/IconButton";
import { ModalDialog } from "../../ui/ModalDialog";
import { pageStorage } from "../../webView/pageStorage";
import { cn } from "../../text/cn";
import { movedChoice } from "../../ui/listChoice";
import { paletteItems, type PaletteItem, type PaletteItemType } from "./paletteItems";
import { rankPaletteItems, type UsageRecord } from "./paletteScoring";
import { readUsage, recordUsage, writeUsage } from "./paletteUsage";

const GROUPS: ReadonlyArray<{ type: PaletteItemType; heading: string; icon: LucideIcon }> = [
  { type: "action", heading: "Quick Actions", icon: Sparkles },
  { type: "nav", heading: "Navigation", icon: GitGraph },
  { type: "doc", heading: "Documents", icon: File },
];

export function CommandPalette({ open, onClose }: { open: boolean; onClose(): void }) {
  // The record of use is read once, when the layout shows the palette, and kept from then on.
  const [usage, setUsage] = useState(() => readUsage(pageStorage()));
  // Each opening starts afresh: an empty query with the first entry selected.
  return open ? <OpenPalette usage={usage} onUsage={setUsage} onClose={onClose} /> : null;
}

function OpenPalette({
  usage,
  onUsage,
  onClose,
}: {
  usage: UsageRecord;
  onUsage(next: Map<string, number>): void;
  onClose(): void;
}) {
  const navigate = useNavigate();
  const documents = useDocumentStore((state) => state.documents);
  const createDocument = useDocumentStore((state) => state.createDocument);
  const createFolder = useDocumentStore((state) => state.createFolder);
  const [query, setQuery] = useState("");
  const [selected, setSelected] = useState(0);

  const items = useMemo(
    () =>
      paletteItems({
        documents,
        navigate,
        close: onClose,
        createDocument: (title) => createDocument(title),
        createFolder: (name) => createFolder(name),
        askText: (question) => window.prompt(question),
      }),
    [documents, navigate, onClose, createDocument, createFolder],
  );
  const ranked = useMemo(() => rankPaletteItems(query, items, usage, Date.now()), [query, items, usage]);

  const run = (item: PaletteItem | undefined) => {
    if (!item) return;
    const next = recordUsage(usage, item.id, Date.now());
    writeUsage(pageStorage(), next);
    onUsage(next);
    void item.run();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    switch (event.key) {
      case "ArrowDown":
      case "ArrowUp":
        event.preventDefault();
        setSelected((at) => movedChoice(at, event.key === "ArrowDown" ? 1 : -1, ranked.length) ?? 0);
        break;
      case "Enter":
        event.preventDefault();
        run(ranked[selected]);
        break;
    }
  };

  const current = ranked[selected];
  // The field owns the list as a combobox: the chosen row is named to a screen reader through
  // aria-activedescendant, and kept in the list's visible part as the arrows move it.
  const listId = useId();
  const places = useMemo(() => new Map(ranked.map((item, at) => [item, at])), [ranked]);
  const optionId = (item: PaletteItem) => `${listId}-${places.get(item)}`;
  const currentId = current ? optionId(current) : undefined;
  useEffect(() => {
    if (currentId) document.getElementById(currentId)?.scrollIntoView?.({ block: "nearest" });
  }, [currentId]);
  return (
    <ModalDialog
      label="Command palette"
      onClose={onClose}
      closeOnBackdrop
      onKeyDown={onKeyDown}
      layerClassName="fixed inset-0 z-50 flex items-start justify-center bg-black/50 px-4 pt-[15vh]"
      className="glass-panel flex w-full max-w-[672px] flex-col overflow-hidden rounded-xl border border-electric-blue/30 shadow-glow-blue"
    >
      <div className="flex items-center gap-3 border-b border-white/10 px-4 py-3">
        <span className="flex h-7 w-7 shrink-0 items-center justify-center rounded-md bg-gradient-primary">
          <Sparkles className="h-4 w-4 text-white" aria-hidden />
        </span>
        <input
          autoFocus
          role="combobox"
          aria-label="Search documents and commands"
          aria-expanded={ranked.length > 0}
          aria-controls={listId}
          aria-autocomplete="list"
          aria-activedescendant={currentId}
          value={query}
          onChange={(event) => {
            setQuery(event.target.value);
            setSelected(0);
          }}
          placeholder="Search documents, commands... (Ctrl+K)"
          className="min-w-0 flex-1 bg-transparent text-base outline-none placeholder:text-muted-foreground focus-visible:shadow-none focus-visible:outline-none"
        />
        <IconButton label="Close" look="plain" onClick={onClose}>
          <X className="h-4 w-4" aria-hidden />
        </IconButton>
      </div>
      <div id={listId} role="listbox" aria-label="Results" tabIndex={0} className="max-h-[60vh] overflow-y-auto p-2">
        {ranked.length === 0 ? (
          <div className="flex flex-col items-center gap-1 py-10 text-center text-muted-foreground">
            <Search className="mb-2 h-8 w-8 opacity-60" aria-hidden />
            <p className="text-sm text-foreground">No results found</p>
            <p className="text-xs">Try a different search term</p>
          </div>
        ) : (
          GROUPS.map((group) => {
            const members = ranked.filter((item) => item.type === group.type);
            if (members.length === 0) return null;
            const GroupIcon = group.icon;
            return (
              <div key={group.type} role="group" aria-label={group.heading} className="mb-1">
                <div className="flex items-center gap-2 px-2 py-1.5 text-xs font-medium uppercase tracking-wide text-muted-foreground">
                  <GroupIcon className="h-3.5 w-3.5" aria-hidden />
                  {group.heading}
                </div>
                {members.map((item) => (
                  <PaletteRow
                    key={`${item.type}:${item.id}`}
                    id={optionId(item)}
                    item={item}
                    active={item === current}
                    onRun={() => run(item)}
                  />
                ))}
              </div>
            );
          })
        )}
      </div>
      <div className="flex items-center gap-4 border-t border-white/10 px-4 py-2 text-xs text-muted-foreground">
        <KeyHint keys="↑↓" text="Navigate" />
        <KeyHint keys="Enter" text="Select" />
        <KeyHint keys="ESC" text="Close" />
      </div>
    </ModalDialog>
  );
}

function PaletteRow({ id, item, active, onRun }: { id: string; item: PaletteItem; active: boolean; onRun(): void }) {
  const Icon = item.icon;
  return (
    <div
      id={id}
      role="option"
      aria-selected={active}
      onClick={onRun}
      className={cn(
        "flex cursor-pointer items-center gap-3 rounded-md px-3 py-2 text-sm",
        active ? "bg-electric-blue/15 text-foreground" : "text-foreground/90 hover:bg-white/5",
      )}
    >
      <Icon className={cn("h-4 w-4 shrink-0", active ? "text-electric-blue" : "text-muted-foreground")} aria-hidden />
      <span className="min-w-0 flex-1 truncate">{item.label}</span>
      {item.subtitle ? <span className="shrink-0 text-xs text-muted-foreground">{item.subtitle}</span> : null}
    </div>
  );
}

function KeyHint({ keys, text }: { keys: string; text: string }) {
  return (
    <span className="flex items-center gap-1.5">
      <kbd className="rounded border border-white/15 bg-white/5 px-1.5 py-0.5 font-mono text-[11px]">{keys}</kbd>
      {text}
    </span>
  );
}
