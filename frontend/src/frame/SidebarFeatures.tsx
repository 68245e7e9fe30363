// The sidebar's list of the screens this profile may open, with the note
// count beside Documents, the search keys beside Search, and Profiles for an
// administrator.
import { UserCog } from "lucide-react";
import type { Profile } from "../backend/records";
import { isAdmin, visibleFeatures } from "../stores/features";
import { cn } from "../text/cn";
import { accentClasses } from "../ui/accents";
import { isActivePath } from "./sidebarLists";

interface SidebarFeaturesProps {
  profile: Profile | null;
  pathname: string;
  documentCount: number;
  navigate(path: string): void;
}

export function SidebarFeatures({ profile, pathname, documentCount, navigate }: SidebarFeaturesProps) {
  return (
    <nav aria-label="Features" className="flex flex-col gap-0.5">
      {visibleFeatures(profile).map((feature) => {
        const active = isActivePath(pathname, feature.path);
        const accent = accentClasses[feature.accent];
        const Icon = feature.icon;
        return (
          <button
            key={feature.id}
            type="button"
            onClick={() => navigate(feature.path)}
            aria-current={active ? "page" : undefined}
            className={cn(
              "flex w-full items-center gap-3 rounded-md px-3 py-2 text-left text-sm text-muted-foreground transition",
              accent.hover,
              active && cn(accent.active, "glow-border font-medium"),
            )}
          >
            <Icon className="h-4 w-4 shrink-0" aria-hidden />
            <span className="flex-1 truncate">{feature.label}</span>
            {feature.id === "documents" ? (
              <span className="rounded-full bg-white/5 px-2 text-xs text-muted-foreground">{documentCount}</span>
            ) : null}
            {feature.id === "search" ? (
              <span className="rounded border border-border px-1.5 font-mono text-[10px] text-muted-foreground/70">
                Ctrl+K
              </span>
            ) : null}
          </button>
        );
      })}
      {isAdmin(profile) ? (
        <button
          type="button"
          onClick={() => navigate("/profiles")}
          aria-current={isActivePath(pathname, "/profiles") ? "page" : undefined}
          className={cn(
            "flex w-full items-center gap-3 rounded-md px-3 py-2 text-left text-sm text-muted-foreground transition",
            accentClasses["electric-violet"].hover,
            isActivePath(pathname, "/profiles") &&
              cn(accentClasses["electric-violet"].active, "glow-border font-medium"),
          )}
        >
          <UserCog className="h-4 w-4 shrink-0" aria-hidden />
          <span className="flex-1">Profiles</span>
        </button>
      ) : null}
    </nav>
  );
}
