// The filter rows of the collections screen: each names its property and
// offers the operator and the value.
import { X } from "lucide-react";
import { IconButton } from "../../ui/IconButton";
import type { CollectionProperty } from "../../backend/records";
import { fieldClass } from "../../ui/fieldClass";
import type { FilterOperator, ViewFilter } from "./collectionView";

const OPERATORS: readonly { value: FilterOperator; label: string }[] = [
  { value: "contains", label: "contains" },
  { value: "equals", label: "equals" },
  { value: "empty", label: "is empty" },
];

export function FilterPanel(props: {
  properties: CollectionProperty[];
  filters: ViewFilter[];
  onChange(filters: ViewFilter[]): void;
}) {
  const { properties, filters } = props;
  const change = (index: number, patch: Partial<ViewFilter>) =>
    props.onChange(filters.map((filter, at) => (at === index ? { ...filter, ...patch } : filter)));
  return (
    <section aria-label="Filters" className="glass-card mx-4 flex flex-col gap-2 rounded-lg border border-white/10 p-3">
      <div className="flex items-center justify-between">
        <h3 className="text-sm font-medium">Filters</h3>
        <button
          type="button"
          onClick={() =>
            props.onChange([...filters, { propertyId: properties[0]!.id, operator: "contains", value: "" }])
          }
          className="text-sm text-electric-blue hover:underline"
        >
          + Add Filter
        </button>
      </div>
      {filters.map((filter, index) => {
        const name = properties.find((property) => property.id === filter.propertyId)?.name ?? "Field";
        return (
          <div key={index} className="flex items-center gap-2 text-sm" data-filter={index}>
            <span className="w-20 truncate text-muted-foreground">{name}</span>
            <select
              aria-label={`Operator of filter ${index + 1}`}
              value={filter.operator}
              onChange={(event) => change(index, { operator: event.target.value as FilterOperator })}
              className={fieldClass}
            >
              {OPERATORS.map((operator) => (
                <option key={operator.value} value={operator.value}>
                  {operator.label}
                </option>
              ))}
            </select>
            {filter.operator === "empty" ? null : (
              <input
                aria-label={`Value of filter ${index + 1}`}
                value={filter.value}
                onChange={(event) => change(index, { value: event.target.value })}
                placeholder="Value..."
                className={`${fieldClass} flex-1`}
              />
            )}
            <IconButton
              label={`Remove filter ${index + 1}`}
              look="danger"
              onClick={() => props.onChange(filters.filter((_, at) => at !== index))}
            >
              <X className="h-4 w-4" aria-hidden />
            </IconButton>
          </div>
        );
      })}
    </section>
  );
}
