// The screen behind "/documents/:id": one note with its title, aliases,
// properties and blocks, the links to it (NoteLinks.tsx), its actions (the
// merge picker in MergePicker.tsx) and side panels; with the id "new", the
// template chooser.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useNavigate, useParams } from "react-router-dom";
import {
  ArrowLeft,
  Copy,
  Download,
  GitMerge,
  History,
  ListTree,
  Star,
  StickyNote,
  Trash2,
} from "lucide-react";
import { cn } from "../shell/cn";
import { useDocumentStore } from "../shell/documentStore";
import { errorText } from "../shell/errorText";
import { offerDownload } from "../shell/offerDownload";
import type { Block, JsonObject } from "../shell/records";
import { AliasesPanel } from "./AliasesPanel";
import { BlockEditor } from "./BlockEditor";
import { FootnotesPanel } from "./FootnotesPanel";
import { MergePicker } from "./MergePicker";
import { NewDocumentChooser } from "./NewDocumentChooser";
import { NoteAssistantPanel } from "./NoteAssistantPanel";
import { noteDateText, savedTimeText } from "./noteDates";
import { NoteLinksSection, useNoteLinks } from "./NoteLinks";
import type { NoteTemplate } from "./noteTemplates";
import { OutlinePanel } from "./OutlinePanel";
import { goalOf } from "./outline";
import { PendingSaves } from "./pendingSaves";
import { withoutProperty, withProperty } from "./properties";
import { PropertiesPanel } from "./PropertiesPanel";
import { TitleField } from "./TitleField";
import { VersionHistoryPanel } from "./VersionHistoryPanel";
import { wrapSelection } from "./wrapSelection";
import { notePath } from "../shell/notePath";
import { IconButton } from "../shell/IconButton";

const NO_ALIASES: string[] = [];
const NO_PROPERTIES: JsonObject = {};

/** The file name of a note's Markdown download. */
export const markdownFileName = (title: string) => `${title === "" ? "untitled" : title}.md`;

export function NotePage() {
  const { id = "" } = useParams();
  const navigate = useNavigate();
  const currentDocument = useDocumentStore((s) => s.currentDocument);
  const currentBlocks = useDocumentStore((s) => s.currentBlocks);
  const folders = useDocumentStore((s) => s.folders);
  const isLoading = useDocumentStore((s) => s.isLoading);
  const lastSaved = useDocumentStore((s) => s.lastSaved);
  const actions = useMemo(() => useDocumentStore.getState(), []);

  const [pendingTitle, setPendingTitle] = useState<string | null>(null);
  const [outlineOn, setOutlineOn] = useState(true);
  const [footnotesOpen, setFootnotesOpen] = useState(false);
  const [historyOpen, setHistoryOpen] = useState(false);
  const [mergeOpen, setMergeOpen] = useState(false);
  const [mergeSearch, setMergeSearch] = useState("");
  const [exporting, setExporting] = useState(false);
  const [chooserShown, setChooserShown] = useState(id === "new");
  const [category, setCategory] = useState("all");

  // Only the note the route names counts as open: a late answer for another one is not shown.
  const note = currentDocument && currentDocument.id === id ? currentDocument : null;

  // The store's last save may be another note's: "Saved" shows only a save made
  // since this note was opened.
  const [opened, setOpened] = useState({ id, saved: lastSaved });
  if (opened.id !== id) setOpened({ id, saved: lastSaved });
  const savedHere = opened.id === id && lastSaved !== opened.saved ? lastSaved : null;
  const noteId = note?.id ?? null;

  const titleSaves = useMemo(
    () =>
      new PendingSaves<{ id: string; title: string }>(
        (_key, { id: target, title }) => actions.updateDocument(target, { title }).catch(() => {}),
      ),
    [actions],
  );

  useEffect(() => {
    void actions.loadFolders();
  }, [actions]);

  useEffect(() => {
    if (id === "new") {
      setChooserShown(true);
      void actions.loadDocuments();
    } else {
      setChooserShown(false);
      // The note's own reads go first: the back-end answers in turn, and the
      // whole note list of a large vault would keep the note waiting.
      void actions.loadDocument(id).finally(() => void actions.loadDocuments());
    }
    return () => {
      titleSaves.flushAll();
      setPendingTitle(null);
      actions.setCurrentDocument(null);
    };
  }, [id, actions, titleSaves]);
  // Read after the note itself, and again when the route names another.
  const links = useNoteLinks(id);

  useEffect(() => {
    if (noteId) void actions.autoSnapshotNote(noteId).catch(() => {});
  }, [noteId, actions]);

  const exportNote = useCallback(async () => {
    const open = useDocumentStore.getState().currentDocument;
    if (!open || open.id !== id) return;
    setExporting(true);
    try {
      const markdown = await actions.exportToMarkdown(open.id);
      if (markdown !== "") offerDownload(new Blob([markdown], { type: "text/markdown" }), markdownFileName(open.title));
    } catch (failure) {
      console.error("Failed to export:", failure);
    } finally {
      setExporting(false);
    }
  }, [actions, id]);

  const exportRef = useRef(exportNote);
  exportRef.current = exportNote;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || event.shiftKey) return;
      const key = event.key.toLowerCase();
      const formats = { b: "bold", i: "italic", u: "underline" } as const;
      if (key === "b" || key === "i" || key === "u") {
        event.preventDefault();
        wrapSelection(formats[key]);
      } else if (key === "s") {
        event.preventDefault();
        void exportRef.current();
      }
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, []);

  const onBlocks = useCallback((blocks: Block[]) => {
    if (useDocumentStore.getState().currentDocument) useDocumentStore.setState({ currentBlocks: blocks });
  }, []);

  const onSplit = useCallback(
    async (blockId: string) => {
      if (!noteId) return;
      if (!window.confirm("Move this block and everything after it into a new note? A link to the new note is left here.")) return;
      try {
        const result = await actions.splitDocument(noteId, blockId, true);
        navigate(notePath(result.created.id));
      } catch (failure) {
        window.alert(errorText(failure));
      }
    },
    [actions, navigate, noteId],
  );

  const createFromTemplate = async (template: NoteTemplate | null) => {
    const created = template
      ? await actions.createDocument(template.name === "" ? "Untitled" : template.name, null, template.id)
      : await actions.createDocument("Untitled", null, "");
    if (created) {
      setChooserShown(false);
      navigate(notePath(created.id));
    } else if (template) {
      window.alert(`Failed to create document: ${useDocumentStore.getState().error ?? ""}`);
    }
  };

  // The four views, tested in this order.
  if (isLoading && id !== "" && !note) {
    return (
      <div className="flex h-full items-center justify-center">
        <div aria-label="Loading" className="h-10 w-10 animate-pulse rounded-full bg-gradient-primary shadow-glow-blue" />
      </div>
    );
  }
  if (id === "new" && chooserShown) {
    return (
      <NewDocumentChooser
        category={category}
        onCategory={setCategory}
        onChoose={(template) => void createFromTemplate(template)}
        onBlank={() => void createFromTemplate(null)}
        onBack={() => setChooserShown(false)}
      />
    );
  }
  if (!note) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-3 p-8 text-center">
        <h1 className="text-2xl font-semibold">Select a document</h1>
        <p className="text-muted-foreground">Choose a document from the sidebar or create a new one</p>
        <button
          type="button"
          onClick={() => navigate("/documents/new")}
          className="rounded-md bg-gradient-primary px-4 py-2 text-sm text-white shadow-glow-blue"
        >
          Create new document
        </button>
      </div>
    );
  }

  const properties = note.properties ?? NO_PROPERTIES;
  const changeTitle = (title: string) => {
    setPendingTitle(title);
    titleSaves.schedule("title", { id: note.id, title });
  };

  const setGoal = (goal: number) => {
    const next = goal > 0 ? withProperty(properties, "goal", goal) : withoutProperty(properties, "goal");
    actions.setProperties(note.id, next).catch((failure: unknown) => console.error("Failed to set the word goal:", failure));
  };

  const duplicate = async () => {
    const copy = await actions.duplicateDocument(note.id);
    if (!copy) return;
    await actions.loadDocuments();
    navigate(notePath(copy.id));
  };

  const trash = async () => {
    if (!window.confirm("Move this document to the trash? You can restore it later.")) return;
    await actions.trashDocument(note.id);
    navigate("/documents");
  };

  const open = (target: string) => navigate(notePath(target));

  return (
    <div className="flex min-h-full flex-col">
      <header className="sticky top-0 z-20 flex items-center gap-1 border-b border-white/10 bg-background/90 px-4 py-2 backdrop-blur">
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
          className="ml-1 max-w-[12rem] rounded-md border border-white/10 bg-black/30 px-2 py-1 text-sm"
        >
          <option value="">No folder</option>
          {folders.map((folder) => (
            <option key={folder.id} value={folder.id}>
              {folder.name}
            </option>
          ))}
        </select>
        <div className="ml-auto flex items-center gap-1">
          {savedHere ? <span className="mr-2 text-xs text-muted-foreground">{`Saved ${savedTimeText(savedHere)}`}</span> : null}
          <IconButton look="toolbar" label="Outline and word count" pressed={outlineOn} onClick={() => setOutlineOn(!outlineOn)}>
            <ListTree className="h-4 w-4" aria-hidden />
          </IconButton>
          <IconButton look="toolbar" label="Footnotes" pressed={footnotesOpen} onClick={() => setFootnotesOpen(!footnotesOpen)}>
            <StickyNote className="h-4 w-4" aria-hidden />
          </IconButton>
          <IconButton look="toolbar" label="Version history" onClick={() => setHistoryOpen(true)}>
            <History className="h-4 w-4" aria-hidden />
          </IconButton>
          <IconButton look="toolbar" label="Merge this note into another" pressed={mergeOpen} onClick={() => setMergeOpen(!mergeOpen)}>
            <GitMerge className="h-4 w-4" aria-hidden />
          </IconButton>
          <IconButton look="toolbar" label="Duplicate this document" onClick={() => void duplicate()}>
            <Copy className="h-4 w-4" aria-hidden />
          </IconButton>
          <IconButton look="toolbar" label="Export to Markdown" disabled={exporting} onClick={() => void exportNote()}>
            <Download className="h-4 w-4" aria-hidden />
          </IconButton>
          <IconButton look="toolbar" label="Move this document to the trash" onClick={() => void trash()}>
            <Trash2 className="h-4 w-4" aria-hidden />
          </IconButton>
        </div>
      </header>

      {mergeOpen ? <MergePicker noteId={note.id} search={mergeSearch} onSearch={setMergeSearch} onClose={() => setMergeOpen(false)} /> : null}

      <div className="mx-auto flex w-full max-w-6xl flex-1 gap-8 px-6 py-6">
        <div className="flex min-w-0 flex-1 flex-col gap-4">
          <div className="flex flex-col gap-1">
            <TitleField value={pendingTitle ?? note.title} onChange={changeTitle} onBlur={() => titleSaves.flush("title")} />
            <p className="text-sm text-muted-foreground">
              {noteDateText(note.updated_at)}
              {note.tags.length > 0 ? ` · ${note.tags.join(", ")}` : ""}
            </p>
          </div>
          <AliasesPanel documentId={note.id} aliases={note.aliases ?? NO_ALIASES} />
          <PropertiesPanel properties={properties} onChange={(next) => actions.setProperties(note.id, next)} />
          <BlockEditor documentId={note.id} blocks={currentBlocks} onChange={onBlocks} onSplit={(blockId) => void onSplit(blockId)} />

          <NoteLinksSection links={links} onOpen={open} />
          <NoteAssistantPanel
            documentId={note.id}
            tags={note.tags}
            onApply={(tag) => void actions.updateDocument(note.id, { tags: [...note.tags, tag] }).catch(() => {})}
          />
        </div>
        {outlineOn ? <OutlinePanel blocks={currentBlocks} goal={goalOf(properties)} onGoal={setGoal} /> : null}
      </div>

      <VersionHistoryPanel documentId={note.id} open={historyOpen} onClose={() => setHistoryOpen(false)} />
      <FootnotesPanel documentId={note.id} open={footnotesOpen} onClose={() => setFootnotesOpen(false)} />
    </div>
  );
}
