// The notes of a view query as a table of note fields: sorted, grouped and
// with the columns the query asks for.
import { Loader2 } from "lucide-react";
import { Fragment, useMemo } from "react";
import type { Document } from "../../backend/records";
import { buildQueryView, viewFieldLabel, viewFieldValue, type QueryViewSpec } from "./viewQuery";

interface Props {
  spec: QueryViewSpec;
  notes: readonly Document[];
  matchIds: ReadonlySet<string> | null;
  folderNames: ReadonlyMap<string, string>;
  searching: boolean;
  onOpen(id: string): void;
}

export function QueryViewTable({ spec, notes, matchIds, folderNames, searching, onOpen }: Props) {
  const view = useMemo(() => buildQueryView(notes, spec, matchIds, folderNames), [notes, spec, matchIds, folderNames]);
  if (view.total === 0 && searching) {
    return (
      <p className="flex items-center gap-2 text-muted-foreground">
        <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> Running this view…
      </p>
    );
  }
  if (view.total === 0) {
    return (
      <div className="rounded-lg border border-dashed p-6 text-center">
        <p className="font-medium">No notes match this view.</p>
        <p className="mt-1 text-sm text-muted-foreground">
          Try a wider filter, or add <code className="font-mono text-electric-blue">sort:</code> to this query.
        </p>
      </div>
    );
  }
  const header = [`${view.total} ${view.total === 1 ? "note" : "notes"}`];
  if (spec.sort)
    header.push(`sorted by ${viewFieldLabel(spec.sort.field)} ${spec.sort.direction === "desc" ? "↓" : "↑"}`);
  if (spec.group) header.push(`grouped by ${viewFieldLabel(spec.group)}`);
  const width = view.columns.length + 1;
  return (
    <section aria-label="Query view">
      <p className="mb-2 text-sm text-muted-foreground" data-testid="view-header">
        {header.join(" · ")}
      </p>
      <div className="overflow-x-auto rounded-lg border">
        <table className="w-full text-left text-sm">
          <thead className="bg-white/5 text-xs uppercase tracking-wide text-muted-foreground">
            <tr>
              <th className="px-3 py-2 font-medium">Title</th>
              {view.columns.map((column) => (
                <th key={column} className="px-3 py-2 font-medium">
                  {viewFieldLabel(column)}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {view.groups.map((group) => (
              <Fragment key={group.key}>
                {spec.group ? (
                  <tr className="bg-electric-violet/10">
                    <th
                      colSpan={width}
                      scope="rowgroup"
                      className="px-3 py-1.5 text-xs font-semibold text-electric-blue"
                    >
                      {group.key} <span className="font-normal text-muted-foreground">({group.rows.length})</span>
                    </th>
                  </tr>
                ) : null}
                {group.rows.map((row) => (
                  <tr key={row.id} onClick={() => onOpen(row.id)} className="cursor-pointer border-t hover:bg-white/5">
                    <td className="px-3 py-2 font-medium">{row.title || "Untitled"}</td>
                    {view.columns.map((column) => {
                      const text = viewFieldValue(row, column, folderNames);
                      return (
                        <td key={column} className="px-3 py-2">
                          {text || <span className="text-muted-foreground/50">—</span>}
                        </td>
                      );
                    })}
                  </tr>
                ))}
              </Fragment>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}
