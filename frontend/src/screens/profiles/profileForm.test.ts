import { describe, expect, it } from "vitest";
import { profileOf } from "../../testKit/testProfiles";
import { deletedStatus, deleteQuestion, profileFormProblem, resetStatus, savedStatus } from "./profileForm";

describe("profileFormProblem", () => {
  const base = {
    isNew: true,
    username: "sam.jones",
    displayName: "Sam Jones",
    password: "long enough",
    again: "long enough",
  };
  it.each([
    ["a valid new profile", {}, null],
    ["a username with blanks and capitals", { username: "  Sam.Jones  " }, null],
    ["a short username", { username: "sa" }, "Usernames need at least 3 characters."],
    ["a bad character", { username: "sam jones" }, "Use letters, numbers, dots, dashes or underscores only."],
    [
      "a short password",
      { password: "short", again: "short" },
      "Use at least 8 characters. The default password is not allowed.",
    ],
    [
      "the username and 1",
      { username: "Jordan", password: "jordan1", again: "jordan1" },
      "Use at least 8 characters. The default password is not allowed.",
    ],
    [
      "the username and 1, long enough",
      { username: "samantha", password: "Samantha1", again: "Samantha1" },
      "That password is your username. Choose something private.",
    ],
    ["passwords that differ", { again: "long enougH" }, "The two passwords do not match."],
    [
      "a username problem wins over the password",
      { username: "x", password: "" },
      "Usernames need at least 3 characters.",
    ],
    ["a long display name", { displayName: "x".repeat(61) }, "Keep the display name under 60 characters."],
    ["60 characters after trimming", { displayName: `  ${"x".repeat(60)}  ` }, null],
    ["an edit checks only the display name", { isNew: false, username: "", password: "", again: "x" }, null],
    [
      "an edit with a long display name",
      { isNew: false, displayName: "y".repeat(61) },
      "Keep the display name under 60 characters.",
    ],
  ])("%s", (_name, change, expected) => {
    expect(profileFormProblem({ ...base, ...change })).toBe(expected);
  });
});

describe("status sentences", () => {
  it.each([
    [profileOf({ display_name: "Sam Jones", username: "sam" }), "Sam Jones"],
    [profileOf({ display_name: "  ", username: "sam" }), "sam"],
  ])("name the profile", (profile, name) => {
    expect(savedStatus(profile)).toBe(`Saved ${name}.`);
    expect(resetStatus(profile)).toBe(`${name} must choose a new password at their next sign-in.`);
    expect(deletedStatus(profile)).toBe(`Deleted ${name}.`);
    expect(deleteQuestion(profile)).toBe(`Delete the profile “${name}”? Their notes stay in the vault.`);
  });
});
