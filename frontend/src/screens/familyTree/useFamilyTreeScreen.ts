// The family-tree screen's state: the tab, the chart's layout and depth, the
// people search, the selected person, the message on screen and the add-person
// dialog, with the steps that change them; FamilyTreeScreen.tsx draws it.
import { useCallback, useDeferredValue, useEffect, useMemo, useRef, useState } from "react";
import { createPerson, setStartingPerson } from "../../familyTree/editOperations";
import type { PersonInput } from "../../familyTree/records";
import { personById } from "../../familyTree/relations";
import { foundPeople, type PeopleOrder } from "../../familyTree/search";
import { importedMessage } from "../../familyTree/treeFiles";
import { useFamilyTreeStore, type ApplyStep } from "../../familyTree/treeStore";
import { CHART_EXPORTED, exportChart, OPEN_CHART_FIRST } from "./chartExport";
import type { LayoutId } from "./chartLayouts";
import { noticeFor, notifySaved, type Notice, type Notify, type TreeNotice } from "./notice";
import type { ScreenTab } from "./TreeHeader";
import { useWideWindow } from "../../ui/useWideWindow";

export function useFamilyTreeScreen() {
  const store = useFamilyTreeStore();
  const [tab, setTab] = useState<ScreenTab>("chart");
  const [layout, setLayout] = useState<LayoutId>("hourglass");
  const [generations, setGenerations] = useState(4);
  const [search, setSearch] = useState("");
  const [order, setOrder] = useState<PeopleOrder>("name");
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [notice, setNoticeState] = useState<TreeNotice | null>(null);
  const [adding, setAdding] = useState(false);
  /** Counts the requests to fit the chart again that come with no change of the chart's own. */
  const [fitRequest, setFitRequest] = useState(0);
  const drawingRef = useRef<SVGSVGElement>(null);
  const importRef = useRef<HTMLInputElement>(null);
  /** Set when the chart is to take the keyboard focus once it is drawn (after a person's "Chart" button). */
  const chartFocusWanted = useRef(false);
  const wide = useWideWindow(1024);
  /** The id of the tree open now, read by the steps that show a message about it. */
  const openId = useRef<string | null>(null);

  // A message speaks of the tree open when it is given, and is shown only while that tree is open.
  const setNotice: Notify = useCallback(
    (text, tone = "warning") => setNoticeState({ text, tone, treeId: openId.current }),
    [],
  );

  useEffect(() => {
    void useFamilyTreeStore.getState().load();
  }, []);

  // Before the profile's other trees are in, the open one is shown as soon as it is read.
  const open = store.loaded
    ? (store.trees.find((t) => t.id === store.activeId) ?? store.trees[0] ?? null)
    : store.opened;
  /** The trees the menu offers: the open one alone while the others are on their way. */
  const trees = store.loaded ? store.trees : store.opened ? [store.opened] : [];
  openId.current = open?.id ?? null;
  // The tree and the view as drawn. Another tree that just came in (an import, a load, another
  // tree chosen: tens of thousands of people) and a view just chosen are drawn in a render React
  // may split between frames, so the page keeps painting meanwhile; the tab row, the progress
  // and the messages answer at once. A change of the tree on screen is drawn at once, so a
  // field left for the next one is refilled before anything is typed there. The chosen tab
  // itself stays `tab`: a second key press reads the tab the first one chose.
  const arriving = useDeferredValue(open);
  const tree = arriving !== null && open !== null && arriving.id === open.id ? open : arriving;
  const shownTab = useDeferredValue(tab);
  /** The open tree is on its way to the screen. */
  const drawing = tree === null && open !== null;
  const startId = tree
    ? tree.rootId !== null && personById(tree, tree.rootId)
      ? tree.rootId
      : (tree.people[0]?.id ?? null)
    : null;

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

  /** A person's "Chart" button: that person starts the chart, and the keyboard focus goes to the chart. */
  const focusOnChart = useCallback(
    (personId: string) => {
      if (!apply((t) => setStartingPerson(t, personId)).ok) return;
      chartFocusWanted.current = true;
      setTab("chart");
    },
    [apply],
  );
  /** Whether the chart drawn now is to take the focus; answers true once per request. */
  const claimChartFocus = useCallback(() => {
    const wanted = chartFocusWanted.current;
    chartFocusWanted.current = false;
    return wanted;
  }, []);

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
  // A file is taken only once the profile's trees are all in and no other work runs, so Import is
  // off until then rather than refusing a file picked meanwhile.
  const importOff = !store.loaded || store.work !== null;
  const pickImport = () => {
    if (!importOff) importRef.current?.click();
  };
  const importFile = async (file: File) => {
    // A message of earlier work would hide the failure of this import's save.
    setNoticeState(null);
    const outcome = await useFamilyTreeStore.getState().importFile(file);
    if (!outcome.ok) {
      setNotice(outcome.message);
      return;
    }
    const { tree: imported, stored, notes } = outcome.value;
    setSelectedId(imported.people[0]?.id ?? null);
    setTab("chart");
    // The chart came before its first person was selected: fitted again once the person panel has its room.
    setFitRequest((count) => count + 1);
    // A tree that could not be stored is open, and the store's error says why: never "Imported".
    if (stored) setNoticeState({ text: importedMessage(imported, notes), tone: "success", treeId: imported.id });
  };

  const exportSvg = () => {
    if (!tree || tab !== "chart" || !drawingRef.current) {
      setNotice(OPEN_CHART_FIRST);
      return;
    }
    void notifySaved(exportChart(drawingRef.current, tree.name), CHART_EXPORTED, setNotice);
  };

  // The store's error (a save that failed, above all) replaces any notice and stays until it is
  // dismissed: a notice shown before it or after it never hides it, and the one it replaced does
  // not come back once the error is dismissed.
  const storeError = store.error;
  useEffect(() => {
    if (storeError !== null) setNoticeState(null);
  }, [storeError]);
  const message: Notice | null =
    storeError !== null ? { text: storeError, tone: "warning" } : noticeFor(notice, open?.id ?? null);
  const dismiss = () => {
    setNoticeState(null);
    if (useFamilyTreeStore.getState().error !== null) store.clearError();
  };

  return {
    store,
    trees,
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
    selectedId,
    setSelectedId,
    adding,
    setAdding,
    drawingRef,
    fitRequest,
    importRef,
    wide,
    setNotice,
    tree,
    drawing,
    startId,
    apply,
    focus,
    focusOnChart,
    claimChartFocus,
    people,
    addPerson,
    importing,
    importOff,
    pickImport,
    importFile,
    exportSvg,
    message,
    dismiss,
  };
}
