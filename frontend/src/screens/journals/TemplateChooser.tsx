// The "templates" view of the book creator: the person's journals to go on
// with, the journal methods grouped by the benefit they serve, and the book
// outlines; filtered by a search text and a benefit. It reports the choice
// and stores nothing.
import { format } from "date-fns";
import { ArrowLeft, BookOpen, Search } from "lucide-react";
import { useState } from "react";
import { cn } from "../../text/cn";
import { ALL_BENEFITS, chooserSections, type Outline } from "./chooserFilter";
import { journalGroups } from "./journalGroups";
import { journalMethods } from "./journalMethods";
import type { JournalNote } from "./bookStorage";
import { TemplateCard } from "./TemplateCard";
import { counted } from "../../ui/counted";

function editedText(updatedAt: string): string {
  const date = new Date(updatedAt);
  return Number.isNaN(date.getTime()) ? updatedAt : format(date, "d MMM yyyy");
}

const GRID = "grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3";

export function TemplateChooser(props: {
  currentTemplate: string;
  bookTemplates: readonly Outline[];
  journals: readonly JournalNote[];
  onOpenJournal(id: string): void;
  onSelect(templateId: string): void;
  onBack(): void;
}) {
  const [benefit, setBenefit] = useState(ALL_BENEFITS);
  const [search, setSearch] = useState("");
  const sections = chooserSections(search, benefit, props.bookTemplates);
  const outlines = sections.outlines;

  return (
    <div className="flex flex-col gap-6">
      <div className="flex items-start justify-between gap-4">
        <div className="flex min-w-0 flex-1 flex-col gap-2">
          <span className="w-fit rounded-full border border-electric-blue/40 bg-electric-blue/10 px-3 py-1 text-xs text-electric-blue">
            {journalMethods.length} methods · {journalGroups.length} benefits
          </span>
          <h2 className="text-2xl font-bold">Choose a journal</h2>
          <p className="text-sm text-muted-foreground">
            Start from the outcome you want. Each method comes with setup pages, ready entry pages and a review page.
          </p>
        </div>
        <button
          type="button"
          onClick={props.onBack}
          className="flex shrink-0 items-center gap-2 rounded-md border border-white/10 px-3 py-1.5 text-sm text-muted-foreground transition hover:border-white/30 hover:text-foreground"
        >
          <ArrowLeft className="h-4 w-4" aria-hidden />
          Back to writing
        </button>
      </div>
      {props.journals.length > 0 ? (
        <YourJournals journals={props.journals} onOpenJournal={props.onOpenJournal} />
      ) : null}

      <label className="relative block">
        <span className="sr-only">Search journal methods</span>
        <Search
          className="pointer-events-none absolute left-3 top-1/2 h-4 w-4 -translate-y-1/2 text-muted-foreground"
          aria-hidden
        />
        <input
          type="search"
          value={search}
          onChange={(event) => setSearch(event.target.value)}
          placeholder="Search journal methods..."
          className="w-full rounded-md border border-white/10 bg-white/5 py-2 pl-9 pr-3 text-sm outline-none focus:border-electric-blue/60"
        />
      </label>
      <BenefitChips benefit={benefit} onBenefit={setBenefit} />

      {sections.groups.map(({ group, methods }) => {
        const Icon = group.icon;
        return (
          <section key={group.name} aria-label={group.name} className="flex flex-col gap-3">
            <div className="flex items-start gap-3">
              <Icon className="mt-1 h-5 w-5 text-electric-violet" aria-hidden />
              <div>
                <h3 className="text-lg font-semibold">{group.name}</h3>
                <p className="text-sm text-muted-foreground">{group.description}</p>
              </div>
            </div>
            <div className={GRID}>
              {methods.map((method) => (
                <TemplateCard
                  key={method.id}
                  name={method.name}
                  description={method.description}
                  meta={counted(method.sections.length, "page")}
                  icon={group.icon}
                  active={props.currentTemplate === method.id}
                  onSelect={() => props.onSelect(method.id)}
                />
              ))}
            </div>
          </section>
        );
      })}

      {outlines.length > 0 ? (
        <section aria-label="Books & novels" className="flex flex-col gap-3">
          <div className="flex items-start gap-3">
            <BookOpen className="mt-1 h-5 w-5 text-warmorange" aria-hidden />
            <div>
              <h3 className="text-lg font-semibold">Books &amp; novels</h3>
              <p className="text-sm text-muted-foreground">
                Long-form scaffolds with parts, chapters and front matter.
              </p>
            </div>
          </div>
          <div className={GRID}>
            {outlines.map((outline) => (
              <TemplateCard
                key={outline.id}
                name={outline.name}
                description={outline.description}
                icon={BookOpen}
                active={props.currentTemplate === outline.id}
                onSelect={() => props.onSelect(outline.id)}
              />
            ))}
          </div>
        </section>
      ) : null}

      {sections.groups.length === 0 && outlines.length === 0 ? (
        <p className="py-8 text-center text-muted-foreground">No templates found matching your search.</p>
      ) : null}
    </div>
  );
}

/** The person's journals, to go on with one. */
function YourJournals({
  journals,
  onOpenJournal,
}: {
  journals: readonly JournalNote[];
  onOpenJournal(id: string): void;
}) {
  return (
    <section aria-label="Your journals" className="flex flex-col gap-3">
      <div className="flex items-baseline gap-3">
        <h3 className="text-lg font-semibold">Your journals</h3>
        <span className="text-sm text-muted-foreground">Continue where you left off</span>
      </div>
      <div className={GRID}>
        {journals.map((journal) => (
          <button
            key={journal.id}
            type="button"
            onClick={() => onOpenJournal(journal.id)}
            className="glass-card flex flex-col gap-1 rounded-lg border border-white/10 p-4 text-left transition hover:border-emerald/60"
          >
            <span className="truncate font-semibold">{journal.title}</span>
            <span className="text-xs text-muted-foreground">Edited {editedText(journal.updatedAt)}</span>
          </button>
        ))}
      </div>
    </section>
  );
}

/** The benefits to narrow the methods to, "All benefits" first. */
function BenefitChips({ benefit, onBenefit }: { benefit: string; onBenefit(name: string): void }) {
  const chips = [
    { name: ALL_BENEFITS, label: "All benefits", icon: null },
    ...journalGroups.map((g) => ({ name: g.name, label: g.name, icon: g.icon })),
  ];
  return (
    <div role="group" aria-label="Benefits" className="flex flex-wrap gap-2">
      {chips.map((chip) => {
        const Icon = chip.icon;
        return (
          <button
            key={chip.name}
            type="button"
            aria-pressed={benefit === chip.name}
            onClick={() => onBenefit(chip.name)}
            className={cn(
              "flex items-center gap-1.5 rounded-full border px-3 py-1 text-sm transition",
              benefit === chip.name
                ? "border-electric-blue bg-electric-blue/20 text-foreground shadow-glow-blue"
                : "border-white/10 text-muted-foreground hover:border-white/30 hover:text-foreground",
            )}
          >
            {Icon ? <Icon className="h-4 w-4" aria-hidden /> : null}
            {chip.label}
          </button>
        );
      })}
    </div>
  );
}
