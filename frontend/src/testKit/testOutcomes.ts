// Reading operation answers in tests: the value of a success, the message of a refusal.
import { expect } from "vitest";
import type { Outcome } from "../familyTree/outcome";

export function value<T>(outcome: Outcome<T>): T {
  if (!outcome.ok) throw new Error(`expected a success, got the refusal: ${outcome.message}`);
  return outcome.value;
}

export function message(outcome: Outcome<unknown>): string {
  expect(outcome.ok, "the operation refuses").toBe(false);
  return outcome.ok ? "" : outcome.message;
}
