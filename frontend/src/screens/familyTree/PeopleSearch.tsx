// The people search input and sort menu, shared by the list and the table.
import { Search } from "lucide-react";
import { PEOPLE_ORDERS, type PeopleOrder } from "../../familyTree/search";
import { cn } from "../../text/cn";
import { INPUT } from "./fields";

export interface PeopleSearchProps {
  text: string;
  setText(text: string): void;
  order: PeopleOrder;
  setOrder(order: PeopleOrder): void;
  placeholder: string;
}

export function PeopleSearch({ text, setText, order, setOrder, placeholder }: PeopleSearchProps) {
  return (
    <div className="flex min-w-0 flex-col gap-1.5">
      <div className="relative">
        <Search className="pointer-events-none absolute left-2 top-2 h-4 w-4 text-muted-foreground" aria-hidden />
        <input
          aria-label="Search people"
          value={text}
          placeholder={placeholder}
          onChange={(event) => setText(event.target.value)}
          className={cn(INPUT, "pl-8")}
        />
      </div>
      <select
        aria-label="Sort people"
        value={order}
        onChange={(event) => setOrder(event.target.value as PeopleOrder)}
        className={cn(INPUT, "py-1 text-xs")}
      >
        {PEOPLE_ORDERS.map((o) => (
          <option key={o.id} value={o.id}>
            {o.label}
          </option>
        ))}
      </select>
    </div>
  );
}
