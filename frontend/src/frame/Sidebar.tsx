// The sidebar: the logo and New Document, the screens this profile may open,
// the favourite notes, the folders with their notes, the recent notes and the
// signed-in profile with its lock; its state is useSidebar's.
import { Clock, LogOut, Plus } from "lucide-react";
import type { Document } from "../backend/records";
import { isAdmin } from "../stores/features";
import { profileDisplayName, profileInitials } from "../stores/profileNames";
import { cn } from "../text/cn";
import { noteTitle } from "../text/noteTitle";
import { notePath } from "../text/notePath";
import { LOGO_ADDRESS } from "../theme/artwork";
import { IconButton } from "../ui/IconButton";
import { ModalDialog } from "../ui/ModalDialog";
import { SidebarFavorites } from "./SidebarFavorites";
import { SidebarFeatures } from "./SidebarFeatures";
import { SidebarFolder } from "./SidebarFolder";
import { useSidebar } from "./useSidebar";

const noNotes: readonly Document[] = [];

interface SidebarProps {
  open: boolean;
  onClose: () => void;
  /** Narrow windows lay the sidebar over the main area above a backdrop. */
  overlay: boolean;
}

export function Sidebar({ open, onClose, overlay }: SidebarProps) {
  const sidebar = useSidebar(onClose);
  const {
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
  } = sidebar;
  const { openNote, toggleFolder, addFolder, removeFolder, removeNote } = sidebar;

  if (!open) return null;

  const { favorites } = lists;
  const recentRow = (doc: Document) => (
    <button
      key={doc.id}
      type="button"
      onClick={() => openNote(doc)}
      className={cn(
        "flex w-full items-center gap-2 truncate rounded-md px-3 py-1.5 text-left text-sm text-muted-foreground transition hover:bg-electric-blue/10 hover:text-foreground",
        pathname === notePath(doc.id) && "bg-electric-blue/15 text-foreground",
      )}
    >
      <Clock className="h-3.5 w-3.5 shrink-0" aria-hidden />
      <span className="truncate">{noteTitle(doc)}</span>
    </button>
  );

  const panel = (
    // Its own stacking context ("isolate"): the browser keeps the sidebar's painting from the frame
    // before, so a key typed in the main area does not paint the sidebar again.
    <aside
      aria-label="Sidebar"
      className={cn(
        "glass-panel isolate flex h-full w-72 shrink-0 flex-col border-r border-border",
        overlay && "shadow-2xl",
      )}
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
          look="primary"
          className="rounded-md p-2 transition hover:scale-105"
        >
          <Plus className="h-4 w-4" aria-hidden />
        </IconButton>
      </div>

      <div className="flex-1 overflow-y-auto px-3 py-3">
        <SidebarFeatures profile={profile} pathname={pathname} documentCount={documents.length} navigate={navigate} />

        {favorites.length > 0 ? (
          <section className="mt-5">
            <h2 className="px-3 pb-1 text-xs font-semibold uppercase tracking-wider text-muted-foreground/60">
              ⭐ Favorites
            </h2>
            <SidebarFavorites favorites={favorites} pathname={pathname} onOpen={openNote} />
          </section>
        ) : null}

        <section className="mt-5">
          <div className="flex items-center justify-between px-3 pb-1">
            <h2 className="text-xs font-semibold uppercase tracking-wider text-muted-foreground/60">📁 Folders</h2>
            <IconButton
              label="New folder"
              title={null}
              onClick={() => setAddingFolder(true)}
              look="accent"
              className="rounded p-0.5"
            >
              <Plus className="h-3.5 w-3.5" aria-hidden />
            </IconButton>
          </div>
          {folderRefusal ? (
            <p
              role="alert"
              className="mx-2 mb-1 rounded-md border border-destructive/40 bg-destructive/10 px-2 py-1 text-xs text-red-200"
            >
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
              <IconButton
                label="Create folder"
                title={null}
                onClick={() => void addFolder()}
                look="accent"
                className="p-1 text-electric-blue"
              >
                <Plus className="h-4 w-4" aria-hidden />
              </IconButton>
            </div>
          ) : null}
          {folders.map((folder) => (
            <SidebarFolder
              key={folder.id}
              folder={folder}
              open={expanded.has(folder.id)}
              notes={lists.byFolder.get(folder.id) ?? noNotes}
              pathname={pathname}
              onToggle={() => toggleFolder(folder.id)}
              onRemove={(event) => removeFolder(event, folder.id)}
              onOpenNote={openNote}
              onRemoveNote={removeNote}
            />
          ))}
        </section>

        <section className="mt-5">
          <h2 className="px-3 pb-1 text-xs font-semibold uppercase tracking-wider text-muted-foreground/60">
            🕐 Recent
          </h2>
          {lists.recent.map(recentRow)}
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
        <IconButton
          label="Lock the vault"
          title="Lock the vault (sign out)"
          onClick={() => void lock()}
          look="accent"
          className="p-2"
        >
          <LogOut className="h-4 w-4" aria-hidden />
        </IconButton>
      </div>
    </aside>
  );
  // Laid over a narrow window, the sidebar is a dialog: it holds the keyboard until it closes.
  return overlay ? (
    <ModalDialog
      label="Sidebar"
      onClose={onClose}
      closeOnBackdrop
      layerClassName="fixed inset-0 z-30 bg-black/60"
      className="h-full w-72"
    >
      {panel}
    </ModalDialog>
  ) : (
    panel
  );
}
