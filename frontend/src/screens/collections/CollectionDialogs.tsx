// The collections screen's dialogs: a new collection, a new item and the saved views.
import { Grid3x3, LayoutGrid, List, Play, Trash2 } from "lucide-react";
import { IconButton } from "../../ui/IconButton";
import type { Collection } from "../../backend/records";
import { DialogFrame } from "../../ui/DialogFrame";
import type { ViewType } from "./collectionView";
import { propertyKind } from "./propertyKinds";
import type { SavedCollectionView } from "./savedViews";
import { Button } from "../../ui/Button";
import { fieldClass } from "../../ui/fieldClass";

export const VIEW_TYPES: readonly { type: ViewType; label: string; icon: typeof LayoutGrid }[] = [
  { type: "gallery", label: "Gallery View", icon: LayoutGrid },
  { type: "grid", label: "Card View", icon: Grid3x3 },
  { type: "list", label: "Table View", icon: List },
];

export function CreateCollectionDialog(props: {
  name: string;
  onName(name: string): void;
  onCreate(): void;
  onCancel(): void;
}) {
  return (
    <DialogFrame title="Create Collection" onClose={props.onCancel}>
      <label className="flex flex-col gap-1 text-sm">
        Collection Name
        <input
          autoFocus
          value={props.name}
          onChange={(event) => props.onName(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter") props.onCreate();
          }}
          placeholder="e.g., Reading List, Movie Tracker..."
          className={fieldClass}
        />
      </label>
      <div className="flex justify-end gap-2">
        <Button look="plain" onClick={props.onCancel}>
          Cancel
        </Button>
        <Button look="primary" onClick={props.onCreate}>
          Create
        </Button>
      </div>
    </DialogFrame>
  );
}

export function AddItemDialog(props: {
  collection: Collection;
  inputs: Record<string, string>;
  onInput(name: string, value: string): void;
  onAdd(): void;
  onCancel(): void;
}) {
  return (
    <DialogFrame title="Add Item" onClose={props.onCancel}>
      {props.collection.properties.map((property) => (
        <label key={property.id} className="flex flex-col gap-1 text-sm">
          {property.name}
          <input
            type={propertyKind(property.type).input}
            value={props.inputs[property.name] ?? ""}
            onChange={(event) => props.onInput(property.name, event.target.value)}
            placeholder={`Enter ${property.name.toLowerCase()}...`}
            className={fieldClass}
          />
        </label>
      ))}
      <div className="flex justify-end gap-2">
        <Button look="plain" onClick={props.onCancel}>
          Cancel
        </Button>
        <Button look="primary" onClick={props.onAdd}>
          Add Item
        </Button>
      </div>
    </DialogFrame>
  );
}

export function SavedViewsDialog(props: {
  views: SavedCollectionView[];
  onApply(view: SavedCollectionView): void;
  onDelete(view: SavedCollectionView): void;
  onClose(): void;
}) {
  return (
    <DialogFrame title="Saved Views" onClose={props.onClose}>
      {props.views.length === 0 ? <p className="text-sm text-muted-foreground">No saved views yet</p> : null}
      <ul className="flex flex-col gap-1">
        {props.views.map((view) => {
          const Icon = VIEW_TYPES.find((entry) => entry.type === view.type)?.icon ?? LayoutGrid;
          return (
            <li key={view.id} className="flex items-center gap-2 rounded-md px-2 py-1.5 hover:bg-white/5">
              <Icon className="h-4 w-4 text-electric-blue" aria-hidden />
              <span className="flex-1 truncate text-sm">{view.name}</span>
              <IconButton
                label={`Apply ${view.name}`}
                look="accent"
                className="p-1"
                onClick={() => props.onApply(view)}
              >
                <Play className="h-4 w-4" aria-hidden />
              </IconButton>
              <IconButton label={`Delete ${view.name}`} look="danger" onClick={() => props.onDelete(view)}>
                <Trash2 className="h-4 w-4" aria-hidden />
              </IconButton>
            </li>
          );
        })}
      </ul>
      <div className="flex justify-end">
        <Button look="plain" onClick={props.onClose}>
          Close
        </Button>
      </div>
    </DialogFrame>
  );
}
