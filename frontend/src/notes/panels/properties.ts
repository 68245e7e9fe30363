// A note's properties as the properties panel reads and edits them. The
// panel's own checks come before any call; the back-end's rules stand behind.
import type { JsonObject, JsonValue } from "../../backend/records";
import { formatLocalDate } from "../../text/localDates";

export const reservedPropertyNames: readonly string[] = ["title", "tags", "created", "updated"];

export type PropertyKind = "text" | "number" | "date" | "url" | "boolean";

/** The kinds the editor offers, with their shown names, in order. */
export const propertyKinds: ReadonlyArray<{ kind: PropertyKind; label: string }> = [
  { kind: "text", label: "text" },
  { kind: "number", label: "number" },
  { kind: "date", label: "date" },
  { kind: "url", label: "url" },
  { kind: "boolean", label: "yes / no" },
];

const DATE_TEXT = /^\d{4}-\d{2}-\d{2}$/;
const WEB_ADDRESS = /^https?:\/\//i;

/** Sets an own entry, also for names like "__proto__" that plain assignment would not store. */
function setEntry(map: JsonObject, name: string, value: JsonValue): void {
  Object.defineProperty(map, name, { value, enumerable: true, writable: true, configurable: true });
}

export function propertyKind(value: JsonValue | undefined): PropertyKind {
  if (typeof value === "boolean") return "boolean";
  if (typeof value === "number") return "number";
  if (typeof value === "string" && DATE_TEXT.test(value)) return "date";
  if (typeof value === "string" && WEB_ADDRESS.test(value)) return "url";
  return "text";
}

/** The text a value is edited as. */
export function propertyEditText(value: JsonValue | undefined): string {
  if (typeof value === "boolean") return value ? "true" : "false";
  if (value === null || value === undefined) return "";
  return typeof value === "object" ? JSON.stringify(value) : String(value);
}

export interface PropertyForm {
  name: string;
  value: string;
  kind: PropertyKind;
  /** The name of the property being edited; none for a new one. */
  existing: string | null;
}

export const newPropertyForm = (): PropertyForm => ({ name: "", value: "", kind: "text", existing: null });

export function formFor(name: string, value: JsonValue | undefined): PropertyForm {
  return { name, value: propertyEditText(value), kind: propertyKind(value), existing: name };
}

/** A kind change: to "yes / no" from another kind the value becomes "true"; others keep the text. */
export function withKind(form: PropertyForm, kind: PropertyKind): PropertyForm {
  return { ...form, kind, value: kind === "boolean" && form.kind !== "boolean" ? "true" : form.value };
}

/** The new properties map of a saved form, or the sentence that refuses it. */
export function applyPropertyForm(
  properties: JsonObject,
  form: PropertyForm,
): { properties: JsonObject } | { error: string } {
  const name = (form.existing ?? form.name).trim();
  if (name === "") return { error: "Give the property a name." };
  if (reservedPropertyNames.includes(name.toLowerCase()))
    return { error: `"${name}" is reserved for the note itself.` };
  let value: JsonValue;
  if (form.kind === "boolean") {
    value = form.value === "true";
  } else if (form.kind === "number") {
    const number = Number(form.value);
    if (form.value.trim() === "" || !Number.isFinite(number)) return { error: "That is not a number." };
    value = number;
  } else {
    const text = form.value.trim();
    if (text === "") return { error: "Give the property a value, or remove it instead." };
    value = text;
  }
  const next: JsonObject = {};
  for (const [key, old] of Object.entries(properties)) {
    if (key.toLowerCase() !== name.toLowerCase()) setEntry(next, key, old);
  }
  setEntry(next, name, value);
  return { properties: next };
}

/** The map with `name` set to `value`: in its place when present, else last. */
export function withProperty(properties: JsonObject, name: string, value: JsonValue): JsonObject {
  const next: JsonObject = {};
  for (const [key, old] of Object.entries(properties)) setEntry(next, key, key === name ? value : old);
  if (!Object.prototype.hasOwnProperty.call(properties, name)) setEntry(next, name, value);
  return next;
}

export function withoutProperty(properties: JsonObject, name: string): JsonObject {
  const next: JsonObject = {};
  for (const [key, value] of Object.entries(properties)) {
    if (key !== name) setEntry(next, key, value);
  }
  return next;
}

/** A date property shown as a local short date (read at local midnight), or its text when unreadable. */
export function propertyDateText(value: string): string {
  const [year, month, day] = value.split("-").map(Number);
  const date = new Date(year as number, (month as number) - 1, day as number);
  if (!DATE_TEXT.test(value) || Number.isNaN(date.getTime()) || date.getMonth() !== (month as number) - 1) return value;
  return formatLocalDate(date, "shortDate");
}
