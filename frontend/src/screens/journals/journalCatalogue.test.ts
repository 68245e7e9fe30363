import { describe, expect, it } from "vitest";
import { journalGroups, journalGroupTips } from "./journalGroups";
import { GUIDE_TITLE, journalMethods, journalMethodsById } from "./journalMethods";
import { generalJournalPrompts, journalPrompts } from "./journalPrompts";
import { entrySectionIndexes, isJournalMethod } from "./journalEntries";

const GROUPS = [
  "Self-Improvement",
  "Emotional Health",
  "Anxiety Relief",
  "Organization",
  "Memory",
  "Creativity",
  "Manifestation",
];

// id, name, group, the pages after the guide, and how the entry pages are found.
type Entries = { byTitle: string[] } | { byDateLine: string } | "none";
const METHODS: [string, string, string, string[], Entries][] = [
  [
    "journal-reflective",
    "Reflective Journal",
    "Self-Improvement",
    ["Getting Set Up", "Entry 1", "Entry 2", "Entry 3", "Weekly Review"],
    { byTitle: ["Entry 1", "Entry 2", "Entry 3"] },
  ],
  [
    "journal-goal-setting",
    "Goal Setting Journal",
    "Self-Improvement",
    ["The Goal", "Milestones", "Weekly Check-In 1", "Weekly Check-In 2", "Cycle Review"],
    "none",
  ],
  [
    "journal-learning",
    "Learning Journal",
    "Self-Improvement",
    ["What I Am Learning", "Entry 1", "Entry 2", "Entry 3", "Synthesis"],
    { byTitle: ["Entry 1", "Entry 2", "Entry 3"] },
  ],
  [
    "journal-self-inquiry",
    "Self-Inquiry Journal",
    "Self-Improvement",
    ["My Question", "Entry 1", "Entry 2", "Entry 3", "Review"],
    { byTitle: ["Entry 1", "Entry 2", "Entry 3"] },
  ],
  [
    "journal-freewriting",
    "Freewriting Journal",
    "Emotional Health",
    ["My Rules", "Session 1", "Session 2", "Session 3", "Patterns"],
    { byTitle: ["Session 1", "Session 2", "Session 3"] },
  ],
  [
    "journal-emotions",
    "Emotion Journal",
    "Emotional Health",
    ["Entry 1", "Entry 2", "Entry 3", "Emotion Map"],
    { byTitle: ["Entry 1", "Entry 2", "Entry 3"] },
  ],
  [
    "journal-five-whys",
    "5 Whys Journal",
    "Emotional Health",
    ["The Situation", "The Five Whys", "Second Pass", "Root Causes"],
    { byDateLine: "The Situation" },
  ],
  [
    "journal-dream",
    "Dream Journal",
    "Emotional Health",
    ["The Earliest Dream I Remember", "Dream 1", "Dream 2", "Dream 3", "Symbol Index"],
    { byTitle: ["Dream 1", "Dream 2", "Dream 3"] },
  ],
  [
    "journal-rewrite-script",
    "Rewrite the Script",
    "Emotional Health",
    ["The Conversation", "The Rewrite", "The Internal Version", "What This Tells Me"],
    "none",
  ],
  [
    "journal-unsent-letter",
    "Unsent Letter Journal",
    "Emotional Health",
    ["Before You Start", "The Letter", "After the Letter", "Boundaries"],
    "none",
  ],
  [
    "journal-worry",
    "Worry & Concerns Journal",
    "Anxiety Relief",
    ["Right Now", "Entry 1", "Entry 2", "Entry 3", "Worry Review"],
    { byTitle: ["Entry 1", "Entry 2", "Entry 3"] },
  ],
  [
    "journal-gratitude",
    "Gratitude Journal",
    "Anxiety Relief",
    ["Entry 1", "Entry 2", "Entry 3", "Ten Good Things", "Weekly Review"],
    { byTitle: ["Entry 1", "Entry 2", "Entry 3"] },
  ],
  [
    "journal-worst-case",
    "Worst-Case Journal",
    "Anxiety Relief",
    ["The Fear", "All the Way Down", "Where I Still Have a Say", "Coming Back"],
    { byDateLine: "The Fear" },
  ],
  [
    "journal-bullet",
    "Bullet Journal",
    "Organization",
    ["Future Log", "Monthly Log", "Daily Log 1", "Daily Log 2", "Collection: On My Mind", "Monthly Migration"],
    { byTitle: ["Daily Log 1", "Daily Log 2"] },
  ],
  [
    "journal-mindmap",
    "Mindmap Journal",
    "Organization",
    ["Mindmap 1", "Mindmap 2", "Mindmap 3", "Loose Ideas"],
    { byTitle: ["Mindmap 1", "Mindmap 2", "Mindmap 3"] },
  ],
  [
    "journal-rapidwriting",
    "Rapidwriting Journal",
    "Organization",
    ["The Dump", "What Is Actually Here", "The Plan", "Second Dump"],
    { byDateLine: "The Dump" },
  ],
  [
    "journal-end-of-day",
    "End-of-Day Journal",
    "Memory",
    ["Entry 1", "Entry 2", "Entry 3", "Entry 4", "Weekly Read-Back"],
    { byTitle: ["Entry 1", "Entry 2", "Entry 3", "Entry 4"] },
  ],
  [
    "journal-anecdotal",
    "Anecdotal Notes",
    "Memory",
    ["Scene 1", "Scene 2", "Scene 3", "The Story Behind the Scenes"],
    { byTitle: ["Scene 1", "Scene 2", "Scene 3"] },
  ],
  [
    "journal-photo",
    "Photo Journal",
    "Memory",
    ["What I Am Photographing", "Photo 1", "Photo 2", "Photo 3", "Monthly Contact Sheet"],
    { byTitle: ["Photo 1", "Photo 2", "Photo 3"] },
  ],
  [
    "journal-minimalist",
    "Minimalist Journal",
    "Memory",
    ["The Rule", "One Sentence a Day", "The Ones That Still Stand"],
    "none",
  ],
  [
    "journal-travel",
    "Travel Journal",
    "Memory",
    ["Before the Trip", "Itinerary", "Packing & Budget", "Day 1", "Day 2", "Day 3", "After the Trip"],
    { byTitle: ["Day 1", "Day 2", "Day 3"] },
  ],
  [
    "journal-morning-pages",
    "Morning Pages",
    "Creativity",
    ["My Practice", "Morning 1", "Morning 2", "Morning 3", "After a Week"],
    { byTitle: ["Morning 1", "Morning 2", "Morning 3"] },
  ],
  [
    "journal-art",
    "Art Journal",
    "Creativity",
    ["My Supplies", "Page 1", "Page 2", "Page 3", "Favourite Techniques"],
    { byTitle: ["Page 1", "Page 2", "Page 3"] },
  ],
  [
    "journal-sketchnotes",
    "Sketchnote Journal",
    "Creativity",
    ["My Visual Language", "Sketchnote 1", "Sketchnote 2", "Sketchnote 3", "What Improved"],
    "none",
  ],
  [
    "journal-limiting-beliefs",
    "Limiting Beliefs Journal",
    "Manifestation",
    ["My Affirmation", "Page 1", "Page 2", "Page 3", "The Kinder Truth"],
    { byTitle: ["Page 1", "Page 2", "Page 3"] },
  ],
  [
    "journal-blessings",
    "Count Your Blessings",
    "Manifestation",
    ["Ten Things", "Why I Am Grateful for This Person", "One a Day", "Review"],
    { byDateLine: "Ten Things" },
  ],
  [
    "journal-future-letters",
    "Letters to the Future",
    "Manifestation",
    ["Who or What I Am Writing To", "Letter 1", "Letter 2", "Letter to My Future Self", "What Changed"],
    "none",
  ],
  [
    "journal-vision-board",
    "Vision Board Journal",
    "Manifestation",
    ["The Board", "The Words", "Living It", "Daily Review"],
    "none",
  ],
];

const hasDateLine = (body: string) => body.split("\n").some((line) => /^\s*Date:/.test(line));

describe("the journal catalogue", () => {
  it("has the seven groups in order, each with five one-line tips", () => {
    expect(journalGroups.map((g) => g.name)).toEqual(GROUPS);
    expect(Object.keys(journalGroupTips).sort()).toEqual([...GROUPS].sort());
    for (const group of GROUPS) {
      expect(journalGroupTips[group]).toHaveLength(5);
      for (const tip of journalGroupTips[group] ?? []) expect(tip).not.toContain("\n");
    }
    expect(journalGroupTips.Memory).toEqual([
      "Write the one or two things that mattered, not the whole day.",
      "The details you would otherwise forget are the details worth keeping.",
      "Write it the way you would tell a friend.",
      "Date and place every entry.",
      "Review weekly, while the memories are still warm.",
    ]);
    expect(journalGroupTips.Organization).toContain("Capture first, sort later.");
    expect(journalGroupTips["Anxiety Relief"]).toContain("Five minutes counts as a full entry.");
  });

  it("has the 28 methods in order with their names, groups and pages", () => {
    expect(journalMethods.map((m) => [m.id, m.name, m.category, m.sections.slice(1).map((s) => s.title)])).toEqual(
      METHODS.map(([id, name, group, pages]) => [id, name, group, pages]),
    );
    expect(journalMethods.reduce((sum, m) => sum + m.sections.length, 0)).toBe(159);
    for (const method of journalMethods) {
      expect(journalMethodsById.get(method.id)).toBe(method);
      expect(isJournalMethod(method.id)).toBe(true);
      expect(method.sections.length).toBeGreaterThanOrEqual(4);
      expect(method.sections.length).toBeLessThanOrEqual(8);
      expect(method.description).toMatch(/^[^\n]+\.$/);
    }
  });

  it("opens every method with a guide of several paragraphs", () => {
    for (const method of journalMethods) {
      const [guide] = method.sections;
      expect(guide?.title, method.id).toBe(GUIDE_TITLE);
      expect(guide?.body.length, method.id).toBeGreaterThanOrEqual(550);
      expect(guide?.body.length, method.id).toBeLessThanOrEqual(1250);
      expect(guide?.body.split("\n\n").length, method.id).toBeGreaterThanOrEqual(3);
      expect(hasDateLine(guide?.body ?? ""), method.id).toBe(false);
    }
  });

  it("finds each method's entry pages by title, by the first date line, or not at all", () => {
    for (const [id, , , , entries] of METHODS) {
      const titles = entrySectionIndexes(id).map((i) => journalMethodsById.get(id)?.sections[i]?.title);
      if (entries === "none") {
        expect(titles, id).toEqual([]);
      } else if ("byTitle" in entries) {
        expect(titles, id).toEqual(entries.byTitle);
      } else {
        expect(titles, id).toEqual([entries.byDateLine]);
        const sections = journalMethodsById.get(id)?.sections ?? [];
        const at = sections.findIndex((s) => s.title === entries.byDateLine);
        expect(sections[at]?.body.split("\n")[0], id).toBe("Date:");
        expect(
          sections.slice(0, at).some((s) => hasDateLine(s.body)),
          id,
        ).toBe(false);
      }
    }
  });

  it("keeps the method descriptions the catalogue quotes", () => {
    const quoted: [string, string][] = [
      ["journal-reflective", "Let your mind wander over the day and write down what surfaces."],
      ["journal-five-whys", "Ask why five times to get from a reaction to its real cause."],
      ["journal-minimalist", "One thought per page, one sentence. Nothing more than that."],
      ["journal-travel", "Plan the trip in advance, then capture it while you are there."],
    ];
    for (const [id, description] of quoted) expect(journalMethodsById.get(id)?.description).toBe(description);
    expect(journalMethodsById.get("journal-reflective")?.sections[2]?.body).toBe(
      "Date:\n\nWhat happened?\n\nWhat was its impact on me?\n\nWhat did I learn?\n\nWhat are the implications?",
    );
  });

  it("has five prompts for every method and the general prompts", () => {
    expect(Object.keys(journalPrompts)).toEqual(journalMethods.map((m) => m.id));
    const all = Object.values(journalPrompts).flat();
    expect(all).toHaveLength(140);
    for (const prompts of Object.values(journalPrompts)) expect(prompts).toHaveLength(5);
    for (const prompt of all) expect(prompt).toMatch(/^[^\n]+[?.]$/);
    expect(journalPrompts["journal-reflective"]).toEqual([
      "What happened today that you have not made sense of yet?",
      "Which moment today had the biggest impact on you, and why?",
      "What did today teach you that yesterday could not?",
      "What would you do differently if you lived today again?",
      "Which small thing kept returning to your thoughts today?",
    ]);
    expect(generalJournalPrompts).toEqual([
      "What is worth remembering about today?",
      "What are you noticing that you would otherwise let pass?",
      "What do you want to think about more carefully?",
      "What is asking for your attention today?",
      "What would you tell someone about this day?",
    ]);
  });

  it("recognises a journal by exact method id only", () => {
    for (const id of ["journal-", "journal-unknown", "Journal-reflective", "novel", "", null, undefined]) {
      expect(isJournalMethod(id)).toBe(false);
    }
  });
});
