// An open note: its toolbar, the title, aliases, properties and blocks, the
// links to it and the assistant, with the outline beside them and the
// version history and footnotes panels.
import { useLayoutEffect, useRef } from "react";
import { ArrowLeft, Copy, Download, GitMerge, History, ListTree, Star, StickyNote, Trash2 } from "lucide-react";
import { cn } from "../text/cn";
import type { Document, JsonObject } from "../backend/records";
import { AliasesPanel } from "./panels/AliasesPanel";
import { BlockEditor } from "./editor/BlockEditor";
import { FootnotesPanel } from "./panels/FootnotesPanel";
import { MergePicker } from "./panels/MergePicker";
import { NoteAssistantPanel } from "./panels/NoteAssistantPanel";
import { noteDateText, savedTimeText } from "./noteDates";
import { NoteLinksSection } from "./panels/NoteLinks";
import { OutlinePanel } from "./panels/OutlinePanel";
import { COVERS_TOP_ATTRIBUTE } from "./editor/scrollAim";
import { goalOf } from "./panels/outline";
import { withoutProperty, withProperty } from "./panels/properties";
import { PropertiesPanel } from "./panels/PropertiesPanel";
import { PANEL_BESIDE_ROOM, PANEL_BESIDE_WIDTH } from "./panels/SidePanel";
import { TitleField } from "./TitleField";
import type { NotePageState } from "./useNotePage";
import { VersionHistoryPanel } from "./panels/VersionHistoryPanel";
import { notePath } from "../text/notePath";
import { IconButton } from "../ui/IconButton";
import { useWideWindow } from "../ui/useWideWindow";
import { focusWhenLost } from "../ui/focusReturn";
import { holdFocusInside } from "../ui/heldFocus";

const NO_ALIASES: string[] = [];
const MERGE_LABEL = "Merge this note into another";
const NO_PROPERTIES: JsonObject = {};

export function OpenNote({ page, note }: { page: NotePageState; note: Document }) {
  const { navigate, actions, currentBlocks, titleSaves, links } = page;
  const properties = note.properties ?? NO_PROPERTIES;
  const changeTitle = (title: string) => {
    page.setPendingTitle(title);
    titleSaves.schedule("title", { id: note.id, title });
  };

  const setGoal = (goal: number) => {
    const next = goal > 0 ? withProperty(properties, "goal", goal) : withoutProperty(properties, "goal");
    actions
      .setProperties(note.id, next)
      .catch((failure: unknown) => console.error("Failed to set the word goal:", failure));
  };

  const open = (target: string) => navigate(notePath(target));
  // A panel beside the note takes its room from the page, rather than lying over the note's controls.
  const panelBeside = useWideWindow(PANEL_BESIDE_WIDTH) && (page.historyOpen || page.footnotesOpen);

  // The title and the body hand the keys to each other: Enter or ArrowDown at
  // the title's end goes to the first block, Shift+Tab at its start comes back.
  const titleField = useRef<HTMLTextAreaElement | null>(null);
  const entryFromAbove = useRef<(() => void) | null>(null);
  const focusTitle = () => {
    const field = titleField.current;
    if (!field) return false;
    field.focus();
    field.setSelectionRange(field.value.length, field.value.length);
    return true;
  };

  return (
    <div className={cn("flex min-h-full flex-col", panelBeside && PANEL_BESIDE_ROOM)}>
      <NoteToolbar page={page} note={note} />

      {page.mergeOpen ? (
        <MergePicker
          noteId={note.id}
          search={page.mergeSearch}
          onSearch={page.setMergeSearch}
          onClose={() => {
            page.setMergeOpen(false);
            // Back to the header's merge button that opened the picker.
            focusWhenLost(() => document.querySelector<HTMLElement>(`button[aria-label="${MERGE_LABEL}"]`));
          }}
          onMerged={page.openInstead}
        />
      ) : null}

      <div className="mx-auto flex w-full max-w-6xl flex-1 gap-8 px-6 py-6">
        <div className="flex min-w-0 flex-1 flex-col gap-4">
          <div className="flex flex-col gap-1">
            <TitleField
              noteId={note.id}
              value={page.pendingTitle ?? note.title}
              onChange={changeTitle}
              onBlur={() => titleSaves.flush("title")}
              onLeaveDown={() => entryFromAbove.current?.()}
              fieldRef={titleField}
            />
            <p className="text-sm text-muted-foreground">
              {noteDateText(note.updated_at)}
              {note.tags.length > 0 ? ` · ${note.tags.join(", ")}` : ""}
            </p>
          </div>
          <AliasesPanel documentId={note.id} aliases={note.aliases ?? NO_ALIASES} />
          <PropertiesPanel properties={properties} onChange={(next) => actions.setProperties(note.id, next)} />
          <BlockEditor
            documentId={note.id}
            blocks={currentBlocks}
            onChange={page.onBlocks}
            onSplit={(blockId) => void page.onSplit(blockId)}
            focusAbove={focusTitle}
            entryFromAbove={entryFromAbove}
          />

          <NoteLinksSection links={links} onOpen={open} />
          <NoteAssistantPanel
            documentId={note.id}
            tags={note.tags}
            onApply={(tag) => void actions.updateDocument(note.id, { tags: [...note.tags, tag] }).catch(() => {})}
          />
        </div>
        {page.outlineOn ? <OutlinePanel blocks={currentBlocks} goal={goalOf(properties)} onGoal={setGoal} /> : null}
      </div>

      <VersionHistoryPanel documentId={note.id} open={page.historyOpen} onClose={() => page.setHistoryOpen(false)} />
      <FootnotesPanel documentId={note.id} open={page.footnotesOpen} onClose={() => page.setFootnotesOpen(false)} />
    </div>
  );
}

function NoteToolbar({ page, note }: { page: NotePageState; note: Document }) {
  const { navigate, actions, outlineOn, setOutlineOn, footnotesOpen, setFootnotesOpen, mergeOpen, setMergeOpen } = page;
  const duplicate = async () => {
    const copy = await actions.duplicateDocument(note.id);
    if (!copy) return;
    await actions.loadDocuments();
    page.openInstead(copy.id);
  };

  const trash = async () => {
    if (!window.confirm("Move this document to the trash? You can restore it later.")) return;
    await actions.trashDocument(note.id);
    navigate("/documents");
  };

  // Export is disabled while it runs: the header keeps the focus meanwhile and gives it back to the
  // button (pressed with Enter, it would otherwise fall to the page's body).
  const bar = useRef<HTMLElement>(null);
  useLayoutEffect(() => (bar.current ? holdFocusInside(bar.current) : undefined), []);

  return (
    // One fixed height, so the outline column can stay just below it (OutlinePanel.tsx) and jumps
    // to a block land below it (scrollAim.ts). Opaque rather than a blurred see-through: the note
    // repaints under it at every key and caret blink, and a blurred backdrop is drawn again each time.
    <header
      ref={bar}
      tabIndex={-1}
      {...{ [COVERS_TOP_ATTRIBUTE]: "" }}
      className="sticky top-0 z-20 flex h-12 items-center gap-1 border-b border-white/10 bg-background px-4 outline-none"
    >
      <IconButton look="toolbar" label="Back" onClick={() => navigate("/documents")}>
        <ArrowLeft className="h-4 w-4" aria-hidden />
      </IconButton>
      <IconButton
        look="toolbar"
        label={note.is_favorite ? "Remove from favourites" : "Add to favourites"}
        pressed={note.is_favorite}
        onClick={() => void actions.updateDocument(note.id, { is_favorite: !note.is_favorite }).catch(() => {})}
      >
        <Star className={cn("h-4 w-4", note.is_favorite && "fill-sun text-sun")} aria-hidden />
      </IconButton>
      <select
        title="Move this note to a folder"
        aria-label="Move this note to a folder"
        value={note.folder_id ?? ""}
        onChange={(event) => void actions.moveDocument(note.id, event.target.value === "" ? null : event.target.value)}
        className="ml-1 min-w-0 max-w-[12rem] shrink rounded-md border border-white/10 bg-black/30 px-2 py-1 text-sm"
      >
        <option value="">No folder</option>
        {page.folders.map((folder) => (
          <option key={folder.id} value={folder.id}>
            {folder.name}
          </option>
        ))}
      </select>
      <div className="ml-auto flex shrink-0 items-center gap-1">
        {page.savedHere ? (
          <span className="mr-2 whitespace-nowrap text-xs text-muted-foreground">{`Saved ${savedTimeText(page.savedHere)}`}</span>
        ) : null}
        <IconButton
          look="toolbar"
          label="Outline and word count"
          pressed={outlineOn}
          onClick={() => setOutlineOn(!outlineOn)}
        >
          <ListTree className="h-4 w-4" aria-hidden />
        </IconButton>
        <IconButton
          look="toolbar"
          label="Footnotes"
          pressed={footnotesOpen}
          onClick={() => setFootnotesOpen(!footnotesOpen)}
        >
          <StickyNote className="h-4 w-4" aria-hidden />
        </IconButton>
        <IconButton look="toolbar" label="Version history" onClick={() => page.setHistoryOpen(true)}>
          <History className="h-4 w-4" aria-hidden />
        </IconButton>
        <IconButton look="toolbar" label={MERGE_LABEL} pressed={mergeOpen} onClick={() => setMergeOpen(!mergeOpen)}>
          <GitMerge className="h-4 w-4" aria-hidden />
        </IconButton>
        <IconButton look="toolbar" label="Duplicate this document" onClick={() => void duplicate()}>
          <Copy className="h-4 w-4" aria-hidden />
        </IconButton>
        <IconButton
          look="toolbar"
          label="Export to Markdown"
          disabled={page.exporting}
          onClick={() => void page.exportNote()}
        >
          <Download className="h-4 w-4" aria-hidden />
        </IconButton>
        <IconButton look="toolbar" label="Move this document to the trash" onClick={() => void trash()}>
          <Trash2 className="h-4 w-4" aria-hidden />
        </IconButton>
      </div>
    </header>
  );
}
