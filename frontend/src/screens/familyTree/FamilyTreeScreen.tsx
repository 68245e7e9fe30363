// The family-tree screen: several trees, their people and families, read as
// a chart, a table, a timeline, places and statistics. Every change is an
// edit operation passed through the store's apply; the screen keeps only
// what is on screen.
import { Users, X } from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { createPerson, setStartingPerson } from "../../familyTree/editOperations";
import type { PersonInput } from "../../familyTree/records";
import { personById } from "../../familyTree/relations";
import { foundPeople, type PeopleOrder } from "../../familyTree/search";
import { IMPORT_ACCEPT, importedMessage } from "../../familyTree/treeFiles";
import { useFamilyTreeStore, type ApplyStep } from "../../familyTree/treeStore";
import { cn } from "../../text/cn";
import { IconButton } from "../../ui/IconButton";
import { AddPersonDialog } from "./AddPersonDialog";
import { CHART_EXPORTED, exportChart, OPEN_CHART_FIRST } from "./chartExport";
import type { LayoutId } from "./chartLayouts";
import { FamiliesTab } from "./FamiliesTab";
import { BUTTON, PRIMARY } from "./fields";
import type { Notice, Notify } from "./notice";
import { PeopleList } from "./PeopleList";
import { PeopleTable } from "./PeopleTable";
import { PersonPanel } from "./PersonPanel";
import { PlacesTab } from "./PlacesTab";
import { SourcesTab } from "./SourcesTab";
import { StatisticsTab } from "./StatisticsTab";
import { TimelineTab } from "./TimelineTab";
import { TreeChart } from "./TreeChart";
import { TabPanel } from "./TabStrip";
import { TreeHeader, VIEW_STRIP, type ScreenTab } from "./TreeHeader";
import { useWideWindow } from "./useWideWindow";
import { WorkProgress } from "./WorkProgress";

const MESSAGE_SUCCESS = "border-emerald/30 bg-emerald/10 text-emerald";
const MESSAGE_WARNING = "border-sun/30 bg-sun/10 text-sun";

export function FamilyTreeScreen() {
  const store = useFamilyTreeStore();
  const [tab, setTab] = useState<ScreenTab>("chart");
  const [layout, setLayout] = useState<LayoutId>("hourglass");
  const [generations, setGenerations] = useState(4);
  const [search, setSearch] = useState("");
  const [order, setOrder] = useState<PeopleOrder>("name");
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [notice, setNoticeState] = useState<Notice | null>(null);
  const [adding, setAdding] = useState(false);
  const drawingRef = useRef<SVGSVGElement>(null);
  const importRef = useRef<HTMLInputElement>(null);
  const wide = useWideWindow(1024);

  const setNotice: Notify = useCallback((text, tone = "warning") => setNoticeState({ text, tone }), []);

  useEffect(() => {
    void useFamilyTreeStore.getState().load();
  }, []);

  const tree = store.trees.find((t) => t.id === store.activeId) ?? store.trees[0] ?? null;
  const startId = tree ? (tree.rootId !== null && personById(tree, tree.rootId) ? tree.rootId : (tree.people[0]?.id ?? null)) : null;

  // A selection that left the tree (an undo, a deletion, another tree) is cleared. The update
  // reads the newest selection, so one made in the same step as the change of tree stays.
  useEffect(() => {
    setSelectedId((now) => (now !== null && (!tree || !personById(tree, now)) ? null : now));
  }, [tree]);

  const apply: ApplyStep = useCallback(
    (operation) => {
      const outcome = useFamilyTreeStore.getState().apply(operation);
      if (!outcome.ok) setNotice(outcome.message);
      return outcome;
    },
    [setNotice],
  );

  const focus = useCallback(
    (personId: string) => {
      if (apply((t) => setStartingPerson(t, personId)).ok) setTab("chart");
    },
    [apply],
  );

  const people = useMemo(() => (tree ? foundPeople(tree, search, order) : []), [tree, search, order]);

  const addPerson = (input: PersonInput) => {
    const outcome = apply((t) => createPerson(t, input));
    if (!outcome.ok) return;
    setAdding(false);
    setSelectedId(outcome.value.person.id);
    setTab("chart");
    setLayout("hourglass");
  };

  const importing = store.loaded && store.work !== null;
  const pickImport = () => {
    if (!importing) importRef.current?.click();
  };
  const importFile = async (file: File) => {
    // A message of earlier work would hide the failure of this import's save.
    setNoticeState(null);
    const outcome = await useFamilyTreeStore.getState().importFile(file);
    if (!outcome.ok) {
      setNotice(outcome.message);
      return;
    }
    const { tree: imported, stored } = outcome.value;
    setSelectedId(imported.people[0]?.id ?? null);
    setTab("chart");
    // A tree that could not be stored is open, and the store's error says why: never "Imported".
    if (stored) setNotice(importedMessage(imported), "success");
  };

  const exportSvg = () => {
    if (!tree || tab !== "chart" || !drawingRef.current) {
      setNotice(OPEN_CHART_FIRST);
      return;
    }
    exportChart(drawingRef.current, tree.name);
    setNotice(CHART_EXPORTED, "success");
  };

  const message: Notice | null = notice ?? (store.error !== null ? { text: store.error, tone: "warning" } : null);
  const dismiss = () => {
    setNoticeState(null);
    if (useFamilyTreeStore.getState().error !== null) store.clearError();
  };

  const importInput = (
    <input
      ref={importRef}
      type="file"
      accept={IMPORT_ACCEPT}
      aria-label="Import a family tree file"
      className="hidden"
      onChange={(event) => {
        const file = event.target.files?.[0];
        event.target.value = "";
        if (file) void importFile(file);
      }}
    />
  );

  if (!store.loaded) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-3 p-8">
        <Users className="h-10 w-10 text-electric-blue" aria-hidden />
        {store.work && <WorkProgress work={store.work} className="flex w-72 flex-col gap-2 text-center" />}
      </div>
    );
  }

  if (!tree) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-3 p-8 text-center">
        <Users className="h-10 w-10 text-electric-blue" aria-hidden />
        <h1 className="text-xl font-semibold">No family tree is open</h1>
        <p className="max-w-md text-sm text-muted-foreground">A tree is a set of people and the families that join them. Make one, then add the first person.</p>
        <button type="button" className={PRIMARY} onClick={() => store.createTree("My family")}>
          Create a tree
        </button>
      </div>
    );
  }

  const selected = selectedId !== null && personById(tree, selectedId) ? selectedId : null;

  const mainArea = () => {
    if (tree.people.length === 0) {
      return (
        <div className="flex h-full flex-col items-center justify-center gap-3 p-8 text-center">
          <Users className="h-10 w-10 text-electric-blue" aria-hidden />
          <h2 className="text-lg font-semibold">{`\u201c${tree.name}\u201d is empty`}</h2>
          <p className="max-w-lg text-sm text-muted-foreground">
            Add yourself, a grandparent, anyone you know something about. Every other person is added from their relations, so the tree grows outwards from where you start.
          </p>
          <div className="flex gap-2">
            <button type="button" className={PRIMARY} onClick={() => setAdding(true)}>
              Add the first person
            </button>
            <button type="button" className={BUTTON} onClick={pickImport} disabled={importing}>
              Import a GEDCOM or backup
            </button>
          </div>
        </div>
      );
    }
    switch (tab) {
      case "chart":
        return (
          <TreeChart
            tree={tree}
            startId={startId}
            layout={layout}
            generations={generations}
            selectedId={selected}
            onSelect={setSelectedId}
            onFocus={focus}
            drawingRef={drawingRef}
          />
        );
      case "people":
        return (
          <PeopleTable
            tree={tree}
            people={people}
            startId={startId}
            selectedId={selected}
            onSelect={setSelectedId}
            onFocus={focus}
            search={wide ? null : { text: search, setText: setSearch, order, setOrder }}
          />
        );
      case "families":
        return <FamiliesTab tree={tree} apply={apply} onSelect={setSelectedId} />;
      case "timeline":
        return <TimelineTab tree={tree} onSelect={setSelectedId} />;
      case "sources":
        return <SourcesTab tree={tree} apply={apply} notify={setNotice} />;
      case "places":
        return <PlacesTab tree={tree} onSelect={setSelectedId} />;
      case "stats":
        return <StatisticsTab tree={tree} onSelect={setSelectedId} />;
    }
  };

  return (
    <div className="flex h-full min-h-0 flex-col">
      {importInput}
      <TreeHeader
        trees={store.trees}
        tree={tree}
        tab={tab}
        setTab={setTab}
        layout={layout}
        setLayout={setLayout}
        generations={generations}
        setGenerations={setGenerations}
        canUndo={store.past.length > 0}
        canRedo={store.future.length > 0}
        wide={wide}
        onAddPerson={() => setAdding(true)}
        onImport={pickImport}
        importing={importing}
        onExportSvg={exportSvg}
        onDeleted={() => setSelectedId(null)}
        notify={setNotice}
      />
      {store.work && importing && <WorkProgress work={store.work} className="flex flex-col gap-1 border-b border-white/10 px-4 py-2" />}
      {message !== null && (
        <div role="status" className={cn("flex items-start gap-2 border-b px-4 py-2 text-sm", message.tone === "success" ? MESSAGE_SUCCESS : MESSAGE_WARNING)}>
          <p className="flex-1 whitespace-pre-line">{message.text}</p>
          <IconButton label="Dismiss message" look="plain" onClick={dismiss}>
            <X className="h-4 w-4" aria-hidden />
          </IconButton>
        </div>
      )}
      <div className="flex min-h-0 flex-1">
        {wide && (
          <PeopleList
            tree={tree}
            people={people}
            startId={startId}
            selectedId={selected}
            onSelect={setSelectedId}
            search={search}
            setSearch={setSearch}
            order={order}
            setOrder={setOrder}
          />
        )}
        <div className="min-h-0 min-w-0 flex-1 overflow-hidden">
          {/* Always the chosen tab's panel, the empty tree's start included: every tab names it. */}
          <TabPanel strip={VIEW_STRIP} chosen={tab} className="h-full overflow-auto">
            {mainArea()}
          </TabPanel>
        </div>
        {selected !== null && (
          <PersonPanel
            tree={tree}
            personId={selected}
            apply={apply}
            onClose={() => setSelectedId(null)}
            onSelect={setSelectedId}
            onFocus={focus}
            onOpenSources={() => setTab("sources")}
            notify={setNotice}
          />
        )}
      </div>
      {adding && <AddPersonDialog onCancel={() => setAdding(false)} onAdd={addPerson} />}
    </div>
  );
}
