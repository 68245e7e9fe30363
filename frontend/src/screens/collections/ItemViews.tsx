// The three ways the collections screen shows items: a gallery of portrait
// cards, a grid of cards and a table. The table draws only the rows on screen.
import { ArrowDown, ArrowUp, ImageIcon, Plus, Trash2 } from "lucide-react";
import { IconButton } from "../../ui/IconButton";
import { cn } from "../../text/cn";
import type { Collection, CollectionItem } from "../../backend/records";
import { useRowWindow } from "../../ui/rowWindow";
import { coverImageOf, formatItemValue, itemValues, type ItemSort } from "./collectionView";
import { propertyKind } from "./propertyKinds";

interface ViewProps {
  collection: Collection;
  items: CollectionItem[];
  onAdd(): void;
  onDelete(item: CollectionItem): void;
}

const itemName = (collection: Collection, item: CollectionItem) =>
  formatItemValue(item, collection.properties[0]?.name ?? "");

/** The last tile of the gallery and the cards: a new item, in the shape of the view's tiles. */
const ADD_TILE_LOOKS = {
  gallery: { shape: "aspect-[3/4] flex-col", icon: "h-6 w-6", label: "Add Item" },
  card: { shape: "min-h-[8rem]", icon: "h-5 w-5", label: "Add item" },
};

function AddItemTile({ look, onAdd }: { look: keyof typeof ADD_TILE_LOOKS; onAdd(): void }) {
  const { shape, icon, label } = ADD_TILE_LOOKS[look];
  return (
    <button
      type="button"
      onClick={onAdd}
      className={cn(
        "flex items-center justify-center gap-2 rounded-lg border border-dashed border-white/20 text-muted-foreground transition hover:border-electric-blue/60 hover:text-electric-blue",
        shape,
      )}
    >
      <Plus className={icon} aria-hidden />
      {label}
    </button>
  );
}

export function GalleryView({ collection, items, onAdd, onDelete }: ViewProps) {
  const shownProperties = collection.properties.slice(0, 2);
  return (
    <div className="grid grid-cols-2 gap-4 p-4 sm:grid-cols-3 lg:grid-cols-4 xl:grid-cols-5" data-view="gallery">
      {items.map((item) => {
        const cover = coverImageOf(item);
        return (
          <div
            key={item.id}
            data-item={item.id}
            className="group glass-card relative aspect-[3/4] overflow-hidden rounded-lg border border-white/10"
          >
            {cover ? (
              <img src={cover} alt="" className="h-full w-full object-cover" />
            ) : (
              <div className="flex h-full items-center justify-center text-muted-foreground">
                <ImageIcon className="h-10 w-10" aria-hidden />
              </div>
            )}
            <div className="absolute inset-x-0 bottom-0 bg-gradient-to-t from-black/90 to-black/20 p-3 text-sm">
              {shownProperties.map((property) => (
                <p key={property.id} className="truncate">
                  <span className="text-muted-foreground">{property.name}:</span> {formatItemValue(item, property.name)}
                </p>
              ))}
            </div>
            <IconButton
              label={`Delete ${itemName(collection, item)}`}
              look="corner"
              className="group-hover:opacity-100"
              onClick={() => onDelete(item)}
            >
              <Trash2 className="h-4 w-4" aria-hidden />
            </IconButton>
          </div>
        );
      })}
      <AddItemTile look="gallery" onAdd={onAdd} />
    </div>
  );
}

export function CardView({ collection, items, onAdd, onDelete }: ViewProps) {
  const shownProperties = collection.properties.slice(0, 4);
  return (
    <div className="grid grid-cols-1 gap-4 p-4 md:grid-cols-2 xl:grid-cols-3" data-view="grid">
      {items.map((item) => (
        <div
          key={item.id}
          data-item={item.id}
          className="group glass-card relative flex flex-col gap-2 rounded-lg border border-white/10 p-4"
        >
          {shownProperties.map((property) => {
            const Icon = propertyKind(property.type).icon;
            return (
              <div key={property.id} className="flex items-center gap-2 text-sm">
                <Icon className="h-4 w-4 shrink-0 text-electric-blue" aria-hidden />
                <span className="w-16 shrink-0 text-muted-foreground">{property.name}</span>
                <span className="truncate">{formatItemValue(item, property.name)}</span>
              </div>
            );
          })}
          <IconButton
            label={`Delete ${itemName(collection, item)}`}
            look="corner"
            className="group-hover:opacity-100"
            onClick={() => onDelete(item)}
          >
            <Trash2 className="h-4 w-4" aria-hidden />
          </IconButton>
        </div>
      ))}
      <AddItemTile look="card" onAdd={onAdd} />
    </div>
  );
}

const ROW_HEIGHT = 44;
const HEADING_HEIGHT = 41;

function Cell({ item, type, name }: { item: CollectionItem; type: string; name: string }) {
  const value = itemValues(item)[name];
  if (type === "image" && typeof value === "string" && value.startsWith("http")) {
    return <img src={value} alt="" className="h-8 w-8 rounded object-cover" />;
  }
  return <span className="block truncate">{formatItemValue(item, name)}</span>;
}

export function TableView({
  collection,
  items,
  onAdd,
  onDelete,
  sort,
  onSort,
}: ViewProps & { sort: ItemSort | null; onSort(key: string): void }) {
  const [scroller, window] = useRowWindow<HTMLDivElement>(ROW_HEIGHT, items.length, { offset: HEADING_HEIGHT });
  const columns = collection.properties.length + 1;
  return (
    <div ref={scroller} className="h-full overflow-auto p-4" data-view="list">
      <table className="w-full table-fixed border-collapse text-sm">
        <thead className="sticky top-0 z-10 bg-card">
          <tr style={{ height: HEADING_HEIGHT }} className="border-b border-white/10">
            {collection.properties.map((property) => {
              const Icon = propertyKind(property.type).icon;
              const sorted = sort?.key === property.name ? sort.direction : null;
              return (
                <th
                  key={property.id}
                  className="px-3 text-left font-medium"
                  aria-sort={sorted === "asc" ? "ascending" : sorted === "desc" ? "descending" : undefined}
                >
                  <button
                    type="button"
                    onClick={() => onSort(property.name)}
                    className="flex items-center gap-1.5 text-muted-foreground hover:text-foreground"
                  >
                    <Icon className="h-3.5 w-3.5" aria-hidden />
                    {property.name}
                    {sorted === "asc" ? (
                      <ArrowUp className="h-3.5 w-3.5 text-electric-blue" aria-label="ascending" />
                    ) : null}
                    {sorted === "desc" ? (
                      <ArrowDown className="h-3.5 w-3.5 text-electric-blue" aria-label="descending" />
                    ) : null}
                  </button>
                </th>
              );
            })}
            <th className="w-10" aria-label="Delete" />
          </tr>
        </thead>
        <tbody>
          {items.length === 0 ? (
            <tr>
              <td colSpan={columns} className="py-10 text-center text-muted-foreground">
                <p>No items found</p>
                <button type="button" onClick={onAdd} className="mt-2 text-electric-blue hover:underline">
                  Add first item
                </button>
              </td>
            </tr>
          ) : null}
          {window.above > 0 ? <tr style={{ height: window.above }} aria-hidden /> : null}
          {items.slice(window.start, window.end).map((item) => (
            <tr
              key={item.id}
              data-item={item.id}
              style={{ height: ROW_HEIGHT }}
              className="group border-b border-white/5 hover:bg-white/5"
            >
              {collection.properties.map((property) => (
                <td key={property.id} className="px-3">
                  <Cell item={item} type={property.type} name={property.name} />
                </td>
              ))}
              <td className="px-1">
                <IconButton
                  label={`Delete ${itemName(collection, item)}`}
                  look="danger"
                  className="opacity-0 group-hover:opacity-100 focus:opacity-100"
                  onClick={() => onDelete(item)}
                >
                  <Trash2 className="h-4 w-4" aria-hidden />
                </IconButton>
              </td>
            </tr>
          ))}
          {window.below > 0 ? <tr style={{ height: window.below }} aria-hidden /> : null}
        </tbody>
      </table>
    </div>
  );
}
