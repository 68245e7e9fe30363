// The 28 journal methods: each opens with a guide on how to use it, then the
// journal's pages in the order they are used (setting-up pages, entry pages,
// review pages). Page bodies are fill-in forms, one label a paragraph.

export interface JournalSection {
  title: string;
  body: string;
}

export interface JournalMethod {
  id: string;
  name: string;
  description: string;
  category: string;
  sections: readonly JournalSection[];
}

export const GUIDE_TITLE = "How to Use This Journal";

/** Paragraphs separated by one empty line. */
const form = (...paragraphs: string[]) => paragraphs.join("\n\n");
const page = (title: string, ...paragraphs: string[]): JournalSection => ({ title, body: form(...paragraphs) });
const guide = (...paragraphs: string[]) => page(GUIDE_TITLE, ...paragraphs);
/** The same form under several numbered titles. */
const repeated = (titles: string[], body: string): JournalSection[] => titles.map((title) => ({ title, body }));

const REFLECTIVE_ENTRY = form(
  "Date:",
  "What happened?",
  "What was its impact on me?",
  "What did I learn?",
  "What are the implications?",
);

export const journalMethods: readonly JournalMethod[] = [
  {
    id: "journal-reflective",
    name: "Reflective Journal",
    description: "Let your mind wander over the day and write down what surfaces.",
    category: "Self-Improvement",
    sections: [
      guide(
        "A reflective journal is a place to slow down after something has happened and look at it again. Instead of recording events, you ask what they meant to you, and you let one thought lead to the next.",
        "Reflection turns experience into learning. Writing it down keeps you honest: a thought on paper can be questioned, revisited and compared with the next one.",
        "To begin:\n• Pick a quiet ten minutes at the end of the day.\n• Write the facts first, then your reaction.\n• Finish with one thing you will carry into tomorrow.",
        "Expect the first entries to feel stiff. After a week or two the writing loosens, and you will start to recognise your own habits of mind on the page.",
        "Tools needed: a notebook or this journal, and a pen you like.",
      ),
      page(
        "Getting Set Up",
        "Why I am keeping this journal:",
        "When I will write:",
        "Where I will write:",
        "What I hope to notice over the next month:",
      ),
      ...repeated(["Entry 1", "Entry 2", "Entry 3"], REFLECTIVE_ENTRY),
      page(
        "Weekly Review",
        "Themes that came up this week:",
        "What surprised me?",
        "What I keep avoiding:",
        "One change for next week:",
      ),
    ],
  },
  {
    id: "journal-goal-setting",
    name: "Goal Setting Journal",
    description: "Name one goal, break it into milestones and check in every week.",
    category: "Self-Improvement",
    sections: [
      guide(
        "A goal setting journal holds one goal at a time over a cycle of about thirteen weeks. You write the goal down in plain words, split it into milestones you can see, and check in once a week to record progress and adjust the plan.",
        "Goals that are written down are clearer and easier to keep. The weekly check-in catches drift early, while it is still cheap to correct.",
        "To begin:\n• Write the goal as a result you could point to.\n• Choose three to five milestones.\n• Put the weekly check-in in your calendar.",
        "Keep the goal visible: copy it onto the first line of every check-in. If the goal itself turns out to be wrong, say so in the cycle review and choose a better one.",
        "Tools needed: this journal and a calendar.",
      ),
      page(
        "The Goal",
        "My goal, in one sentence:",
        "Why it matters to me:",
        "How I will know I have reached it:",
        "The deadline:",
      ),
      page("Milestones", "1.", "2.", "3.", "4.", "5.", "What could get in the way?"),
      ...repeated(
        ["Weekly Check-In 1", "Weekly Check-In 2"],
        form("Week of:", "Progress since last week:", "What worked?", "What did not?", "Next week's focus:"),
      ),
      page(
        "Cycle Review",
        "Did I reach the goal?",
        "What I learned about how I work:",
        "What I will keep doing:",
        "The next goal:",
      ),
    ],
  },
  {
    id: "journal-learning",
    name: "Learning Journal",
    description: "Record what you study, how it clicks and where it still feels fuzzy.",
    category: "Self-Improvement",
    sections: [
      guide(
        "A learning journal follows a subject you are studying, a course, a skill or a craft. After each session you write down what you covered, what became clear and what is still unclear.",
        "Putting a new idea into your own words is one of the surest ways to remember it. The record also shows you how far you have come when progress feels slow.",
        "To begin:\n• Name the subject and why you are learning it.\n• Write after every study session, even briefly.\n• Mark the questions you cannot answer yet.",
        "Be honest about confusion. A page that says exactly where you got lost is more useful later than a neat summary of things you already understood.",
        "Tools needed: this journal and your study materials.",
      ),
      page(
        "What I Am Learning",
        "The subject:",
        "Why I am learning it:",
        "What I already know:",
        "What I want to be able to do:",
      ),
      ...repeated(
        ["Entry 1", "Entry 2", "Entry 3"],
        form("Date:", "What I studied:", "What clicked?", "What is still fuzzy?", "A question to bring next time:"),
      ),
      page("Synthesis", "The three most important ideas so far:", "How they connect:", "Where I want to go deeper:"),
    ],
  },
  {
    id: "journal-self-inquiry",
    name: "Self-Inquiry Journal",
    description: "Return to one question about yourself until the answer grows clear.",
    category: "Self-Improvement",
    sections: [
      guide(
        "A self-inquiry journal starts from a single question about yourself, such as what you really want from your work or why a certain situation unsettles you. You return to the same question entry after entry and write whatever answer comes.",
        "Answers change when you give them time. Over several entries the first easy answer gives way to truer ones, and you begin to see what sits underneath.",
        "To begin:\n• Choose a question that matters to you now.\n• Write it at the top of each entry.\n• Answer quickly and without editing.",
        "Do not hurry towards a conclusion. Some questions need many entries before the answer underneath the first one comes into view.",
        "Tools needed: this journal and some uninterrupted time.",
      ),
      page("My Question", "The question I am asking myself:", "Why this question, why now?", "My first answer:"),
      ...repeated(
        ["Entry 1", "Entry 2", "Entry 3"],
        form(
          "Date:",
          "Today's answer:",
          "What felt true?",
          "What felt like a performance?",
          "What I want to ask next:",
        ),
      ),
      page("Review", "How my answer has changed:", "What I now believe:", "What I will do about it:"),
    ],
  },
  {
    id: "journal-freewriting",
    name: "Freewriting Journal",
    description: "Write without stopping for a set time and see what comes out.",
    category: "Emotional Health",
    sections: [
      guide(
        "Freewriting means writing continuously for a fixed time without stopping, correcting or rereading. If nothing comes, you write that nothing comes until something does.",
        "Because the inner critic has no time to interfere, feelings and ideas that are usually held back reach the page. Many people find it calms them and clears their head.",
        "To begin:\n• Set a timer for ten or fifteen minutes.\n• Keep the pen moving until it rings.\n• Only afterwards, underline anything that surprised you.",
        "Spelling, grammar and sense do not matter here. What matters is that the hand keeps moving and the judging part of you stays out of the room.",
        "Tools needed: a timer, this journal and a fast pen.",
      ),
      page(
        "My Rules",
        "How long each session lasts:",
        "When I will write:",
        "What I will do when I get stuck:",
        "Who may read this (probably nobody):",
      ),
      ...repeated(
        ["Session 1", "Session 2", "Session 3"],
        form(
          "Date:          Minutes written:",
          "[Write without stopping until the time is up.]",
          "Afterwards, what surprised me?",
        ),
      ),
      page(
        "Patterns",
        "Words and themes that keep appearing:",
        "Feelings that came out:",
        "Something I want to explore on purpose:",
      ),
    ],
  },
  {
    id: "journal-emotions",
    name: "Emotion Journal",
    description: "Name each feeling, trace where it came from and what it asked of you.",
    category: "Emotional Health",
    sections: [
      guide(
        "An emotion journal helps you notice and name what you feel. Each entry records one emotion: what set it off, where you felt it in your body and what it seemed to want from you.",
        "Naming a feeling lowers its intensity and makes it easier to respond rather than react. Over time the entries form a map of what moves you.",
        "To begin:\n• Write when a feeling is strong, or once a day.\n• Use the most exact word you can find.\n• Rate its strength from 1 to 10.",
        "There are no wrong feelings in this journal. Write down the uncomfortable ones as carefully as the pleasant ones; they usually have more to tell you.",
        "Tools needed: this journal and a list of feeling words if you like one.",
      ),
      ...repeated(
        ["Entry 1", "Entry 2", "Entry 3"],
        form(
          "Date:",
          "The feeling:",
          "Strength (1-10):",
          "What set it off?",
          "Where I felt it in my body:",
          "What it wanted from me:",
        ),
      ),
      page(
        "Emotion Map",
        "Feelings I had most often:",
        "Situations that trigger them:",
        "What helps me come back to calm:",
      ),
    ],
  },
  {
    id: "journal-five-whys",
    name: "5 Whys Journal",
    description: "Ask why five times to get from a reaction to its real cause.",
    category: "Emotional Health",
    sections: [
      guide(
        "The five whys is a simple technique borrowed from problem solving. You start from a reaction you had, ask why it happened, then ask why again of the answer, five times in all.",
        "The first answer is usually the obvious one; the fifth is often the real cause. Writing each step down stops you from jumping to a comfortable conclusion.",
        "To begin:\n• Describe one situation briefly.\n• Ask why and answer in one sentence.\n• Repeat until you reach something you can act on.",
        "Answer each why with what is true, not what sounds good. If you reach a cause that blames only someone else, ask one more why about your own part.",
        "Tools needed: this journal and ten calm minutes.",
      ),
      page("The Situation", "Date:", "What happened:", "How I reacted:", "What I felt, in one word:"),
      page("The Five Whys", "1. Why?", "2. Why?", "3. Why?", "4. Why?", "5. Why?"),
      page(
        "Second Pass",
        "Read the chain again. Where did I guess instead of know?",
        "A different answer at that step:",
        "Where that leads:",
      ),
      page("Root Causes", "The cause I found:", "How often it shows up:", "One thing I can change:"),
    ],
  },
  {
    id: "journal-dream",
    name: "Dream Journal",
    description: "Catch your dreams before they fade and watch their symbols recur.",
    category: "Emotional Health",
    sections: [
      guide(
        "A dream journal is kept beside the bed and written in the first minutes after waking, before the dream fades. You note what happened, who was there, the setting and how it felt.",
        "Recording dreams improves how many you remember. Over weeks, recurring places, people and symbols appear, and they often echo what occupies you during the day.",
        "To begin:\n• Keep the journal and a pen within reach.\n• Write before you check your phone.\n• Even a single image is worth noting.",
        "Do not try to interpret the dream while you record it. Meaning is easier to see later, when you can read several dreams side by side in the symbol index.",
        "Tools needed: this journal, a pen and a dim light.",
      ),
      page("The Earliest Dream I Remember", "What happened in it:", "How old I was:", "Why I think it stayed with me:"),
      ...repeated(
        ["Dream 1", "Dream 2", "Dream 3"],
        form(
          "Date:",
          "What happened:",
          "People and places:",
          "How it felt:",
          "Symbols I noticed:",
          "Links to my waking life:",
        ),
      ),
      page(
        "Symbol Index",
        "Symbol – what it might mean to me:",
        "Symbol – what it might mean to me:",
        "Symbol – what it might mean to me:",
      ),
    ],
  },
  {
    id: "journal-rewrite-script",
    name: "Rewrite the Script",
    description: "Replay a hard conversation and write the version you wish had happened.",
    category: "Emotional Health",
    sections: [
      guide(
        "Rewrite the script works with a conversation that went badly or still bothers you. You first write it down as it happened, then write it again the way you wish it had gone, and finally write the version you speak to yourself.",
        "Replaying a conversation in your head changes little. Writing a new version gives you words you can use next time and often softens the old sting.",
        "To begin:\n• Choose one conversation, not a whole relationship.\n• Write both sides as honestly as you can.\n• Be generous to yourself in the rewrite.",
        "The point is not to prove who was right. It is to find words you can live with and to understand what you needed in that moment.",
        "Tools needed: this journal and a private place to write.",
      ),
      page("The Conversation", "Who it was with:", "What was said, as I remember it:", "How I felt afterwards:"),
      page("The Rewrite", "What I wish I had said:", "What I wish they had said:", "How it would have ended:"),
      page("The Internal Version", "What I have been telling myself about it since:", "A kinder way to tell it:"),
      page("What This Tells Me", "What I need in conversations like this:", "What I will try next time:"),
    ],
  },
  {
    id: "journal-unsent-letter",
    name: "Unsent Letter Journal",
    description: "Write the letter you will never send and say everything in it.",
    category: "Emotional Health",
    sections: [
      guide(
        "An unsent letter is written to someone, living or not, knowing that it will never be sent. Because nobody will read it, you can say everything: the anger, the thanks, the questions that never got asked.",
        "Putting unfinished feelings into a letter gives them a shape and an ending. Many people feel lighter afterwards and clearer about what they still need.",
        "To begin:\n• Decide who the letter is to.\n• Write as if they could hear every word.\n• Afterwards, decide what to do with it: keep, rewrite or tear up.",
        "Write by hand if you can, and do not stop to soften anything. You can always decide afterwards what, if anything, you want to say in person.",
        "Tools needed: this journal and a quiet hour.",
      ),
      page("Before You Start", "Who I am writing to:", "What I have never said:", "What I hope to feel afterwards:"),
      page("The Letter", "Dear", "[Say everything. Nobody will read this but you.]", "Signed,"),
      page("After the Letter", "How I feel now:", "What surprised me as I wrote:", "What I will do with the letter:"),
      page(
        "Boundaries",
        "What I need from this relationship now:",
        "What I will no longer accept:",
        "What I am ready to let go of:",
      ),
    ],
  },
  {
    id: "journal-worry",
    name: "Worry & Concerns Journal",
    description: "Park your worries on the page and sort what you can act on.",
    category: "Anxiety Relief",
    sections: [
      guide(
        "A worry journal gives your worries a fixed place and a fixed time. Once a day you write down what is on your mind, sort it into what you can influence and what you cannot, and choose one small step.",
        "Worries shrink when they are written down: they stop circling and become things you can look at. Knowing there is a time for them makes it easier to set them aside the rest of the day.",
        "To begin:\n• Choose a fifteen-minute worry slot.\n• Write every worry, large or small.\n• Close the journal when the slot is over.",
        "Keep the entries brief and concrete. A worry written as a single sentence is easier to look at than one spread across a page of what-ifs.",
        "Tools needed: this journal and a timer.",
      ),
      page(
        "Right Now",
        "What is worrying you most right now?",
        "How long has it been on your mind?",
        "What is the worst that could happen?",
      ),
      ...repeated(
        ["Entry 1", "Entry 2", "Entry 3"],
        form(
          "Date:",
          "Which worry keeps coming back, and what does it say?",
          "What I can influence:",
          "What I cannot:",
          "One small step:",
        ),
      ),
      page("Worry Review", "Worries that came true:", "Worries that did not:", "What I learned about my worrying:"),
    ],
  },
  {
    id: "journal-gratitude",
    name: "Gratitude Journal",
    description: "Note three good things each day and train your eye for them.",
    category: "Anxiety Relief",
    sections: [
      guide(
        "A gratitude journal collects the good things of each day: three of them, however small. A warm cup of tea counts as much as good news.",
        "Looking for good things trains your attention to find them. Studies of the practice report better sleep, lower stress and a steadier mood after a few weeks.",
        "To begin:\n• Write at the same time each day.\n• Be specific: not just family but the call with your sister.\n• Add why each thing mattered.",
        "On hard days the list may feel forced; write it anyway. Small things count, and noticing them on difficult days is where the practice does most of its work.",
        "Tools needed: this journal and a few minutes before bed.",
      ),
      ...repeated(
        ["Entry 1", "Entry 2", "Entry 3"],
        form("Date:", "Three good things:", "1.", "2.", "3.", "Why they mattered:"),
      ),
      page("Ten Good Things", "1.", "2.", "3.", "4.", "5.", "6.", "7.", "8.", "9.", "10."),
      page(
        "Weekly Review",
        "The best moment of the week:",
        "A person I am grateful for:",
        "Something I took for granted:",
      ),
    ],
  },
  {
    id: "journal-worst-case",
    name: "Worst-Case Journal",
    description: "Follow a fear all the way down and find where you still have a say.",
    category: "Anxiety Relief",
    sections: [
      guide(
        "The worst-case journal takes one fear and follows it deliberately to its end: if this happened, then what, and then what? At each step you note how likely it is and what you could do.",
        "Fears are loudest when they stay vague. Spelled out, the worst case is usually survivable and the steps towards it offer many places to act.",
        "To begin:\n• Name one specific fear.\n• Walk through it step by step, calmly.\n• Finish by coming back to the present.",
        "Go slowly and stop if it becomes too much. The aim is to make the fear smaller by seeing it whole, not to frighten yourself further.",
        "Tools needed: this journal and someone to talk to afterwards if you need it.",
      ),
      page("The Fear", "Date:", "What I am afraid of:", "How likely it feels (0-100%):", "How likely it is, honestly:"),
      page("All the Way Down", "If that happened, then:", "And then:", "And then:", "The very worst case:"),
      page("Where I Still Have a Say", "Steps where I could act:", "People who could help:", "What I would do first:"),
      page("Coming Back", "Three things that are true right now:", "How I feel after writing this:"),
    ],
  },
  {
    id: "journal-bullet",
    name: "Bullet Journal",
    description: "Plan, track and migrate tasks with quick bullets and logs.",
    category: "Organization",
    sections: [
      guide(
        "The bullet journal is a quick way of logging tasks, events and notes with short bullets. A future log holds the months ahead, a monthly log the month, and daily logs the day; unfinished tasks are migrated forward or dropped.",
        "Rapid logging keeps everything in one place without the weight of a planner. Migrating by hand forces you to ask whether each task is still worth doing.",
        "To begin:\n• Use • for tasks, ○ for events and – for notes.\n• Mark a finished task with x and a migrated one with >.\n• Review at the end of each month.",
        "Keep the system simple at first. Add collections and trackers only when you find you need them, and let pages that no longer help quietly end.",
        "Tools needed: this journal and a pen; a ruler if you like straight lines.",
      ),
      page("Future Log", "This month:", "Next month:", "The month after:", "Later:"),
      page("Monthly Log", "Month:", "Events:", "Tasks:", "Goals for the month:"),
      ...repeated(["Daily Log 1", "Daily Log 2"], form("Date:", "• Tasks:", "○ Events:", "– Notes:")),
      page("Collection: On My Mind", "Ideas:", "Things to look up:", "Things to buy:"),
      page("Monthly Migration", "Tasks to carry over:", "Tasks to drop:", "What the month taught me:"),
    ],
  },
  {
    id: "journal-mindmap",
    name: "Mindmap Journal",
    description: "Put a topic in the middle and branch out ideas around it.",
    category: "Organization",
    sections: [
      guide(
        "A mindmap puts one topic in the middle of the page and branches ideas out from it: main branches for the big themes, smaller twigs for details. In this journal each entry is one map, written here as a list of branches.",
        "Mindmaps match the way ideas connect in the head. They make it easier to see the shape of a problem and where the gaps are.",
        "To begin:\n• Write the central topic.\n• Add three to six main branches.\n• Add details under each branch without judging them.",
        "Work fast and do not worry about neatness. A messy map that shows how ideas connect is worth more than a tidy list that hides it.",
        "Tools needed: this journal, or paper and coloured pens for drawing the map.",
      ),
      ...repeated(
        ["Mindmap 1", "Mindmap 2", "Mindmap 3"],
        form("Date:", "Central topic:", "Branch 1:", "Branch 2:", "Branch 3:", "Connections I noticed:"),
      ),
      page("Loose Ideas", "Ideas that did not fit anywhere yet:", "Topics for a future map:"),
    ],
  },
  {
    id: "journal-rapidwriting",
    name: "Rapidwriting Journal",
    description: "Dump everything on your mind at speed, then sort it into a plan.",
    category: "Organization",
    sections: [
      guide(
        "Rapidwriting is a brain dump at speed: everything that is taking up space in your head goes onto the page in no order. Only then do you read it back, sort it and turn it into a plan.",
        "An overloaded mind spends energy holding things. Once they are on paper, you can see which are tasks, which are worries and which can simply go.",
        "To begin:\n• Write for five minutes without sorting.\n• Then group what you wrote.\n• Pick the three things that matter most.",
        "Speed is the point: the faster you write, the less you filter. Sorting comes afterwards, when the page is full and your head is quieter.",
        "Tools needed: this journal and a timer.",
      ),
      page(
        "The Dump",
        "Date:",
        "[Everything that is taking up space, in no order, at speed. Do not read it back yet.]",
      ),
      page("What Is Actually Here", "Tasks:", "Worries:", "Ideas:", "Things to let go:"),
      page("The Plan", "1.", "2.", "3.", "What I will not do this week:"),
      page("Second Dump", "Date:", "[What is on my mind now that the plan is written?]"),
    ],
  },
  {
    id: "journal-end-of-day",
    name: "End-of-Day Journal",
    description: "Close each day with a few lines on what happened and what mattered.",
    category: "Memory",
    sections: [
      guide(
        "An end-of-day journal is a short record written just before sleep. You note what happened, one moment worth keeping and how the day felt, in a few lines rather than pages.",
        "Small daily notes add up to a real memory of your life. Months later, a single line can bring back a whole day that would otherwise be gone.",
        "To begin:\n• Keep it short so you never skip it.\n• Write one concrete detail.\n• Read the week back on Sunday.",
        "Aim for honesty rather than completeness. A plain line about an ordinary day is still a memory you would otherwise lose, and it takes only a minute.",
        "Tools needed: this journal by the bed.",
      ),
      ...repeated(
        ["Entry 1", "Entry 2", "Entry 3", "Entry 4"],
        form("Date:", "What happened:", "The moment worth keeping:", "How the day felt:"),
      ),
      page(
        "Weekly Read-Back",
        "The day I remember best:",
        "Something I had already forgotten:",
        "What I want more of:",
      ),
    ],
  },
  {
    id: "journal-anecdotal",
    name: "Anecdotal Notes",
    description: "Capture small scenes as they happen, with who, where and what was said.",
    category: "Memory",
    sections: [
      guide(
        "Anecdotal notes capture small scenes: a funny exchange at the table, a child's question, a stranger's kindness. Each note records who was there, where it happened and what was said, as close to word for word as you can.",
        "Scenes are what we retell. Writing them soon after they happen keeps the exact words and details that make a story worth telling years later.",
        "To begin:\n• Write the scene the same day.\n• Quote people directly where you can.\n• Add why it stayed with you.",
        "Write in the present tense if it helps you see the scene again. Small gestures and the exact words people used are what bring a moment back.",
        "Tools needed: this journal, or a pocket notebook to copy from.",
      ),
      ...repeated(
        ["Scene 1", "Scene 2", "Scene 3"],
        form("Date:", "Who was there:", "Where:", "What was said:", "Why it stayed with me:"),
      ),
      page("The Story Behind the Scenes", "What these scenes have in common:", "The story they tell:"),
    ],
  },
  {
    id: "journal-photo",
    name: "Photo Journal",
    description: "Pair one photograph a day with the story of why you took it.",
    category: "Memory",
    sections: [
      guide(
        "A photo journal pairs pictures with words. For each entry you choose one photograph you took and write where it was, what is outside the frame and why you pressed the shutter.",
        "Photos remember what things looked like; the words remember what they meant. Together they make a far richer record than either alone.",
        "To begin:\n• Choose a theme or simply photograph your days.\n• Pick one photo per entry.\n• Describe what the photo does not show.",
        "You do not need a good camera or a good eye to start. Choosing one picture and writing about it is itself the practice of seeing.",
        "Tools needed: a camera or phone, and this journal.",
      ),
      page("What I Am Photographing", "My theme:", "Why this theme:", "How often I will shoot:"),
      ...repeated(
        ["Photo 1", "Photo 2", "Photo 3"],
        form("Date:", "Where it was taken:", "What is in the frame:", "What is outside the frame:", "Why I took it:"),
      ),
      page(
        "Monthly Contact Sheet",
        "The best photo of the month:",
        "What I learned about seeing:",
        "Next month's theme:",
      ),
    ],
  },
  {
    id: "journal-minimalist",
    name: "Minimalist Journal",
    description: "One thought per page, one sentence. Nothing more than that.",
    category: "Memory",
    sections: [
      guide(
        "The minimalist journal asks for one sentence a day and nothing more. You choose the single thought, image or event that best holds the day and write it in one line.",
        "The limit removes the pressure of a blank page, so the habit lasts. Choosing the one sentence is itself a small act of reflection.",
        "To begin:\n• Decide on your rule: one sentence, no more.\n• Write it at the same time each day.\n• Do not explain it; let it stand.",
        "Resist the urge to add a second sentence. If the day feels too big for one line, that is exactly when choosing the line teaches you the most.",
        "Tools needed: this journal and one minute.",
      ),
      page("The Rule", "My rule:", "When I will write:", "What counts as a sentence for me:"),
      page("One Sentence a Day", "1.", "2.", "3.", "4.", "5.", "6.", "7."),
      page("The Ones That Still Stand", "Sentences that still feel true:", "Sentences I would change now:"),
    ],
  },
  {
    id: "journal-travel",
    name: "Travel Journal",
    description: "Plan the trip in advance, then capture it while you are there.",
    category: "Memory",
    sections: [
      guide(
        "A travel journal follows a trip from the first plans to the journey home. Before you leave, it holds the itinerary, the packing list and the budget; on the road, one page per day records where you were and what you saw.",
        "Trips blur quickly once you are back. A page written each evening keeps the names, tastes and small surprises that photos miss.",
        "To begin:\n• Fill in the planning pages before you go.\n• Write a few lines every evening of the trip.\n• Tuck tickets and receipts between the pages.",
        "Do not try to record everything. A few vivid details each evening, a name, a smell or a conversation, will bring the whole day back later.",
        "Tools needed: this journal, a pen and a small envelope for keepsakes.",
      ),
      page("Before the Trip", "Where I am going:", "Why this trip:", "What I am looking forward to:"),
      page("Itinerary", "Day – place – plan:", "Day – place – plan:", "Day – place – plan:"),
      page("Packing & Budget", "To pack:", "Documents:", "Budget:", "Spent so far:"),
      ...repeated(
        ["Day 1", "Day 2", "Day 3"],
        form("Date:          Where I am:", "What I saw:", "What I ate:", "Who I met:", "The best moment:"),
      ),
      page("After the Trip", "What I will remember most:", "What I would do differently:", "Where next?"),
    ],
  },
  {
    id: "journal-morning-pages",
    name: "Morning Pages",
    description: "Three pages of longhand first thing in the morning to clear the mind.",
    category: "Creativity",
    sections: [
      guide(
        "Morning pages are three pages of longhand writing done first thing in the morning, about anything at all. They are not meant to be good and are not meant to be reread soon.",
        "The practice clears the clutter of the mind before the day begins. Writers and artists use it to get past blocks, because it separates making from judging.",
        "To begin:\n• Write as soon as you wake, before anything else.\n• Fill three pages, however trivial the words.\n• Do not reread for the first weeks.",
        "Some mornings the pages will be dull or repetitive. That is fine: the practice works through repetition, not through any single good page.",
        "Tools needed: this journal, a pen and a cup of something warm.",
      ),
      page("My Practice", "What time I will write:", "Where:", "What I hope the pages give me:"),
      ...repeated(
        ["Morning 1", "Morning 2", "Morning 3"],
        form("Date:", "[Three pages of whatever is in your head. Keep going.]", "One line I want to keep:"),
      ),
      page("After a Week", "What the pages have been about:", "What changed in my days:", "Whether I will continue:"),
    ],
  },
  {
    id: "journal-art",
    name: "Art Journal",
    description: "Mix paint, collage and words on pages that are yours to experiment with.",
    category: "Creativity",
    sections: [
      guide(
        "An art journal is a place for visual experiments: paint, collage, drawing and words on the same page. Nothing has to be finished or good, and every page can try something new.",
        "Making without an audience loosens up your creativity. Over time the pages become a record of techniques you have tried and of what you were feeling while you made them.",
        "To begin:\n• Gather a few simple supplies.\n• Start each page with a background so it is never blank.\n• Write a few words about what you made.",
        "Give yourself permission to make ugly pages. An art journal is a practice space, and the pages you dislike are often where you learn the most.",
        "Tools needed: a sketchbook, paints or pencils, glue, scissors and old magazines.",
      ),
      page("My Supplies", "What I have:", "What I want to try:", "Colours I am drawn to:"),
      ...repeated(
        ["Page 1", "Page 2", "Page 3"],
        form("Date:", "Materials used:", "What I tried:", "How it felt to make:", "What I would try next:"),
      ),
      page("Favourite Techniques", "Techniques that worked:", "Happy accidents:", "What I want to learn:"),
    ],
  },
  {
    id: "journal-sketchnotes",
    name: "Sketchnote Journal",
    description: "Take visual notes with simple drawings, arrows and bold headings.",
    category: "Creativity",
    sections: [
      guide(
        "Sketchnotes are visual notes: headings in hand lettering, simple icons, arrows and boxes around the key ideas of a talk, a book or a meeting. Here you plan each sketchnote and note what you would draw.",
        "Drawing while you listen makes you choose what matters and helps you remember it. You do not need to draw well; stick figures and boxes are enough.",
        "To begin:\n• Build a small library of icons you can draw fast.\n• Leave room for the title at the top.\n• Capture ideas, not every word.",
        "Speed matters more than polish. A rough icon drawn in the moment helps you remember far more than a careful drawing made afterwards.",
        "Tools needed: a fine pen, a grey marker and one accent colour.",
      ),
      page("My Visual Language", "Icons I use:", "Lettering styles:", "Containers and arrows:"),
      ...repeated(
        ["Sketchnote 1", "Sketchnote 2", "Sketchnote 3"],
        form("Subject:", "Key ideas:", "Icons to draw:", "The one thing to remember:"),
      ),
      page("What Improved", "What is easier now:", "What I still find hard:", "Next thing to practise:"),
    ],
  },
  {
    id: "journal-limiting-beliefs",
    name: "Limiting Beliefs Journal",
    description: "Catch the beliefs that hold you back and write a kinder truth for each.",
    category: "Manifestation",
    sections: [
      guide(
        "A limiting beliefs journal catches the quiet sentences that hold you back, such as I am not the kind of person who. Each entry names one belief, looks at the evidence for and against it and writes a kinder, truer version.",
        "Beliefs feel like facts until you look at them closely. Written down, they can be questioned, and a new sentence repeated often begins to replace the old one.",
        "To begin:\n• Write an affirmation you would like to believe.\n• Notice the belief that answers it.\n• Challenge it one entry at a time.",
        "Be patient with yourself. Old beliefs were learned over years and will return; each time you catch one and answer it, it loses a little strength.",
        "Tools needed: this journal and some honesty.",
      ),
      page("My Affirmation", "What I want to believe about myself:", "The voice that disagrees says:"),
      ...repeated(
        ["Page 1", "Page 2", "Page 3"],
        form(
          "Date:",
          "The belief:",
          "Where it came from:",
          "Evidence for it:",
          "Evidence against it:",
          "A kinder version:",
        ),
      ),
      page("The Kinder Truth", "The beliefs I have rewritten:", "How they feel now:", "What I will do differently:"),
    ],
  },
  {
    id: "journal-blessings",
    name: "Count Your Blessings",
    description: "List what you already have, then add one blessing each day.",
    category: "Manifestation",
    sections: [
      guide(
        "Count your blessings starts with a list of ten things you already have and are glad of, then looks closely at one person who made a difference, then adds one blessing a day.",
        "Focusing on what is already good changes what you expect and what you notice. Many find that wishes become clearer once they see what they have.",
        "To begin:\n• Write ten blessings without stopping to judge them.\n• Choose one person to thank, at least on paper.\n• Add one blessing every day.",
        "Write each blessing as specifically as you can. A named person or a particular afternoon will move you more than a general word like health.",
        "Tools needed: this journal and a pen.",
      ),
      page("Ten Things", "Date:", "1.", "2.", "3.", "4.", "5.", "6.", "7.", "8.", "9.", "10."),
      page(
        "Why I Am Grateful for This Person",
        "Who:",
        "What they did:",
        "What it meant to me:",
        "How I could tell them:",
      ),
      page("One a Day", "Monday:", "Tuesday:", "Wednesday:", "Thursday:", "Friday:", "Saturday:", "Sunday:"),
      page("Review", "Blessings I had overlooked:", "How counting them changed my week:"),
    ],
  },
  {
    id: "journal-future-letters",
    name: "Letters to the Future",
    description: "Write to the person you will be and say what you hope for them.",
    category: "Manifestation",
    sections: [
      guide(
        "Letters to the future are written to someone you will read them with later: your future self, a child growing up, a friend a year from now. You describe your life today and say what you hope will be true when the letter is opened.",
        "Writing to the future makes your hopes concrete and puts them on record. Opening the letters later shows what came true and what changed on the way.",
        "To begin:\n• Choose who you are writing to and when it may be opened.\n• Describe today in detail.\n• Seal or hide the letter until then.",
        "Write honestly about the present, including what is hard. Your future reader will value the truth more than a picture painted too brightly.",
        "Tools needed: this journal and a reminder in your calendar.",
      ),
      page("Who or What I Am Writing To", "To:", "To be opened on:", "Why I am writing now:"),
      ...repeated(
        ["Letter 1", "Letter 2"],
        form("Dear", "Life right now:", "What I hope for you:", "What I want you to remember:"),
      ),
      page(
        "Letter to My Future Self",
        "Dear future me,",
        "Where I am now:",
        "What I hope you have done:",
        "What I hope you have let go:",
      ),
      page("What Changed", "Opened on:", "What came true:", "What surprised me:"),
    ],
  },
  {
    id: "journal-vision-board",
    name: "Vision Board Journal",
    description: "Describe the life you want in pictures and words, and live it daily.",
    category: "Manifestation",
    sections: [
      guide(
        "A vision board collects pictures and words of the life you want: places, feelings, work, people. In this journal you describe the board, choose the words that go with it and note each day how you lived a little of it.",
        "Seeing your wishes every day keeps them in front of you when choices are made. The daily review turns a pretty board into small actions.",
        "To begin:\n• Gather images that feel like the life you want.\n• Choose three to five words that sum it up.\n• Look at the board every morning.",
        "Keep the board where you will see it every day. Change images that no longer fit; the board should grow with you, not hold you to an old wish.",
        "Tools needed: a board or a large sheet, magazines, scissors and glue, and this journal.",
      ),
      page("The Board", "Areas of my life on the board:", "Images I chose:", "What the board says overall:"),
      page("The Words", "My words:", "What each one means to me:"),
      page("Living It", "Small actions that match the board:", "What I will stop doing:"),
      page("Daily Review", "Today I lived my vision by:", "Tomorrow I will:"),
    ],
  },
];

export const journalMethodsById: ReadonlyMap<string, JournalMethod> = new Map(journalMethods.map((m) => [m.id, m]));
