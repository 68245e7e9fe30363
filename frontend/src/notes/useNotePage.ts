// The state of the note page: the note the route names, as the document
// store holds it, with the title being typed (saved after the quiet time),
// the side panels shown, the export, the split, the creation from a template,
// and the keys of the page (Ctrl+B, I and U format the selection, Ctrl+S
// exports).
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { flushSync } from "react-dom";
import { useNavigate } from "react-router-dom";
import { useDocumentStore } from "../stores/documentStore";
import { errorText } from "../backend/errorText";
import { offerDownload } from "../webView/offerDownload";
import type { Block } from "../backend/records";
import { useNoteLinks } from "./panels/NoteLinks";
import type { NoteTemplate } from "./noteTemplates";
import { PendingSaves } from "./pendingSaves";
import { wrapSelection } from "./inline/wrapSelection";
import { notePath } from "../text/notePath";
import { NEW_NOTE_TITLE } from "../text/noteTitle";

/** The file name of a note's Markdown download. */
export const markdownFileName = (title: string) => `${title === "" ? "untitled" : title}.md`;

export type NotePageState = ReturnType<typeof useNotePage>;

export function useNotePage(id: string) {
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
      new PendingSaves<{ id: string; title: string }>((_key, { id: target, title }) =>
        actions.updateDocument(target, { title }).catch(() => {}),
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
      // The chooser shows no note: what the store holds as open when it is
      // left is the note just made from it, which the next route opens. It
      // stays, so its title is drawn once, not taken away while it is read
      // again (keys typed into a title drawn a second time were lost).
      if (id !== "new") actions.setCurrentDocument(null);
    };
  }, [id, actions, titleSaves]);
  // Read once the note and its blocks are in, and again when another opens.
  const links = useNoteLinks(noteId);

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

  // Opens another note in place of this one (a copy, a split's new part, a
  // merge's target). The router shows the new address in a later render of its
  // own, and until then the note being left would stay on screen with its
  // header: a click or Ctrl+S in between would act on it while the address
  // names the other note. So the note shown is closed first, drawn at once as
  // loading, and only then does the address change.
  const openInstead = useCallback(
    (target: string) => {
      flushSync(() => actions.closeForNextDocument());
      navigate(notePath(target));
    },
    [actions, navigate],
  );

  const onBlocks = useCallback((blocks: Block[]) => {
    if (useDocumentStore.getState().currentDocument) useDocumentStore.setState({ currentBlocks: blocks });
  }, []);

  const onSplit = useCallback(
    async (blockId: string) => {
      if (!noteId) return;
      if (
        !window.confirm("Move this block and everything after it into a new note? A link to the new note is left here.")
      )
        return;
      try {
        const result = await actions.splitDocument(noteId, blockId, true);
        openInstead(result.created.id);
      } catch (failure) {
        window.alert(errorText(failure));
      }
    },
    [actions, noteId, openInstead],
  );

  const createFromTemplate = async (template: NoteTemplate | null) => {
    const created = template
      ? await actions.createDocument(template.name === "" ? NEW_NOTE_TITLE : template.name, null, template.id)
      : await actions.createDocument(NEW_NOTE_TITLE, null, "");
    if (created) {
      setChooserShown(false);
      navigate(notePath(created.id));
    } else if (template) {
      window.alert(`Failed to create document: ${useDocumentStore.getState().error ?? ""}`);
    }
  };

  return {
    navigate,
    note,
    currentBlocks,
    folders,
    isLoading,
    actions,
    pendingTitle,
    setPendingTitle,
    outlineOn,
    setOutlineOn,
    footnotesOpen,
    setFootnotesOpen,
    historyOpen,
    setHistoryOpen,
    mergeOpen,
    setMergeOpen,
    mergeSearch,
    setMergeSearch,
    exporting,
    chooserShown,
    setChooserShown,
    category,
    setCategory,
    savedHere,
    titleSaves,
    links,
    exportNote,
    openInstead,
    onBlocks,
    onSplit,
    createFromTemplate,
  };
}
