import { featureById } from "../shell/features";

/** Holds a route's place until its screen is built. */
export function ScreenPlaceholder({ feature, title }: { feature: string; title?: string }) {
  const entry = featureById(feature);
  const Icon = entry?.icon;
  return (
    <div className="flex h-full flex-col gap-3 overflow-auto p-8">
      <div className="flex items-center gap-3">
        {Icon ? <Icon className="h-7 w-7 text-electric-blue" aria-hidden /> : null}
        <h1 className="text-2xl font-semibold">{title ?? entry?.label ?? feature}</h1>
      </div>
      {entry ? <p className="text-muted-foreground">{entry.description}</p> : null}
    </div>
  );
}
