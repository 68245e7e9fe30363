// The back-end's records as the page receives and sends them: snake_case
// keys, exactly as the commands write them.

export type JsonValue = null | boolean | number | string | JsonValue[] | { [key: string]: JsonValue };
export type JsonObject = { [key: string]: JsonValue };

export type Role = "admin" | "member";

export interface Profile {
  id: number;
  username: string;
  display_name: string;
  role: Role | string;
  features: string[] | null;
  must_change_password: boolean;
  created_at: string;
  last_login_at: string | null;
}

export interface ProfilesBootstrap {
  first_run: boolean;
  profile_count: number;
}

export interface NewProfile {
  username: string;
  display_name: string;
  password: string;
  role: string;
  features: string[] | null;
}

export interface Folder {
  id: string;
  name: string;
  parent_id: string | null;
  icon: string | null;
  color: string | null;
  created_at: string;
}

export interface Document {
  id: string;
  title: string;
  content: string;
  folder_id: string | null;
  tags: string[];
  created_at: string;
  updated_at: string;
  template_id: string | null;
  is_favorite: boolean;
  is_daily: boolean;
  deleted_at: string | null;
  properties: JsonObject;
  aliases: string[];
}

export interface TableData {
  columns: string[];
  rows: string[][];
  header: boolean;
}

export interface Block {
  id: string;
  document_id: string;
  block_type: string;
  content: string;
  position: number;
  parent_id: string | null;
  props: JsonObject;
}

export interface DocumentVersionSummary {
  id: string;
  document_id: string;
  title: string;
  reason: string;
  created_at: string;
  block_count: number;
  char_count: number;
  preview: string;
}

export interface Footnote {
  id: string;
  number: number;
  text: string;
  block_id: string;
}

export interface FootnoteReport {
  notes: Footnote[];
  missing: string[];
  unused: string[];
  duplicates: string[];
}

export interface EmbedResolution {
  target: string;
  title: string;
  document_id: string | null;
  heading: string | null;
  blocks: Block[];
  missing: boolean;
}

export interface NoteSnippet {
  id: string;
  title: string;
  snippet: string;
}

export interface SplitResult {
  source: Document;
  created: Document;
  moved_blocks: number;
}

export interface Task {
  id: string;
  title: string;
  description: string | null;
  completed: boolean;
  due_date: string | null;
  document_id: string | null;
  priority: number;
  tags: string[];
  created_at: string;
  completed_at?: string | null;
}

export interface GraphFilter {
  tags?: string[];
  folder_id?: string | null;
  favorites_only?: boolean;
  orphans_only?: boolean;
  focus?: string | null;
  depth?: number;
}

export interface GraphNode {
  id: string;
  title: string;
  folder_id: string | null;
  tags: string[];
  is_favorite: boolean;
}

export interface GraphLink {
  source: string;
  target: string;
}

export interface GraphView {
  nodes: GraphNode[];
  links: GraphLink[];
  total_nodes: number;
  total_links: number;
}

/** The unfiltered graph as the back-end sends it: note triples and link pairs. */
export type GraphData = [Array<[string, string, string | null]>, Array<[string, string]>];

export interface CollectionProperty {
  id: string;
  name: string;
  type: string;
  options: string[] | null;
}

export interface Collection {
  id: string;
  name: string;
  description: string | null;
  properties: CollectionProperty[];
  created_at: string;
  updated_at: string;
}

export interface CollectionItem {
  id: string;
  collection_id: string;
  values: JsonValue;
  created_at: string;
  updated_at: string;
}

export interface SearchHit {
  id: string;
  title: string;
  snippet: string;
  score: number;
  updated_at: string;
  tags: string[];
  folder_id: string | null;
  is_favorite: boolean;
}

export interface SavedSearch {
  id: string;
  name: string;
  query: string;
  created_at: string;
}

export interface SemanticHit {
  document_id: string;
  title: string;
  snippet: string;
  /** The cosine similarity; null when it is not a finite number. */
  score: number | null;
}

export interface AskAnswer {
  answer: string;
  sources: SemanticHit[];
}

export interface SemanticSettings {
  embedding_model: string;
}

export interface SemanticIndexStatus {
  model: string;
  documents: number;
  chunks: number;
  updated_at: string;
}

export interface ReindexReport {
  documents: number;
  chunks: number;
  unchanged: number;
  skipped: number;
  removed: number;
  failures: string[];
}

export interface DiscordSettings {
  token: string;
  application_id: string;
  guild_id: string;
  channel_id: string;
  base_url: string;
  model: string;
}

export interface DiscordCheckReport {
  bot_name: string;
  bot_id: string;
  guild_name: string | null;
  channel_name: string | null;
  channel_guild_id: string | null;
  notes: string[];
}

export interface LibraryChapter {
  title: string;
  content: string;
  order: number;
}

export interface LibraryBook {
  id: string;
  title: string;
  author: string;
  file_type: string;
  color: string;
  chapters: LibraryChapter[];
  created_at: string;
}

export interface Agent {
  id: string;
  name: string;
  instructions: string;
  created_at: string;
  updated_at: string;
}

export interface AgentSession {
  id: string;
  agent_id: string;
  title: string;
  created_at: string;
  updated_at: string;
}

export interface AgentMessage {
  id: string;
  session_id: string;
  role: "user" | "assistant" | string;
  content: string;
  created_at: string;
}

export interface AgentMemory {
  id: string;
  agent_id: string;
  content: string;
  source_session_id: string | null;
  created_at: string;
}

export interface AgentSettings {
  base_url: string;
  model: string;
}

export interface AgentReply {
  user_message: AgentMessage;
  assistant_message: AgentMessage;
  session: AgentSession;
}

export interface VoiceEntry {
  id: string;
  name: string;
  lang: string;
  quality: string;
  installed: boolean;
  approx_bytes: number;
}

/** The jobs whose progress the back-end tells while they run. */
export type JobName = "piper_install" | "reindex_semantic";

/** How far a running job has come (`get_job_progress`). */
export interface JobProgress {
  job: JobName;
  /** "engine", "voice" or "voice_config" for a download; "embedding" for the reindex. */
  step: string;
  /** Bytes received, or notes handled. */
  done: number;
  /** Of so many, when known. */
  total: number | null;
  /** The passages embedded so far (the reindex only). */
  chunks: number | null;
}

export interface PiperStatus {
  engine_installed: boolean;
  voices: VoiceEntry[];
}

export interface SpeechResult {
  audio: string;
  content_type: string;
  bytes: number;
  voice: string;
  rate: number;
}

export interface MarkdownExport {
  id: string;
  path: string;
  markdown: string;
}

export interface TagRenameCounts {
  documents: number;
  tasks: number;
}

export interface ActivityDay {
  day: string;
  notes: number;
}

export interface WritingActivity {
  days: ActivityDay[];
  current_streak: number;
  longest_streak: number;
  today: number;
  busiest: number;
  weeks: number;
}

export interface HealthStats {
  notes: number;
  words: number;
  links: number;
  broken_links: number;
  orphans: number;
  empty: number;
  duplicates: number;
  tags: number;
}

export interface BrokenLink {
  source_id: string;
  source_title: string;
  target: string;
  occurrences: number;
}

export interface HealthNote {
  id: string;
  title: string;
  aliases: string[];
  updated_at: string;
}

export interface DuplicateTitleGroup {
  title: string;
  notes: HealthNote[];
}

export interface VaultHealthReport {
  stats: HealthStats;
  broken: BrokenLink[];
  orphans: HealthNote[];
  empty: HealthNote[];
  duplicates: DuplicateTitleGroup[];
}
