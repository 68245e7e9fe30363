import { describe, expect, it } from "vitest";
import { profileDisplayName, profileInitials } from "./profileNames";
import { profileOf } from "../testKit/testProfiles";

describe("profile names", () => {
  it.each([
    ["  Sam Jones  ", "sam", "Sam Jones"],
    ["   ", "sam", "sam"],
    ["", "", ""],
  ])("profileDisplayName(%j, %j) is %j", (display_name, username, expected) => {
    expect(profileDisplayName(profileOf({ display_name, username }))).toBe(expected);
  });

  it.each([
    ["Sam Jones", "sam", "SJ"],
    ["sam", "x", "SA"],
    ["  ada  lovelace  byron ", "ada", "AB"],
    ["", "quinn", "QU"],
    ["   ", "   ", "?"],
    ["", "", "?"],
    ["é", "x", "É"],
    ["😀😁 smile", "x", "😀S"],
    ["😀😁", "x", "😀😁"],
    ["ßig", "x", "SSI"],
  ])("profileInitials(%j, %j) is %j", (display_name, username, expected) => {
    expect(profileInitials(profileOf({ display_name, username }))).toBe(expected);
  });

  it("profileInitials of no profile is ?", () => {
    expect(profileInitials(null)).toBe("?");
  });
});
