// The collections screen: small tables of the person's own, shown as a
// gallery, as cards or as a table, narrowed by a search and filters, sorted
// by a column, with named views kept in local storage.
import { Bookmark, Database, Plus, Save } from "lucide-react";
import { IconButton } from "../../ui/IconButton";

import { AddItemDialog, CreateCollectionDialog, SavedViewsDialog, VIEW_TYPES } from "./CollectionDialogs";
import { CollectionList } from "./CollectionList";
import { CollectionPane } from "./CollectionPane";
import { useCollectionsScreen } from "./useCollectionsScreen";
import { counted } from "../../ui/counted";
import { Button } from "../../ui/Button";

export function CollectionsScreen() {
  const screen = useCollectionsScreen();
  const {
    collections,
    selected,
    shown,
    activeView,
    viewType,
    setViewType,
    setCreating,
    viewProps,
    savedViews,
    writeViews,
  } = screen;

  return (
    <div className="flex h-full flex-col overflow-hidden">
      <header className="flex flex-wrap items-center gap-3 border-b border-white/10 px-6 py-4">
        <div className="mr-auto">
          <h1 className="text-2xl font-semibold">Collections</h1>
          <p className="text-sm text-muted-foreground" data-counts>
            {counted(collections.length, "collection")} · {counted(shown.length, "item")}
          </p>
        </div>
        {activeView ? (
          <span className="rounded-full border border-electric-blue/40 bg-electric-blue/10 px-3 py-1 text-xs text-electric-blue">
            {activeView.name}
          </span>
        ) : null}
        <button
          type="button"
          onClick={() => screen.setViewsOpen(true)}
          className="flex items-center gap-1.5 rounded-md px-3 py-1.5 text-sm text-muted-foreground hover:bg-white/10 hover:text-foreground"
        >
          <Bookmark className="h-4 w-4" aria-hidden />
          Manage Views
        </button>
        <button
          type="button"
          onClick={screen.saveView}
          className="flex items-center gap-1.5 rounded-md px-3 py-1.5 text-sm text-muted-foreground hover:bg-white/10 hover:text-foreground"
        >
          <Save className="h-4 w-4" aria-hidden />
          Save Current View
        </button>
        <div role="group" aria-label="View type" className="flex rounded-md border border-white/10 p-0.5">
          {VIEW_TYPES.map(({ type, label, icon: Icon }) => (
            <IconButton
              key={type}
              label={label}
              look="toolbar"
              pressed={viewType === type}
              onClick={() => setViewType(type)}
            >
              <Icon className="h-4 w-4" aria-hidden />
            </IconButton>
          ))}
        </div>
        <Button look="primary" onClick={() => setCreating(true)} className="flex items-center gap-1.5">
          <Plus className="h-4 w-4" aria-hidden />
          New Collection
        </Button>
      </header>
      <div className="flex min-h-0 flex-1">
        <CollectionList screen={screen} />
        <div className="flex min-w-0 flex-1 flex-col overflow-hidden">
          {selected && viewProps ? (
            <CollectionPane screen={screen} selected={selected} viewProps={viewProps} />
          ) : (
            <div className="flex flex-1 flex-col items-center justify-center gap-2 text-center">
              <Database className="h-12 w-12 text-muted-foreground" aria-hidden />
              <h2 className="text-xl font-semibold">Select a collection</h2>
              <p className="text-sm text-muted-foreground">Choose a collection from the sidebar</p>
              <Button look="primary" onClick={() => setCreating(true)} className="mt-2">
                Create Collection
              </Button>
            </div>
          )}
        </div>
      </div>
      {screen.creating ? (
        <CreateCollectionDialog
          name={screen.newName}
          onName={screen.setNewName}
          onCreate={() => void screen.create()}
          onCancel={() => setCreating(false)}
        />
      ) : null}
      {screen.adding && selected ? (
        <AddItemDialog
          collection={selected}
          inputs={screen.inputs}
          onInput={screen.setInput}
          onAdd={() => void screen.addItem()}
          onCancel={() => screen.setAdding(false)}
        />
      ) : null}
      {screen.viewsOpen ? (
        <SavedViewsDialog
          views={savedViews}
          onApply={screen.applyView}
          onDelete={(view) => writeViews(savedViews.filter((entry) => entry.id !== view.id))}
          onClose={() => screen.setViewsOpen(false)}
        />
      ) : null}
    </div>
  );
}
