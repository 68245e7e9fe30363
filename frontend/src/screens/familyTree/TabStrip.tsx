// A row of tabs, the chosen one underlined: the screen's views and the person
// panel's sections.
import { cn } from "../../shell/cn";

interface TabStripProps<T extends string> {
  label: string;
  tabs: ReadonlyArray<{ id: T; label: string }>;
  chosen: T;
  onChoose(id: T): void;
  className: string;
  tabClassName: string;
}

export function TabStrip<T extends string>({ label, tabs, chosen, onChoose, className, tabClassName }: TabStripProps<T>) {
  return (
    <nav role="tablist" aria-label={label} className={className}>
      {tabs.map((t) => (
        <button
          key={t.id}
          type="button"
          role="tab"
          aria-selected={chosen === t.id}
          onClick={() => onChoose(t.id)}
          className={cn(
            "border-b-2 transition",
            tabClassName,
            chosen === t.id ? "border-electric-blue text-foreground" : "border-transparent text-muted-foreground hover:text-foreground",
          )}
        >
          {t.label}
        </button>
      ))}
    </nav>
  );
}
