// The family-tree screen: several trees, their people and families, read as
// a chart, a table, a timeline, places and statistics. Every change is an
// edit operation passed through the store's apply; the screen keeps only
// what is on screen (useFamilyTreeScreen.ts).
import { X } from "lucide-react";
import { personById } from "../../familyTree/relations";
import { IMPORT_ACCEPT } from "../../familyTree/treeFiles";
import { cn } from "../../text/cn";
import { IconButton } from "../../ui/IconButton";
import { AddPersonDialog } from "./AddPersonDialog";
import { FamiliesTab } from "./FamiliesTab";
import { PeopleList } from "./PeopleList";
import { PeopleTable } from "./PeopleTable";
import { PersonPanel } from "./PersonPanel";
import { PlacesTab } from "./PlacesTab";
import { SourcesTab } from "./SourcesTab";
import { StatisticsTab } from "./StatisticsTab";
import { TimelineTab } from "./TimelineTab";
import { TreeChart } from "./TreeChart";
import { TabPanel } from "./TabStrip";
import { TreeHeader, VIEW_STRIP } from "./TreeHeader";
import { EmptyTreeStart, NoTreeOpen, TreeLoading } from "./TreeStartViews";
import { useFamilyTreeScreen } from "./useFamilyTreeScreen";
import { WorkProgress } from "./WorkProgress";

const MESSAGE_SUCCESS = "border-emerald/30 bg-emerald/10 text-emerald";
const MESSAGE_WARNING = "border-sun/30 bg-sun/10 text-sun";

export function FamilyTreeScreen() {
  const screen = useFamilyTreeScreen();
  const {
    store,
    tab,
    shownTab,
    setTab,
    layout,
    setLayout,
    generations,
    setGenerations,
    search,
    setSearch,
    order,
    setOrder,
    setSelectedId,
    wide,
  } = screen;
  const {
    selectedId,
    adding,
    setAdding,
    drawingRef,
    importRef,
    setNotice,
    tree,
    drawing,
    startId,
    apply,
    focus,
    people,
    importing,
    importOff,
    pickImport,
    message,
  } = screen;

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
        if (file) void screen.importFile(file);
      }}
    />
  );

  if ((!store.loaded && !store.opened) || drawing) return <TreeLoading work={store.work} />;

  if (!tree) return <NoTreeOpen onCreate={() => store.createTree("My family")} />;

  const selected = selectedId !== null && personById(tree, selectedId) ? selectedId : null;

  const mainArea = () => {
    if (tree.people.length === 0)
      return (
        <EmptyTreeStart name={tree.name} onAdd={() => setAdding(true)} onImport={pickImport} importing={importOff} />
      );
    switch (shownTab) {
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
            fitRequest={screen.fitRequest}
            claimFocus={screen.claimChartFocus}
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
            onFocus={screen.focusOnChart}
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
        trees={screen.trees}
        tree={tree}
        tab={tab}
        shownTab={shownTab}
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
        importing={importOff}
        onExportSvg={screen.exportSvg}
        onDeleted={() => setSelectedId(null)}
        notify={setNotice}
      />
      {store.work && (importing || !store.loaded) && (
        <WorkProgress work={store.work} className="flex flex-col gap-1 border-b border-white/10 px-4 py-2" />
      )}
      {message !== null && (
        <div
          role="status"
          className={cn(
            "flex items-start gap-2 border-b px-4 py-2 text-sm",
            message.tone === "success" ? MESSAGE_SUCCESS : MESSAGE_WARNING,
          )}
        >
          <p className="flex-1 whitespace-pre-line">{message.text}</p>
          <IconButton label="Dismiss message" look="plain" onClick={screen.dismiss}>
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
          {/* Always the drawn tab's panel (the chosen one once drawn), the empty tree's start included: its tab names it. */}
          <TabPanel strip={VIEW_STRIP} chosen={shownTab} className="h-full overflow-auto">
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
      {adding && <AddPersonDialog onCancel={() => setAdding(false)} onAdd={screen.addPerson} />}
    </div>
  );
}
