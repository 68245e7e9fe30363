// The Statistics tab: counts and measures of the tree, its commonest surnames
// and a few records.
import type { ReactNode } from "react";
import { displayName, fullLabel, yearOf } from "../../familyTree/names";
import type { FamilyTree } from "../../familyTree/records";
import { personById } from "../../familyTree/relations";
import { statisticsSteps, type TreeStatistics } from "../../familyTree/statistics";
import { cn } from "../../text/cn";
import { RECORD_STEP, type Steps } from "../../webView/slicedWork";
import { BOX, LINK, plural } from "./fields";
import { TreeListLoading } from "./TreeListLoading";
import { treeList, useTreeList } from "./useTreeList";

const orDash = (value: number | null, unit = "") => (value === null ? "—" : `${value}${unit}`);

/** What the tab shows: the tree's statistics and the people whose birth date yields a year. */
interface StatisticsShown {
  stats: TreeStatistics;
  withBirthYear: number;
}

function* shownSteps(tree: FamilyTree): Steps<StatisticsShown> {
  const stats = yield* statisticsSteps(tree);
  let withBirthYear = 0;
  let handled = 0;
  for (const person of tree.people) {
    if (++handled % RECORD_STEP === 0) yield;
    if (yearOf(person.birth.date) !== null) withBirthYear += 1;
  }
  return { stats, withBirthYear };
}

// Worked out in slices between frames for a large tree, as the timeline and the places are.
const statistics = treeList(shownSteps);

export function StatisticsTab({ tree, onSelect }: { tree: FamilyTree; onSelect(personId: string): void }) {
  const shown = useTreeList(statistics, tree);
  if (shown === null) {
    return (
      <div className="p-4">
        <TreeListLoading what="statistics" />
      </div>
    );
  }
  return <StatisticsView tree={tree} onSelect={onSelect} {...shown} />;
}

function StatisticsView({
  tree,
  onSelect,
  stats,
  withBirthYear,
}: StatisticsShown & { tree: FamilyTree; onSelect(personId: string): void }) {
  const cards: Array<[string, string, string?]> = [
    ["People", String(stats.people)],
    ["Families", String(stats.families)],
    ["Generations", String(stats.generations), "Rows in the chart, from the top ancestor to the furthest descendant."],
    ["Sources", String(stats.sources)],
    ["Living", String(stats.living)],
    ["Deceased", String(stats.deceased)],
    [
      "Average lifespan",
      orDash(stats.averageLifespan, " yrs"),
      "Averaged over the people with both a birth and a death year.",
    ],
    [
      "Record completeness",
      `${stats.completeness}%`,
      "Birth date and place, death details for the deceased, and a parent link where one can exist.",
    ],
    ["Earliest year", orDash(stats.earliestYear)],
    ["Latest year", orDash(stats.latestYear)],
    ["Places", String(stats.places)],
    ["Photos", String(stats.photos)],
  ];
  const oldest = stats.oldest && personById(tree, stats.oldest.personId);
  const youngest = stats.youngest && personById(tree, stats.youngest.personId);
  const largest = stats.surnames[0]?.count ?? 1;
  const records: Array<[string, ReactNode]> = [
    [
      "Longest life",
      oldest && stats.oldest ? (
        <>
          <button type="button" className={LINK} onClick={() => onSelect(oldest.id)}>
            {fullLabel(oldest)}
          </button>
          {` · ${stats.oldest.years} yrs`}
        </>
      ) : (
        "—"
      ),
    ],
    ["Shortest life", youngest && stats.youngest ? `${displayName(youngest)} · ${stats.youngest.years} yrs` : "—"],
    ["Children per family", orDash(stats.childrenPerFamily)],
    ["Largest family", stats.largestFamily ? plural(stats.largestFamily.children, "child", "children") : "—"],
    ["Other facts recorded", String(stats.events)],
    ["People with a birth year", String(withBirthYear)],
  ];
  return (
    <div className="flex flex-col gap-4 p-4">
      {/* Up to four cards a row, each at least wide enough for its longest word and figure. */}
      <div className="grid grid-cols-[repeat(auto-fill,minmax(max(10.5rem,calc((100%-2.25rem)/4)),1fr))] gap-3">
        {cards.map(([title, value, hint]) => (
          <section key={title} aria-label={title} className={cn(BOX, "min-w-0")}>
            <h3 className="text-xs font-medium uppercase tracking-wide text-muted-foreground">{title}</h3>
            <p className="whitespace-nowrap text-2xl font-semibold tabular-nums">{value}</p>
            {hint && <p className="text-xs text-muted-foreground">{hint}</p>}
          </section>
        ))}
      </div>
      <div className="grid gap-3 lg:grid-cols-2">
        <section aria-label="Surnames" className={BOX}>
          <h3 className="mb-2 text-sm font-semibold">Surnames</h3>
          <ul className="flex flex-col gap-1">
            {stats.surnames.slice(0, 10).map((surname) => (
              <li key={surname.name} className="flex items-center gap-2 text-sm">
                <span className="w-32 truncate">{surname.name}</span>
                <span className="h-2 flex-1 rounded bg-white/5">
                  <span
                    className="block h-2 rounded bg-electric-blue/60"
                    style={{ width: `${Math.round((surname.count / Math.max(1, largest)) * 100)}%` }}
                  />
                </span>
                <span className="w-8 text-right tabular-nums">{surname.count}</span>
              </li>
            ))}
          </ul>
        </section>
        <section aria-label="Records" className={BOX}>
          <h3 className="mb-2 text-sm font-semibold">Records</h3>
          <dl className="grid grid-cols-[auto_1fr] gap-x-4 gap-y-1 text-sm">
            {records.map(([label, value]) => (
              <div key={label} className="contents">
                <dt className="text-muted-foreground">{label}</dt>
                <dd className="min-w-0 break-words">{value}</dd>
              </div>
            ))}
          </dl>
        </section>
      </div>
      <p className="text-xs text-muted-foreground">
        Completeness is a pointer to what to look up next, not a grade. A missing death date on a living person is not
        counted against the record.
      </p>
    </div>
  );
}
