import { describe, expect, it } from "vitest";
import { checkPassword, checkUsername, passwordChecklist } from "./passwordRules";

describe("checkUsername", () => {
  it.each([
    ["sam", null],
    ["  Sam.Jones_2-x  ", null],
    ["ab", "Usernames need at least 3 characters."],
    ["  ab  ", "Usernames need at least 3 characters."],
    ["a".repeat(32), null],
    ["a".repeat(33), "Keep usernames under 32 characters."],
    ["sam jones", "Use letters, numbers, dots, dashes or underscores only."],
    ["sám", "Use letters, numbers, dots, dashes or underscores only."],
    ["sam@home", "Use letters, numbers, dots, dashes or underscores only."],
    ["ab!", "Use letters, numbers, dots, dashes or underscores only."],
  ])("%j → %j", (username, expected) => {
    expect(checkUsername(username)).toBe(expected);
  });
});

describe("checkPassword", () => {
  const short = "Use at least 8 characters. The default password is not allowed.";
  const long = "That password is too long; keep it under 200 characters.";
  const own = "That password is your username. Choose something private.";
  it.each([
    ["", "sam", short],
    ["1234567", "sam", short],
    ["12345678", "sam", null],
    ["x".repeat(200), "sam", null],
    ["x".repeat(201), "sam", long],
    ["Samantha", " Samantha ", own],
    ["SAMANTHA1", "samantha", own],
    ["Jordan123", "JORDAN", own],
    ["jordan12", "jordan", null],
    ["jordan1234", "jordan", null],
    ["whatever1", "", null],
    ["whatever1", "   ", null],
    ["short", "short", short],
  ])("%j for %j → %j", (password, username, expected) => {
    expect(checkPassword(password, username)).toBe(expected);
  });
});

describe("passwordChecklist", () => {
  it.each([
    ["", "sam", "", [false, false, false]],
    ["abc", "sam", "", [false, true, true]],
    ["longenough", "sam", "", [true, true, true]],
    ["SAMANTHA", "samantha", "", [true, true, false]],
    ["longenough", "  ", "", [true, true, false]],
    // The default password, typed again, also in other ASCII letter case, is not ticked.
    ["Printed-By-Installer", "admin", "Printed-By-Installer", [true, false, true]],
    ["PRINTED-BY-INSTALLER", "admin", "Printed-By-Installer", [true, false, true]],
    ["Printed-By-Installer!", "admin", "Printed-By-Installer", [true, true, true]],
    ["Ä-longenough", "admin", "ä-longenough", [true, true, true]],
  ])("%j for %j with the default %j → %j", (password, username, defaultPassword, expected) => {
    const rows = passwordChecklist(password, username, defaultPassword);
    expect(rows.map((row) => row.label)).toEqual([
      "At least 8 characters",
      "Not the default password",
      "Not your username",
    ]);
    expect(rows.map((row) => row.met)).toEqual(expected);
  });
});
