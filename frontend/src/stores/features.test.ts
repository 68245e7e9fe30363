import { describe, expect, it } from "vitest";
import { allFeatureIds, allowedFeatureIds, featureCatalogue, hasFeature, isAdmin, visibleFeatures } from "./features";
import { profileOf } from "../testKit/testProfiles";

describe("feature catalogue", () => {
  it("lists the 21 features in sidebar order with unique ids and paths", () => {
    expect(allFeatureIds).toEqual([
      "dashboard",
      "documents",
      "search",
      "tags",
      "daily",
      "trash",
      "graph",
      "health",
      "notes",
      "collections",
      "family-tree",
      "tasks",
      "timeline",
      "ask",
      "kanban",
      "calendar",
      "whiteboard",
      "reading",
      "book-creator",
      "agents",
      "discord",
    ]);
    expect(new Set(featureCatalogue.map((f) => f.path)).size).toBe(21);
  });

  it.each([
    ["health", "Vault Health", "/vault-health"],
    ["notes", "All notes", "/library"],
    ["reading", "The Library", "/reading"],
    ["family-tree", "Family Tree", "/family-tree"],
  ])("%s is %s at %s", (id, label, path) => {
    const feature = featureCatalogue.find((f) => f.id === id);
    expect(feature?.label).toBe(label);
    expect(feature?.path).toBe(path);
  });
});

describe("allowedFeatureIds and visibleFeatures", () => {
  const cases: Array<[string, ReturnType<typeof profileOf> | null, string[]]> = [
    ["no profile", null, []],
    ["features null means every feature", profileOf({ features: null }), [...allFeatureIds]],
    ["an empty list means none", profileOf({ features: [] }), []],
    ["catalogue order, not list order", profileOf({ features: ["tasks", "daily"] }), ["daily", "tasks"]],
    ["unknown ids are ignored", profileOf({ features: ["graph", "zz-unknown", "graph"] }), ["graph"]],
    ["ids are exact", profileOf({ features: ["Graph", " tasks"] }), []],
  ];
  it.each(cases)("%s", (_name, profile, expected) => {
    expect([...allowedFeatureIds(profile)]).toEqual(expected);
    expect(visibleFeatures(profile).map((f) => f.id)).toEqual(expected);
  });

  it("hasFeature follows the allowed set", () => {
    const profile = profileOf({ features: ["tasks", "daily"] });
    expect(hasFeature(profile, "tasks")).toBe(true);
    expect(hasFeature(profile, "graph")).toBe(false);
    expect(hasFeature(null, "dashboard")).toBe(false);
    expect(hasFeature(profileOf({ features: ["zz"] }), "zz")).toBe(false);
  });
});

describe("profile functions", () => {
  it.each([
    ["admin", true],
    ["member", false],
    ["Admin", false],
    ["admin ", false],
  ])("isAdmin of role %j is %s", (role, expected) => {
    expect(isAdmin(profileOf({ role }))).toBe(expected);
  });

  it("isAdmin of no profile is false", () => {
    expect(isAdmin(null)).toBe(false);
  });
});
