// A row of tabs, the chosen one underlined: the screen's views and the person
// panel's sections. One tab is in the Tab order; ArrowLeft and ArrowRight
// (Home, End) choose the next one and move the focus to it. The tab whose
// panel is on the page names it (TabPanel draws it); a tab just chosen names
// its panel once that is drawn, so no tab ever names a panel that is missing.
import { useRef, type KeyboardEvent, type ReactNode } from "react";
import { cn } from "../../text/cn";
import { panelId, tabAfterKey, tabId } from "./tabKeys";

interface TabStripProps<T extends string> {
  /** Tells this strip's tabs and panels apart from another strip's on the page. */
  strip: string;
  label: string;
  tabs: ReadonlyArray<{ id: T; label: string }>;
  chosen: T;
  /** The tab whose panel is on the page: the chosen one, or the one before it while its panel is still being drawn. */
  shown?: T;
  onChoose(id: T): void;
  className: string;
  tabClassName: string;
}

export function TabStrip<T extends string>({
  strip,
  label,
  tabs,
  chosen,
  shown = chosen,
  onChoose,
  className,
  tabClassName,
}: TabStripProps<T>) {
  const row = useRef<HTMLDivElement>(null);
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const next = tabAfterKey(
      tabs.map((t) => t.id),
      chosen,
      event.key,
    );
    if (next === null) return;
    event.preventDefault();
    onChoose(next);
    row.current?.querySelector<HTMLElement>(`#${CSS.escape(tabId(strip, next))}`)?.focus();
  };
  return (
    <div ref={row} role="tablist" aria-label={label} className={className} onKeyDown={onKeyDown}>
      {tabs.map((t) => (
        <button
          key={t.id}
          id={tabId(strip, t.id)}
          type="button"
          role="tab"
          aria-selected={chosen === t.id}
          aria-controls={shown === t.id ? panelId(strip, t.id) : undefined}
          tabIndex={chosen === t.id ? 0 : -1}
          onClick={() => onChoose(t.id)}
          className={cn(
            "border-b-2 transition",
            tabClassName,
            chosen === t.id
              ? "border-electric-blue text-foreground"
              : "border-transparent text-muted-foreground hover:text-foreground",
          )}
        >
          {t.label}
        </button>
      ))}
    </div>
  );
}

/** The panel of the chosen tab of a strip; it is a Tab stop, so a panel that scrolls can be scrolled by keyboard. */
export function TabPanel({
  strip,
  chosen,
  className,
  children,
}: {
  strip: string;
  chosen: string;
  className?: string;
  children: ReactNode;
}) {
  return (
    <div
      role="tabpanel"
      tabIndex={0}
      id={panelId(strip, chosen)}
      aria-labelledby={tabId(strip, chosen)}
      className={cn(
        "outline-none focus-visible:ring-2 focus-visible:ring-inset focus-visible:ring-electric-blue/60",
        className,
      )}
    >
      {children}
    </div>
  );
}
