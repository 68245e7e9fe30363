// The seven groups of journal methods, shown to the person as the benefits a
// journal serves, with the writing tips offered while a journal of the group
// is being written.
import {
  Compass,
  HeartPulse,
  History,
  ListChecks,
  Palette,
  ShieldCheck,
  Sparkles,
  type LucideIcon,
} from "lucide-react";

export interface JournalGroup {
  name: string;
  description: string;
  icon: LucideIcon;
}

export const journalGroups: readonly JournalGroup[] = [
  {
    name: "Self-Improvement",
    description: "Get to know yourself better by clarifying your thoughts and feelings.",
    icon: Compass,
  },
  {
    name: "Emotional Health",
    description: "Release stored emotions to produce greater emotional health and happiness.",
    icon: HeartPulse,
  },
  { name: "Anxiety Relief", description: "Reduce anxiety by giving shape to what is worrying you.", icon: ShieldCheck },
  {
    name: "Organization",
    description: "Relieve stress and get organized by working out problems on paper.",
    icon: ListChecks,
  },
  { name: "Memory", description: "Sharpen your memory by creating a record of your days.", icon: History },
  { name: "Creativity", description: "Increase your personal creativity.", icon: Palette },
  { name: "Manifestation", description: "Manifest the life you want by focusing your desires.", icon: Sparkles },
];

export const journalGroupTips: Readonly<Record<string, readonly string[]>> = {
  "Self-Improvement": [
    "Write to understand, not to judge yourself.",
    "Ask one honest question and stay with it.",
    "Notice patterns across entries, not just within one.",
    "Keep entries short enough that you come back tomorrow.",
    "Reread last week before you write this week.",
  ],
  "Emotional Health": [
    "Name the feeling before you explain it.",
    "Let the writing be messy; nobody else will read it.",
    "Stop when you feel lighter, not when the page is full.",
    "Write about the body as well as the mind.",
    "Be as kind on the page as you would be to a friend.",
  ],
  "Anxiety Relief": [
    "Five minutes counts as a full entry.",
    "Write the worry down exactly as it sounds in your head.",
    "Separate what you know from what you fear.",
    "End every entry with one small next step.",
    "Close the book when you are done; the worry can wait there.",
  ],
  Organization: [
    "Capture first, sort later.",
    "One line per item keeps the page scannable.",
    "Give every open loop a next action.",
    "Migrate what still matters and let the rest go.",
    "Review at the same time each week.",
  ],
  Memory: [
    "Write the one or two things that mattered, not the whole day.",
    "The details you would otherwise forget are the details worth keeping.",
    "Write it the way you would tell a friend.",
    "Date and place every entry.",
    "Review weekly, while the memories are still warm.",
  ],
  Creativity: [
    "Quantity first; quality comes out of the pile.",
    "Do not reread while you are still making.",
    "Borrow a constraint: one colour, one word, ten minutes.",
    "Keep the mistakes; they are often the start of something.",
    "Show up at the same hour and the ideas learn to meet you.",
  ],
  Manifestation: [
    "Write what you want in the present tense.",
    "Be specific enough that you would recognise it arriving.",
    "Pair every wish with one thing you will do this week.",
    "Notice what already went right, however small.",
    "Read your words aloud before you close the page.",
  ],
};
