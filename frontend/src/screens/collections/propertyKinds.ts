// How a collection property's type is shown and typed into.
import { Calendar, CheckSquare, Hash, Image, Type, type LucideIcon } from "lucide-react";

const KINDS: Record<string, { icon: LucideIcon; input: string }> = {
  text: { icon: Type, input: "text" },
  number: { icon: Hash, input: "number" },
  date: { icon: Calendar, input: "date" },
  checkbox: { icon: CheckSquare, input: "text" },
  image: { icon: Image, input: "text" },
};

/** The icon and input type of a property type; any other type (select too) is shown as text. */
export function propertyKind(type: string): { icon: LucideIcon; input: string } {
  return Object.hasOwn(KINDS, type) ? KINDS[type]! : KINDS.text!;
}
