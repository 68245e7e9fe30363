// One folder in the sidebar: its row, which opens and closes it, and while
// open the notes inside it, each opened by a click or Enter and moved to the
// trash by its button. Each row's delete button stands beside the row's own
// control, not inside it, so Tab and a screen reader reach it as a button of
// its own.
import type { KeyboardEvent, MouseEvent } from "react";
import { ChevronDown, ChevronRight, FileText, Folder as FolderIcon, FolderOpen, Trash2 } from "lucide-react";
import type { Document, Folder } from "../backend/records";
import { cn } from "../text/cn";
import { noteTitle } from "../text/noteTitle";
import { notePath } from "../text/notePath";
import { IconButton } from "../ui/IconButton";

interface SidebarFolderProps {
  folder: Folder;
  open: boolean;
  notes: readonly Document[];
  pathname: string;
  onToggle(): void;
  onRemove(event: MouseEvent): void;
  onOpenNote(doc: Document): void;
  onRemoveNote(event: MouseEvent, id: string): void;
}

export function SidebarFolder({
  folder,
  open,
  notes,
  pathname,
  onToggle,
  onRemove,
  onOpenNote,
  onRemoveNote,
}: SidebarFolderProps) {
  return (
    <div>
      <div
        data-sidebar-row=""
        className="group flex items-center gap-1 rounded-md pr-2 text-sm text-muted-foreground transition hover:bg-white/5 hover:text-foreground"
      >
        <div
          role="button"
          tabIndex={0}
          aria-expanded={open}
          onClick={onToggle}
          onKeyDown={(event) => activateOnKey(event, onToggle)}
          className="flex min-w-0 flex-1 items-center gap-1.5 py-1.5 pl-2"
        >
          {open ? (
            <ChevronDown className="h-3.5 w-3.5" aria-hidden />
          ) : (
            <ChevronRight className="h-3.5 w-3.5" aria-hidden />
          )}
          {open ? (
            <FolderOpen className="h-4 w-4 text-electric-blue" aria-hidden />
          ) : (
            <FolderIcon className="h-4 w-4 text-electric-blue" aria-hidden />
          )}
          <span className="flex-1 truncate">{folder.name}</span>
          <span className="text-xs text-muted-foreground/60">{notes.length}</span>
        </div>
        <IconButton look="rowDelete" label="Delete folder" title={null} onClick={onRemove}>
          <Trash2 className="h-3.5 w-3.5" aria-hidden />
        </IconButton>
      </div>
      {open
        ? notes.map((doc) => (
            <div
              key={doc.id}
              data-sidebar-row=""
              className={cn(
                "group flex items-center gap-2 rounded-md pr-2 text-sm text-muted-foreground transition hover:bg-white/5 hover:text-foreground",
                pathname === notePath(doc.id) && "bg-electric-blue/15 text-foreground",
              )}
              style={{ marginLeft: 20 }}
            >
              <div
                role="button"
                tabIndex={0}
                onClick={() => onOpenNote(doc)}
                onKeyDown={(event) => activateOnKey(event, () => onOpenNote(doc))}
                className="flex min-w-0 flex-1 items-center gap-2 py-1.5 pl-5"
              >
                <FileText className="h-3.5 w-3.5 shrink-0" aria-hidden />
                <span className="flex-1 truncate">{noteTitle(doc)}</span>
              </div>
              <IconButton
                look="rowDelete"
                label="Move to the trash"
                title={null}
                onClick={(event) => onRemoveNote(event, doc.id)}
              >
                <Trash2 className="h-3.5 w-3.5" aria-hidden />
              </IconButton>
            </div>
          ))
        : null}
    </div>
  );
}

function activateOnKey(event: KeyboardEvent, action: () => void) {
  if (event.key === "Enter" || event.key === " ") {
    event.preventDefault();
    action();
  }
}
