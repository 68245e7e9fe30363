// The built-in note templates as the page offers them. The blocks of each
// template are made by the back-end from its id; the catalogue holds names,
// descriptions, icons and categories only.
import {
  artworkAddress,
  categoryImages as categoryPictures,
  templateIconImages as iconPictures,
} from "../theme/artwork";
import { ownEntry } from "./ownEntry";

export interface NoteTemplate {
  id: string;
  name: string;
  description: string;
  icon: string;
  category: string;
}

export const noteTemplates: readonly NoteTemplate[] = [
  {
    id: "daily",
    name: "Daily Journal",
    description: "Plan your day and reflect on your thoughts",
    icon: "sunrise",
    category: "personal",
  },
  {
    id: "daily_reflection",
    name: "Evening Reflection",
    description: "End your day with gratitude and insights",
    icon: "moon",
    category: "personal",
  },
  {
    id: "travel",
    name: "Travel Plans",
    description: "Plan your next adventure with checklists and itinerary",
    icon: "plane",
    category: "personal",
  },
  {
    id: "travel_itinerary",
    name: "Trip Itinerary",
    description: "Detailed day-by-day travel schedule",
    icon: "map",
    category: "personal",
  },
  {
    id: "meeting",
    name: "Meeting Notes",
    description: "Capture discussion points and action items",
    icon: "users",
    category: "work",
  },
  {
    id: "meeting_standup",
    name: "Daily Standup",
    description: "Quick team sync - what you did, doing, blockers",
    icon: "zap",
    category: "work",
  },
  {
    id: "project",
    name: "Project Plan",
    description: "Outline goals, timeline and tasks",
    icon: "target",
    category: "work",
  },
  {
    id: "project_agile",
    name: "Sprint Board",
    description: "Agile sprint planning and tracking",
    icon: "layers",
    category: "work",
  },
  {
    id: "todo",
    name: "To-Do List",
    description: "Track tasks and priorities",
    icon: "checkSquare",
    category: "productivity",
  },
  {
    id: "todo_habit",
    name: "Habit Tracker",
    description: "Build positive habits with daily tracking",
    icon: "flame",
    category: "productivity",
  },
  {
    id: "content_creator",
    name: "Content Calendar",
    description: "Plan and organize your content pipeline",
    icon: "video",
    category: "creative",
  },
  {
    id: "content_creator_script",
    name: "Video Script",
    description: "Script template for videos and podcasts",
    icon: "mic",
    category: "creative",
  },
  {
    id: "writer",
    name: "Writing Project",
    description: "Organize your writing - articles, blogs, books",
    icon: "pen",
    category: "creative",
  },
  {
    id: "writer_story",
    name: "Story Outline",
    description: "Structure your narrative with chapters and scenes",
    icon: "book",
    category: "creative",
  },
  {
    id: "education",
    name: "Study Notes",
    description: "Take organized notes for any subject",
    icon: "graduation",
    category: "education",
  },
  {
    id: "education_course",
    name: "Course Progress",
    description: "Track your learning journey",
    icon: "bookOpen",
    category: "education",
  },
  {
    id: "health",
    name: "Health Tracker",
    description: "Monitor wellness, exercise, and nutrition",
    icon: "heart",
    category: "health",
  },
  {
    id: "health_goal",
    name: "Goal Setting",
    description: "Define and track personal goals",
    icon: "trophy",
    category: "health",
  },
  {
    id: "finance",
    name: "Expense Tracker",
    description: "Log and categorize your spending",
    icon: "wallet",
    category: "finance",
  },
  {
    id: "finance_budget",
    name: "Budget Planner",
    description: "Plan monthly budget and savings goals",
    icon: "piggyBank",
    category: "finance",
  },
  {
    id: "family",
    name: "Family Calendar",
    description: "Coordinate family activities and events",
    icon: "home",
    category: "family",
  },
  {
    id: "family_recipe",
    name: "Recipe Book",
    description: "Collect and organize favorite recipes",
    icon: "chef",
    category: "family",
  },
  {
    id: "family_birthday",
    name: "Birthday Tracker",
    description: "Track birthdays and gift ideas for loved ones",
    icon: "gift",
    category: "family",
  },
  {
    id: "family_chores",
    name: "Chore Chart",
    description: "Organize household chores for the family",
    icon: "clipboardList",
    category: "family",
  },
  {
    id: "personal_weekly",
    name: "Weekly Planning",
    description: "Plan your week with priorities and daily tasks",
    icon: "calendar",
    category: "personal",
  },
  {
    id: "personal_bucket",
    name: "Bucket List",
    description: "Track life goals and adventures to experience",
    icon: "sparkles",
    category: "personal",
  },
  {
    id: "work_client",
    name: "Client Brief",
    description: "Document project requirements and client info",
    icon: "briefcase",
    category: "work",
  },
  {
    id: "work_retro",
    name: "Retrospective",
    description: "Sprint retrospective with team feedback",
    icon: "refresh",
    category: "work",
  },
  {
    id: "prod_weekly_review",
    name: "Weekly Review",
    description: "Review accomplishments and plan next week",
    icon: "chartLine",
    category: "productivity",
  },
  {
    id: "prod_pomodoro",
    name: "Pomodoro Session",
    description: "Track focus sessions and productivity",
    icon: "timer",
    category: "productivity",
  },
  {
    id: "creative_podcast",
    name: "Podcast Episode",
    description: "Plan and outline podcast episodes",
    icon: "mic",
    category: "creative",
  },
  {
    id: "creative_design",
    name: "Design Brief",
    description: "Document design projects and requirements",
    icon: "palette",
    category: "creative",
  },
  {
    id: "edu_book",
    name: "Book Notes",
    description: "Take notes and capture insights from books",
    icon: "book",
    category: "education",
  },
  {
    id: "edu_research",
    name: "Research Log",
    description: "Track research sources and findings",
    icon: "search",
    category: "education",
  },
  {
    id: "health_workout",
    name: "Workout Log",
    description: "Track exercises and workout progress",
    icon: "dumbbell",
    category: "health",
  },
  {
    id: "health_meditation",
    name: "Meditation Journal",
    description: "Log meditation sessions and mindfulness",
    icon: "brain",
    category: "health",
  },
  {
    id: "finance_invest",
    name: "Investment Tracker",
    description: "Monitor your investment portfolio",
    icon: "trendingUp",
    category: "finance",
  },
  {
    id: "finance_debt",
    name: "Debt Payoff Plan",
    description: "Plan and track debt repayment strategy",
    icon: "creditCard",
    category: "finance",
  },
  {
    id: "book_novel",
    name: "Novel - Character Driven",
    description: "Plan a character-driven novel with detailed character arcs",
    icon: "bookHeart",
    category: "books",
  },
  {
    id: "book_nonfiction",
    name: "Non-Fiction Guide",
    description: "Write an expert guide on any topic",
    icon: "graduationCap",
    category: "books",
  },
  {
    id: "book_memoir",
    name: "Memoir",
    description: "Tell your life story with emotional depth",
    icon: "heart",
    category: "books",
  },
  {
    id: "book_scifi",
    name: "Sci-Fi Epic",
    description: "Build an epic science fiction universe",
    icon: "rocket",
    category: "books",
  },
  {
    id: "book_fantasy",
    name: "Fantasy Quest",
    description: "Create an epic fantasy adventure with magic",
    icon: "wand",
    category: "books",
  },
  {
    id: "book_thriller",
    name: "Thriller / Mystery",
    description: "Craft a suspenseful mystery with plot twists",
    icon: "search",
    category: "books",
  },
  {
    id: "book_romance",
    name: "Romance Novel",
    description: "Write a compelling love story with emotional arcs",
    icon: "sparkles",
    category: "books",
  },
  {
    id: "book_business",
    name: "Business Book",
    description: "Share your expertise with actionable insights",
    icon: "briefcase",
    category: "books",
  },
  {
    id: "book_picture",
    name: "Children's Picture Book",
    description: "Create a magical story for young readers",
    icon: "palette",
    category: "books",
  },
  {
    id: "book_selfhelp",
    name: "Self-Help Book",
    description: "Transform readers lives with practical advice",
    icon: "target",
    category: "books",
  },
  {
    id: "gdd_master",
    name: "Game Design Document",
    description: "Ultra-advanced GDD with smart guide for professional game development",
    icon: "gamepad",
    category: "gamedev",
  },
  { id: "empty", name: "Empty Document", description: "Start with a blank page", icon: "file", category: "personal" },
];

export interface TemplateCategory {
  id: string;
  name: string;
}

/** The note page's category chips, after "All Templates". */
export const templateCategories: readonly TemplateCategory[] = [
  { id: "personal", name: "Personal" },
  { id: "work", name: "Work" },
  { id: "productivity", name: "Productivity" },
  { id: "creative", name: "Creative" },
  { id: "education", name: "Education" },
  { id: "health", name: "Health" },
  { id: "finance", name: "Finance" },
  { id: "family", name: "Family" },
  { id: "books", name: "Books" },
  { id: "gamedev", name: "Game Dev" },
];

/** The template gallery's category chips, "All" first. */
export const galleryCategories: readonly { id: string; label: string }[] = [
  { id: "all", label: "All" },
  ...templateCategories.map((category) => ({ id: category.id, label: category.name })),
];

/** Template icon name → its picture; an icon without one shows the file picture. */
export const templateIconImages: Readonly<Record<string, string>> = iconPictures;
/** Category id ("all" and the ten categories) → its picture. */
export const categoryImages: Readonly<Record<string, string>> = categoryPictures;

export const FALLBACK_TEMPLATE_IMAGE = artworkAddress("template-file");

export function templateImage(icon: string): string {
  return ownEntry(templateIconImages, icon) ?? FALLBACK_TEMPLATE_IMAGE;
}

/** The templates of a category in catalogue order; every template for "all". */
export function templatesIn(category: string): NoteTemplate[] {
  return category === "all" ? [...noteTemplates] : noteTemplates.filter((template) => template.category === category);
}

export function categoryName(id: string): string {
  return templateCategories.find((category) => category.id === id)?.name ?? id;
}
