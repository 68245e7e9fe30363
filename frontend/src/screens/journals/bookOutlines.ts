// The five book outlines: title page, front matter, parts, chapters and back
// matter, each page filled with placeholder text to write over.
import { countWords, type Page } from "./journalEntries";

export interface BookOutline {
  id: string;
  name: string;
  description: string;
  pages: readonly string[];
}

export const bookOutlines: readonly BookOutline[] = [
  {
    id: "novel",
    name: "Novel",
    description: "Character-driven fiction with chapter structure",
    pages: [
      "Title Page",
      "Dedication",
      "Part One: The Beginning",
      "Chapter 1",
      "Chapter 2",
      "Chapter 3",
      "Part Two: The Middle",
      "Chapter 4",
      "Chapter 5",
      "Chapter 6",
      "Part Three: The End",
      "Chapter 7",
      "Chapter 8",
      "Epilogue",
      "About the Author",
    ],
  },
  {
    id: "memoir",
    name: "Memoir",
    description: "Personal narrative with reflective structure",
    pages: [
      "Title Page",
      "Foreword",
      "Prologue",
      "Part One: Origins",
      "Chapter 1: Early Years",
      "Chapter 2: Coming of Age",
      "Part Two: Journey",
      "Chapter 3: Finding Purpose",
      "Chapter 4: Challenges",
      "Part Three: Wisdom",
      "Chapter 5: Reflections",
      "Epilogue: Looking Back",
      "Acknowledgments",
    ],
  },
  {
    id: "scifi",
    name: "Sci-Fi Epic",
    description: "Science fiction with world-building elements",
    pages: [
      "Title Page",
      "Map & Timeline",
      "Prologue: The Incident",
      "Part One: A New World",
      "Chapter 1: Discovery",
      "Chapter 2: First Contact",
      "Part Two: Conflict",
      "Chapter 3: The Threat",
      "Chapter 4: Alliance",
      "Part Three: Resolution",
      "Chapter 5: The Battle",
      "Epilogue: New Dawn",
      "Appendix: Technology",
    ],
  },
  {
    id: "fantasy",
    name: "Fantasy Quest",
    description: "Epic fantasy with magical elements",
    pages: [
      "Title Page",
      "Map",
      "Prologue: The Prophecy",
      "Part One: The Call",
      "Chapter 1: The Ordinary World",
      "Chapter 2: The Call to Adventure",
      "Part Two: Trials",
      "Chapter 3: Mentors and Allies",
      "Chapter 4: The First Ordeal",
      "Part Three: The Final Battle",
      "Chapter 5: The Dark Tower",
      "Epilogue: The Return",
      "Appendix: Characters & Places",
    ],
  },
  {
    id: "thriller",
    name: "Thriller/Mystery",
    description: "Suspenseful mystery with plot twists",
    pages: [
      "Title Page",
      "Prologue: The Crime",
      "Part One: Investigation",
      "Chapter 1: The Discovery",
      "Chapter 2: First Clues",
      "Chapter 3: The Suspects",
      "Part Two: Complications",
      "Chapter 4: A Dead End",
      "Chapter 5: The Plot Thickens",
      "Part Three: Resolution",
      "Chapter 6: The Reveal",
      "Chapter 7: Justice",
      "Epilogue",
    ],
  },
];

export const bookTemplatesById: ReadonlyMap<string, BookOutline> = new Map(bookOutlines.map((o) => [o.id, o]));

export const BOOK_WRITING_TIPS: readonly string[] = [
  "Start each scene with a hook that grabs the reader’s attention",
  "Use dialogue to reveal character and advance the plot",
  "Show emotions through actions and body language, not just telling",
  "Vary sentence length to create rhythm and pacing",
  "End scenes and chapters with tension to keep readers turning pages",
];

const paragraphs = (...parts: string[]) => parts.join("\n\n");

/** The placeholder text of an outline page, by its title. */
export function pagePlaceholder(title: string): string {
  if (title === "Title Page") {
    return paragraphs("[TITLE]", "[Your Book Title]", "[Subtitle if applicable]", "", "", "", "by", "[Author Name]");
  }
  if (title === "Dedication") {
    return paragraphs(
      "[Your dedication text]",
      "Example:",
      "For my family,\nwhose love and support made this possible.",
    );
  }
  if (title === "Prologue" || title === "Foreword") {
    return paragraphs(
      "[Opening section that sets up the story]",
      "[Use this space to hook the reader and introduce the world or situation]",
    );
  }
  if (title.startsWith("Part"))
    return paragraphs(`[Part Title: ${title}]`, "[Optional epigraph or quote]", "[Transition text]");
  if (title.startsWith("Chapter")) {
    return paragraphs(
      "[Chapter content]",
      [
        "[Start writing your scene here. Remember to:",
        "- Hook the reader with an engaging opening",
        "- Develop your characters through action and dialogue",
        "- Build tension and conflict",
        "- Show, don't tell]",
      ].join("\n"),
    );
  }
  if (title === "Epilogue") return paragraphs("[Epilogue]", "[Conclude your story with resolution and reflection]");
  if (title === "About the Author" || title === "Acknowledgments") {
    return paragraphs("[Author bio and acknowledgments]", "[Tell readers about yourself and thank those who helped]");
  }
  if (title.includes("Map") || title.includes("Timeline")) return "[Visual placeholders - add images or descriptions]";
  return paragraphs(`[${title}]`, "[Your content here]");
}

/** The pages of a new book from an outline, each with its placeholder text. */
export function scaffoldOutline(outlineId: string): Page[] {
  const now = Date.now();
  return (bookTemplatesById.get(outlineId)?.pages ?? []).map((title, order) => {
    const content = pagePlaceholder(title);
    return { id: `ch_${now}_${order}`, title, content, order, wordCount: countWords(content) };
  });
}
