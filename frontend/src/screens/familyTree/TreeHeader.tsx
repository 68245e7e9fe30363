// The family-tree screen's header: the tree menu with rename, new and delete,
// adding a person, undo and redo, import and the three exports, and the tab
// row with the chart's layout and generations.
import { Download, Pencil, Plus, Redo2, Trash2, Undo2, Upload, Users } from "lucide-react";
import { useState } from "react";
import { exportGedcom } from "../../familyTree/gedcomExport";
import { exportJsonBackup } from "../../familyTree/jsonBackup";
import type { FamilyTree } from "../../familyTree/records";
import { downloadText, safeFileName } from "../../familyTree/treeFiles";
import { useFamilyTreeStore } from "../../familyTree/treeStore";
import { cn } from "../../text/cn";
import { IconButton } from "../../ui/IconButton";
import { ChartOptions } from "./ChartOptions";
import type { LayoutId } from "./chartLayouts";
import { BUTTON, INPUT } from "./fields";
import { Button } from "../../ui/Button";
import { NewTreeForm } from "./NewTreeForm";
import { notifySaved, type Notify } from "./notice";
import { TabStrip } from "./TabStrip";

export type ScreenTab = "chart" | "people" | "families" | "timeline" | "sources" | "places" | "stats";

export const SCREEN_TABS: ReadonlyArray<{ id: ScreenTab; label: string }> = [
  { id: "chart", label: "Chart" },
  { id: "people", label: "People" },
  { id: "families", label: "Families" },
  { id: "timeline", label: "Timeline" },
  { id: "sources", label: "Sources" },
  { id: "places", label: "Places" },
  { id: "stats", label: "Statistics" },
];

/** The name that joins the screen's view tabs to their panel. */
export const VIEW_STRIP = "family-tree-views";

export const GEDCOM_WRITTEN =
  "GEDCOM written. It opens in Gramps, Ancestry, MyHeritage and any other program that reads .ged files.";
export const BACKUP_WRITTEN = "JSON backup written: people, families, photos, sources and notes.";

export function deleteTreeQuestion(tree: FamilyTree): string {
  const count = tree.people.length;
  return `Delete \u201c${tree.name}\u201d? Its ${count} ${count === 1 ? "person is" : "people are"} removed from this device.`;
}

export interface TreeHeaderProps {
  trees: FamilyTree[];
  tree: FamilyTree;
  tab: ScreenTab;
  /** The tab whose panel is on the page (the chosen one once it is drawn). */
  shownTab: ScreenTab;
  setTab(tab: ScreenTab): void;
  layout: LayoutId;
  setLayout(layout: LayoutId): void;
  generations: number;
  setGenerations(generations: number): void;
  canUndo: boolean;
  canRedo: boolean;
  wide: boolean;
  onAddPerson(): void;
  onImport(): void;
  /** An import runs: a second one waits for it. */
  importing: boolean;
  onExportSvg(): void;
  onDeleted(): void;
  notify: Notify;
}

export function TreeHeader(props: TreeHeaderProps) {
  const { trees, tree, tab, shownTab, setTab, layout, setLayout, generations, setGenerations, wide } = props;
  const store = useFamilyTreeStore.getState;
  const [renaming, setRenaming] = useState<string | null>(null);
  const [newTree, setNewTree] = useState<string | null>(null);

  const exportText = (text: string, extension: string, type: string, message: string) => {
    void notifySaved(downloadText(text, `${safeFileName(tree.name)}${extension}`, type), message, props.notify);
  };

  return (
    <header className="border-b border-white/10 px-4 pt-3">
      <div className="flex flex-wrap items-center gap-2">
        <div className="flex items-center gap-2">
          <Users className="h-6 w-6 text-electric-blue" aria-hidden />
          <h1 className="text-xl font-bold">Family Tree</h1>
        </div>
        <select
          aria-label="Family tree"
          value={tree.id}
          onChange={(event) => store().selectTree(event.target.value)}
          className={cn(INPUT, "w-auto max-w-[16rem]")}
        >
          {trees.map((t) => (
            <option key={t.id} value={t.id}>
              {t.name}
            </option>
          ))}
        </select>
        {renaming !== null ? (
          <form
            className="flex items-center gap-1"
            onSubmit={(event) => {
              event.preventDefault();
              store().renameTree(tree.id, renaming);
              setRenaming(null);
            }}
          >
            <input
              aria-label="Tree name"
              value={renaming}
              onChange={(event) => setRenaming(event.target.value)}
              className={cn(INPUT, "w-48")}
              autoFocus
            />
            <button type="submit" className={BUTTON}>
              Save
            </button>
            <button type="button" className={BUTTON} onClick={() => setRenaming(null)}>
              Cancel
            </button>
          </form>
        ) : (
          <div className="flex items-center">
            <IconButton label="Rename this tree" look="toolbar" onClick={() => setRenaming(tree.name)}>
              <Pencil className="h-4 w-4" aria-hidden />
            </IconButton>
            <IconButton
              label="New tree"
              look="toolbar"
              pressed={newTree !== null}
              onClick={() => setNewTree((now) => (now === null ? "" : null))}
            >
              <Plus className="h-4 w-4" aria-hidden />
            </IconButton>
            <IconButton
              label="Delete this tree"
              look="toolbar"
              onClick={() => {
                if (!window.confirm(deleteTreeQuestion(tree))) return;
                store().deleteTree(tree.id);
                props.onDeleted();
              }}
            >
              <Trash2 className="h-4 w-4" aria-hidden />
            </IconButton>
          </div>
        )}
        <div className="ml-auto flex flex-wrap items-center gap-1.5">
          <Button look="primary" className="inline-flex items-center gap-1.5 font-medium" onClick={props.onAddPerson}>
            <Plus className="h-4 w-4" aria-hidden />
            Add person
          </Button>
          <IconButton label="Undo" look="toolbar" disabled={!props.canUndo} onClick={() => store().undo()}>
            <Undo2 className="h-4 w-4" aria-hidden />
          </IconButton>
          <IconButton label="Redo" look="toolbar" disabled={!props.canRedo} onClick={() => store().redo()}>
            <Redo2 className="h-4 w-4" aria-hidden />
          </IconButton>
          <button type="button" className={BUTTON} onClick={props.onImport} disabled={props.importing}>
            <Upload className="h-4 w-4" aria-hidden />
            Import
          </button>
          <button
            type="button"
            className={BUTTON}
            title="Export a .ged file for any genealogy program"
            onClick={() => exportText(exportGedcom(tree), ".ged", "text/plain;charset=utf-8", GEDCOM_WRITTEN)}
          >
            <Download className="h-4 w-4" aria-hidden />
            GEDCOM
          </button>
          <button
            type="button"
            className={BUTTON}
            title="Export a full backup, photos included"
            onClick={() => exportText(exportJsonBackup(tree), ".json", "application/json", BACKUP_WRITTEN)}
          >
            <Download className="h-4 w-4" aria-hidden />
            JSON
          </button>
          <button type="button" className={BUTTON} title="Export the chart as an SVG image" onClick={props.onExportSvg}>
            <Download className="h-4 w-4" aria-hidden />
            SVG
          </button>
        </div>
      </div>
      {newTree !== null && <NewTreeForm name={newTree} onName={setNewTree} onClose={() => setNewTree(null)} />}
      <div className="mt-2 flex flex-wrap items-end gap-2">
        <TabStrip
          strip={VIEW_STRIP}
          label="Family tree views"
          tabs={SCREEN_TABS}
          chosen={tab}
          shown={shownTab}
          onChoose={setTab}
          className="flex flex-wrap gap-1"
          tabClassName="px-3 py-2 text-sm"
        />
        {tab === "chart" && (
          <ChartOptions
            layout={layout}
            setLayout={setLayout}
            generations={generations}
            setGenerations={setGenerations}
            wide={wide}
          />
        )}
      </div>
    </header>
  );
}
