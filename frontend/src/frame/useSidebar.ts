// The sidebar's state: the notes and folders it lists, which folders are open,
// the new-folder field and why the last folder deletion was refused, with the
// steps that open, add and remove them. The state outlives a closed sidebar.
import { useEffect, useMemo, useRef, useState, type MouseEvent } from "react";
import { useLocation, useNavigate } from "react-router-dom";
import type { Document } from "../backend/records";
import { useDocumentStore } from "../stores/documentStore";
import { noteListViews } from "../stores/noteListViews";
import { useSessionStore } from "../stores/sessionStore";
import { notePath } from "../text/notePath";

export function useSidebar(onClose: () => void) {
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const profile = useSessionStore((s) => s.profile);
  const lock = useSessionStore((s) => s.lock);
  const documents = useDocumentStore((s) => s.documents);
  const folders = useDocumentStore((s) => s.folders);
  const loadDocuments = useDocumentStore((s) => s.loadDocuments);
  const loadFolders = useDocumentStore((s) => s.loadFolders);
  const createFolder = useDocumentStore((s) => s.createFolder);
  const deleteFolder = useDocumentStore((s) => s.deleteFolder);
  const trashDocument = useDocumentStore((s) => s.trashDocument);

  const [expanded, setExpanded] = useState<Set<string>>(() => new Set());
  const [addingFolder, setAddingFolder] = useState(false);
  const [folderName, setFolderName] = useState("");
  // Why the last folder deletion was refused, until the next folder change.
  const [folderRefusal, setFolderRefusal] = useState<string | null>(null);
  const loaded = useRef(false);
  // Worked out once per list, not at every render of the sidebar: the list may hold a hundred thousand notes.
  const lists = useMemo(() => noteListViews(documents), [documents]);

  useEffect(() => {
    if (loaded.current) return;
    loaded.current = true;
    void loadDocuments();
    void loadFolders();
  }, [loadDocuments, loadFolders]);

  const openNote = (doc: Document) => {
    navigate(notePath(doc.id));
    onClose();
  };

  const toggleFolder = (id: string) =>
    setExpanded((current) => {
      const next = new Set(current);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });

  const addFolder = async () => {
    const name = folderName.trim();
    if (name === "") return;
    setFolderRefusal(null);
    await createFolder(name);
    setFolderName("");
    setAddingFolder(false);
  };

  const removeFolder = (event: MouseEvent, id: string) => {
    event.stopPropagation();
    if (!window.confirm("Delete this folder and all its contents?")) return;
    setFolderRefusal(null);
    void deleteFolder(id).then(setFolderRefusal);
  };

  const removeNote = (event: MouseEvent, id: string) => {
    event.stopPropagation();
    if (window.confirm("Move this document to the trash? You can restore it from the Trash page."))
      void trashDocument(id);
  };

  return {
    navigate,
    pathname,
    profile,
    lock,
    documents,
    folders,
    lists,
    expanded,
    addingFolder,
    setAddingFolder,
    folderName,
    setFolderName,
    folderRefusal,
    openNote,
    toggleFolder,
    addFolder,
    removeFolder,
    removeNote,
  };
}
