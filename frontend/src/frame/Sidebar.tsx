import { useEffect, useMemo, useRef, useState, type KeyboardEvent, type MouseEvent } from "react";
import { useLocation, useNavigate } from "react-router-dom";
import {
  ChevronDown,
  ChevronRight,
  Clock,
  FileText,
  Folder as FolderIcon,
  FolderOpen,
  LogOut,
  Plus,
  Star,
  Trash2,
  UserCog,
} from "lucide-react";
import { LOGO_ADDRESS } from "../theme/artwork";
import { accentClasses } from "../ui/accents";
import { cn } from "../text/cn";
import { useDocumentStore } from "../stores/documentStore";
import { isAdmin, profileDisplayName, profileInitials, visibleFeatures } from "../stores/features";
import type { Document } from "../backend/records";
import { useSessionStore } from "../stores/sessionStore";
import { favoriteNotes, isActivePath, notesByFolder, recentNotes } from "./sidebarLists";
import { noteTitle } from "../text/noteTitle";
import { notePath } from "../text/notePath";
import { IconButton } from "../ui/IconButton";
import { ModalDialog } from "../ui/ModalDialog";

const noNotes: readonly Document[] = [];

interface SidebarProps {
  open: boolean;
  onClose: () => void;
  /** Narrow windows lay the sidebar over the main area above a backdrop. */
  overlay: boolean;
}

export function Sidebar({ open, onClose, overlay }: SidebarProps) {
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
  const lists = useMemo(
    () => ({ favorites: favoriteNotes(documents), recent: recentNotes(documents), byFolder: notesByFolder(documents) }),
    [documents],
  );

  useEffect(() => {
    if (loaded.current) return;
    loaded.current = true;
    void loadDocuments();
    void loadFolders();
  }, [loadDocuments, loadFolders]);

  if (!open) return null;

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
    if (window.confirm("Move this document to the trash? You can restore it from the Trash page.")) void trashDocument(id);
  };

  const { favorites } = lists;
  const noteRow = (doc: Document, icon: "star" | "clock") => (
    <button
      key={doc.id}
      type="button"
      onClick={() => openNote(doc)}
      className={cn(
        "flex w-full items-center gap-2 truncate rounded-md px-3 py-1.5 text-left text-sm text-muted-foreground transition hover:bg-electric-blue/10 hover:text-foreground",
        pathname === notePath(doc.id) && "bg-electric-blue/15 text-foreground",
      )}
    >
      {icon === "star" ? (
        <Star className="h-3.5 w-3.5 shrink-0 fill-sun text-sun" aria-hidden />
      ) : (
        <Clock className="h-3.5 w-3.5 shrink-0" aria-hidden />
      )}
      <span className="truncate">{noteTitle(doc)}</span>
    </button>
  );

  const panel = (
      <aside
        aria-label="Sidebar"
        className={cn("glass-panel flex h-full w-72 shrink-0 flex-col border-r border-border", overlay && "shadow-2xl")}
      >
        <div className="flex items-center gap-3 border-b border-border px-4 py-4">
          <img src={LOGO_ADDRESS} alt="Ostravellium Logo" className="h-10 w-10 rounded-lg" />
          <div className="min-w-0 flex-1">
            <div className="font-semibold leading-tight">Ostravellium</div>
            <div className="text-xs text-muted-foreground/70">Pro Edition</div>
          </div>
          <IconButton
            label="New Document"
            onClick={() => navigate("/documents/new")}
            look="primary" className="rounded-md p-2 transition hover:scale-105"
          >
            <Plus className="h-4 w-4" aria-hidden />
          </IconButton>
        </div>

        <div className="flex-1 overflow-y-auto px-3 py-3">
          <nav aria-label="Features" className="flex flex-col gap-0.5">
            {visibleFeatures(profile).map((feature) => {
              const active = isActivePath(pathname, feature.path);
              const accent = accentClasses[feature.accent];
              const Icon = feature.icon;
              return (
                <button
                  key={feature.id}
                  type="button"
                  onClick={() => navigate(feature.path)}
                  aria-current={active ? "page" : undefined}
                  className={cn(
                    "flex w-full items-center gap-3 rounded-md px-3 py-2 text-left text-sm text-muted-foreground transition",
                    accent.hover,
                    active && cn(accent.active, "glow-border font-medium"),
                  )}
                >
                  <Icon className="h-4 w-4 shrink-0" aria-hidden />
                  <span className="flex-1 truncate">{feature.label}</span>
                  {feature.id === "documents" ? (
                    <span className="rounded-full bg-white/5 px-2 text-xs text-muted-foreground">{documents.length}</span>
                  ) : null}
                  {feature.id === "search" ? (
                    <span className="rounded border border-border px-1.5 font-mono text-[10px] text-muted-foreground/70">Ctrl+K</span>
                  ) : null}
                </button>
              );
            })}
            {isAdmin(profile) ? (
              <button
                type="button"
                onClick={() => navigate("/profiles")}
                aria-current={isActivePath(pathname, "/profiles") ? "page" : undefined}
                className={cn(
                  "flex w-full items-center gap-3 rounded-md px-3 py-2 text-left text-sm text-muted-foreground transition",
                  accentClasses["electric-violet"].hover,
                  isActivePath(pathname, "/profiles") && cn(accentClasses["electric-violet"].active, "glow-border font-medium"),
                )}
              >
                <UserCog className="h-4 w-4 shrink-0" aria-hidden />
                <span className="flex-1">Profiles</span>
              </button>
            ) : null}
          </nav>

          {favorites.length > 0 ? (
            <section className="mt-5">
              <h2 className="px-3 pb-1 text-xs font-semibold uppercase tracking-wider text-muted-foreground/60">⭐ Favorites</h2>
              {favorites.map((doc) => noteRow(doc, "star"))}
            </section>
          ) : null}

          <section className="mt-5">
            <div className="flex items-center justify-between px-3 pb-1">
              <h2 className="text-xs font-semibold uppercase tracking-wider text-muted-foreground/60">📁 Folders</h2>
              <IconButton label="New folder" title={null} onClick={() => setAddingFolder(true)} look="accent" className="rounded p-0.5">
                <Plus className="h-3.5 w-3.5" aria-hidden />
              </IconButton>
            </div>
            {folderRefusal ? (
              <p role="alert" className="mx-2 mb-1 rounded-md border border-destructive/40 bg-destructive/10 px-2 py-1 text-xs text-red-200">
                {folderRefusal}
              </p>
            ) : null}
            {addingFolder ? (
              <div className="flex items-center gap-1 px-2 pb-1">
                <input
                  autoFocus
                  value={folderName}
                  placeholder="Folder name..."
                  onChange={(event) => setFolderName(event.target.value)}
                  onKeyDown={(event) => {
                    if (event.key === "Enter") void addFolder();
                    if (event.key === "Escape") setAddingFolder(false);
                  }}
                  className="min-w-0 flex-1 rounded-md border border-border bg-card px-2 py-1 text-sm outline-none focus:border-electric-blue/60"
                />
                <IconButton label="Create folder" title={null} onClick={() => void addFolder()} look="accent" className="p-1 text-electric-blue">
                  <Plus className="h-4 w-4" aria-hidden />
                </IconButton>
              </div>
            ) : null}
            {folders.map((folder) => {
              const isOpen = expanded.has(folder.id);
              const inside = lists.byFolder.get(folder.id) ?? noNotes;
              return (
                <div key={folder.id}>
                  <div
                    role="button"
                    tabIndex={0}
                    onClick={() => toggleFolder(folder.id)}
                    onKeyDown={(event) => activateOnKey(event, () => toggleFolder(folder.id))}
                    className="group flex items-center gap-1.5 rounded-md px-2 py-1.5 text-sm text-muted-foreground transition hover:bg-white/5 hover:text-foreground"
                  >
                    {isOpen ? <ChevronDown className="h-3.5 w-3.5" aria-hidden /> : <ChevronRight className="h-3.5 w-3.5" aria-hidden />}
                    {isOpen ? (
                      <FolderOpen className="h-4 w-4 text-electric-blue" aria-hidden />
                    ) : (
                      <FolderIcon className="h-4 w-4 text-electric-blue" aria-hidden />
                    )}
                    <span className="flex-1 truncate">{folder.name}</span>
                    <span className="text-xs text-muted-foreground/60">{inside.length}</span>
                    <IconButton look="rowDelete" label="Delete folder" title={null} onClick={(event) => removeFolder(event, folder.id)}>
                      <Trash2 className="h-3.5 w-3.5" aria-hidden />
                    </IconButton>
                  </div>
                  {isOpen
                    ? inside.map((doc) => (
                        <div
                          key={doc.id}
                          role="button"
                          tabIndex={0}
                          onClick={() => openNote(doc)}
                          onKeyDown={(event) => activateOnKey(event, () => openNote(doc))}
                          className={cn(
                            "group flex items-center gap-2 rounded-md py-1.5 pl-5 pr-2 text-sm text-muted-foreground transition hover:bg-white/5 hover:text-foreground",
                            pathname === notePath(doc.id) && "bg-electric-blue/15 text-foreground",
                          )}
                          style={{ marginLeft: 20 }}
                        >
                          <FileText className="h-3.5 w-3.5 shrink-0" aria-hidden />
                          <span className="flex-1 truncate">{noteTitle(doc)}</span>
                          <IconButton look="rowDelete" label="Move to the trash" title={null} onClick={(event) => removeNote(event, doc.id)}>
                            <Trash2 className="h-3.5 w-3.5" aria-hidden />
                          </IconButton>
                        </div>
                      ))
                    : null}
                </div>
              );
            })}
          </section>

          <section className="mt-5">
            <h2 className="px-3 pb-1 text-xs font-semibold uppercase tracking-wider text-muted-foreground/60">🕐 Recent</h2>
            {lists.recent.map((doc) => noteRow(doc, "clock"))}
          </section>
        </div>

        <div className="flex items-center gap-3 border-t border-border px-4 py-3">
          <div className="flex h-9 w-9 shrink-0 items-center justify-center rounded-full bg-gradient-primary text-sm font-semibold text-white">
            {profileInitials(profile)}
          </div>
          <div className="min-w-0 flex-1">
            <div className="truncate text-sm font-medium">{profileDisplayName(profile)}</div>
            <div className="text-xs text-muted-foreground/70">{isAdmin(profile) ? "Admin" : "Member"}</div>
          </div>
          <IconButton label="Lock the vault" title="Lock the vault (sign out)" onClick={() => void lock()} look="accent" className="p-2">
            <LogOut className="h-4 w-4" aria-hidden />
          </IconButton>
        </div>
      </aside>
  );
  // Laid over a narrow window, the sidebar is a dialog: it holds the keyboard until it closes.
  return overlay ? (
    <ModalDialog label="Sidebar" onClose={onClose} closeOnBackdrop layerClassName="fixed inset-0 z-30 bg-black/60 backdrop-blur-sm" className="h-full w-72">
      {panel}
    </ModalDialog>
  ) : (
    panel
  );
}

function activateOnKey(event: KeyboardEvent, action: () => void) {
  if (event.key === "Enter" || event.key === " ") {
    event.preventDefault();
    action();
  }
}
