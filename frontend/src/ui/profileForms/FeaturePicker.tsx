import { Check, CheckCheck, Sparkles } from "lucide-react";
import { accentClasses } from "../accents";
import { cn } from "../../text/cn";
import { featureCatalogue } from "../../stores/features";
import { clearCatalogue, tickAll, tickedCount, toggleFeature } from "./featureSelection";

interface FeaturePickerProps {
  selected: readonly string[];
  onChange: (selection: string[]) => void;
  disabled?: boolean;
}

export function FeaturePicker({ selected, onChange, disabled }: FeaturePickerProps) {
  const chosen = new Set(selected);
  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center justify-between gap-2">
        <span className="text-sm text-muted-foreground">
          {tickedCount(selected)} of {featureCatalogue.length} features ticked
        </span>
        <div className="flex gap-2">
          <button
            type="button"
            disabled={disabled}
            onClick={() => onChange(tickAll())}
            className="flex items-center gap-1.5 rounded-md border border-electric-blue/30 px-3 py-1.5 text-xs text-electric-blue transition hover:bg-electric-blue/10 disabled:opacity-50"
          >
            <CheckCheck className="h-3.5 w-3.5" aria-hidden />
            Tick all
          </button>
          <button
            type="button"
            disabled={disabled}
            onClick={() => onChange(clearCatalogue(selected))}
            className="rounded-md border border-border px-3 py-1.5 text-xs text-muted-foreground transition hover:bg-white/5 disabled:opacity-50"
          >
            Clear
          </button>
        </div>
      </div>
      <div className="grid grid-cols-1 gap-2 sm:grid-cols-2">
        {featureCatalogue.map((feature) => {
          const ticked = chosen.has(feature.id);
          const Icon = feature.icon;
          return (
            <button
              key={feature.id}
              type="button"
              role="checkbox"
              aria-checked={ticked}
              disabled={disabled}
              onClick={() => onChange(toggleFeature(selected, feature.id))}
              className={cn(
                "flex items-start gap-3 rounded-md border border-border bg-card/60 p-3 text-left transition hover:bg-white/5 disabled:cursor-not-allowed disabled:opacity-60",
                ticked && "glow-border shadow-glow-blue",
              )}
            >
              <span
                className={cn(
                  // A small square: the theme's rounded-sm (8 px) would make a 16 px box a circle.
                  "mt-0.5 flex h-4 w-4 shrink-0 items-center justify-center rounded-[3px] border border-muted-foreground/40",
                  ticked && "border-transparent bg-gradient-primary",
                )}
              >
                {ticked ? <Check className="h-3 w-3 text-white" aria-hidden /> : null}
              </span>
              <span className="flex min-w-0 flex-col">
                <span className="flex items-center gap-1.5 text-sm font-medium">
                  <Icon className={cn("h-4 w-4", accentClasses[feature.accent].text)} aria-hidden />
                  {feature.label}
                </span>
                <span className="text-xs text-muted-foreground/80">{feature.description}</span>
              </span>
            </button>
          );
        })}
      </div>
      <p className="flex items-center gap-1.5 text-xs text-muted-foreground/70">
        <Sparkles className="h-3.5 w-3.5 text-electric-violet" aria-hidden />
        Unticked features are hidden from the sidebar.
      </p>
    </div>
  );
}
