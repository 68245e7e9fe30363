// Every command the page may send, with its arguments (camelCase keys) and
// its result (the back-end's record, snake_case keys). `invoke` accepts only
// the names and argument shapes written here, so a misspelt key is a
// compile error rather than a refusal at run time.
import type {
  Agent,
  AgentMemory,
  AgentMessage,
  AgentReply,
  AgentSession,
  AgentSettings,
  AskAnswer,
  Block,
  Collection,
  CollectionItem,
  DiscordCheckReport,
  DiscordSettings,
  Document,
  DocumentVersionSummary,
  EmbedResolution,
  Folder,
  FootnoteReport,
  JobName,
  JobProgress,
  GraphData,
  GraphFilter,
  GraphView,
  JsonObject,
  JsonValue,
  LibraryBook,
  MarkdownExport,
  NewProfile,
  NoteSnippet,
  PiperStatus,
  Profile,
  ProfilesBootstrap,
  ReindexReport,
  SavedSearch,
  SearchHit,
  SemanticHit,
  SemanticIndexStatus,
  SemanticSettings,
  SpeechResult,
  SplitResult,
  TableData,
  TagRenameCounts,
  Task,
  VaultHealthReport,
  WritingActivity,
} from "./records";

type Id = { id: string };
type None = Record<string, never>;

/** Command name → { args, result }. Optional arguments accept absent or null alike. */
export interface CommandMap {
  // Notes
  // `limit`: at most this many notes, the first of the list.
  list_documents: { args: { folderId?: string | null; limit?: number | null }; result: Document[] };
  get_document: { args: Id; result: Document | null };
  // `day` (YYYY-MM-DD): the day the template's dates show, today when absent.
  create_document: {
    args: { title: string; folderId?: string | null; templateId: string; day?: string | null };
    result: Document;
  };
  update_document: {
    args: {
      id: string;
      title?: string;
      content?: string;
      folderId?: string | null;
      tags?: string[];
      isFavorite?: boolean;
      isDaily?: boolean;
      properties?: JsonObject;
      aliases?: string[];
    };
    result: null;
  };
  move_document: { args: { id: string; folderId?: string | null }; result: null };
  duplicate_document: { args: Id; result: Document };
  split_document: { args: { id: string; blockId: string; keepLink?: boolean }; result: SplitResult };
  merge_documents: { args: { sourceId: string; targetId: string }; result: Document };
  create_note_from_link: { args: { sourceId: string; title: string }; result: Document };
  import_markdown: { args: { title: string; markdown: string; folderId?: string | null }; result: Document };
  trash_document: { args: Id; result: null };
  restore_document: { args: Id; result: null };
  list_trashed_documents: { args: None; result: Document[] };
  empty_trash: { args: None; result: number };
  delete_document: { args: Id; result: null };
  purge_old_trash: { args: { days?: number | null }; result: number };
  bulk_move_documents: { args: { ids: string[]; folderId?: string | null }; result: number };
  bulk_tag_documents: { args: { ids: string[]; tag: string; add: boolean }; result: number };
  bulk_trash_documents: { args: { ids: string[] }; result: number };

  // Blocks and tables
  get_document_blocks: { args: { documentId: string }; result: Block[] };
  create_block: {
    args: { documentId: string; blockType: string; content: string; position: number; parentId?: string | null };
    result: Block;
  };
  update_block: {
    args: { id: string; blockType?: string; content?: string; position?: number; props?: JsonObject };
    result: null;
  };
  delete_block: { args: Id; result: null };
  /** The listed blocks of the note take the positions 0, 1, 2, ... of their places in the list. */
  reorder_blocks: { args: { documentId: string; blockIds: string[] }; result: null };
  get_table_data: { args: { blockId: string }; result: TableData };
  set_table_data: { args: { blockId: string; table: TableData }; result: Block };

  // Folders
  list_folders: { args: { parentId?: string | null }; result: Folder[] };
  create_folder: {
    args: { name: string; parentId?: string | null; icon?: string | null; color?: string | null };
    result: Folder;
  };
  delete_folder: { args: Id; result: null };

  // Versions
  snapshot_document: { args: { id: string; reason?: string | null }; result: DocumentVersionSummary | null };
  list_document_versions: { args: { documentId: string }; result: DocumentVersionSummary[] };
  restore_document_version: { args: Id; result: Document };
  delete_document_version: { args: Id; result: number };

  // Tasks
  list_tasks: { args: { completed?: boolean | null }; result: Task[] };
  create_task: {
    args: {
      title: string;
      description?: string | null;
      dueDate?: string | null;
      documentId?: string | null;
      priority: number;
      tags: string[];
    };
    result: Task;
  };
  update_task: {
    args: {
      id: string;
      title?: string;
      description?: string | null;
      completed?: boolean;
      dueDate?: string | null;
      priority?: number;
    };
    result: null;
  };
  get_task: { args: Id; result: Task | null };
  delete_task: { args: Id; result: null };

  // Collections
  list_collections: { args: None; result: Collection[] };
  create_collection: { args: { name: string; description?: string | null }; result: Collection };
  get_collection_items: { args: { collectionId: string }; result: CollectionItem[] };
  create_collection_item: { args: { collectionId: string; values: JsonValue }; result: CollectionItem };
  update_collection_item: { args: { id: string; values: JsonValue }; result: null };
  delete_collection_item: { args: Id; result: null };
  delete_collection: { args: Id; result: null };

  // Reading library
  list_library_books: { args: None; result: LibraryBook[] };
  add_library_book: { args: { book: LibraryBook }; result: LibraryBook };
  delete_library_book: { args: Id; result: boolean };

  // Profiles and sign-in
  profiles_bootstrap: { args: None; result: ProfilesBootstrap };
  profile_session: { args: None; result: Profile | null };
  profile_login: { args: { username: string; password: string }; result: Profile };
  profile_logout: { args: None; result: null };
  profile_change_password: { args: { currentPassword: string; newPassword: string }; result: Profile };
  profile_create: { args: { profile: NewProfile }; result: Profile };
  profile_list: { args: None; result: Profile[] };
  profile_update: {
    args: { id: number; displayName: string; role: string; features?: string[] | null };
    result: Profile;
  };
  profile_reset_password: { args: { id: number; newPassword: string }; result: Profile };
  profile_delete: { args: { id: number }; result: null };
  profile_set_features: { args: { features: string[] }; result: Profile };

  // Links, embeds, footnotes, export
  refresh_document_links: { args: { documentId: string }; result: null };
  get_backlinks: { args: { documentId: string }; result: NoteSnippet[] };
  get_unlinked_mentions: { args: { documentId: string }; result: NoteSnippet[] };
  link_unlinked_mention: { args: { sourceDocumentId: string; targetDocumentId: string }; result: boolean };
  resolve_embed: { args: { target: string }; result: EmbedResolution };
  get_document_footnotes: { args: { documentId: string }; result: FootnoteReport };
  export_document_to_markdown: { args: Id; result: string };
  export_all_markdown: { args: None; result: MarkdownExport[] };

  // Search, graph, tags, insights
  search_notes: { args: { query: string }; result: SearchHit[] };
  search_documents: { args: { query: string }; result: Document[] };
  save_search: { args: { name: string; query: string }; result: SavedSearch };
  list_saved_searches: { args: None; result: SavedSearch[] };
  delete_saved_search: { args: Id; result: number };
  get_graph_view: { args: { filter?: GraphFilter | null }; result: GraphView };
  get_graph_data: { args: None; result: GraphData };
  rename_tag: { args: { from: string; to?: string | null }; result: TagRenameCounts };
  get_vault_health: { args: None; result: VaultHealthReport };
  get_writing_activity: { args: { weeks?: number | null }; result: WritingActivity };
  list_on_this_day: { args: { month: number; day: number }; result: Document[] };

  // Assistants and search by meaning
  summarize_document: { args: Id; result: string };
  suggest_document_tags: { args: Id; result: string[] };
  get_semantic_settings: { args: None; result: SemanticSettings };
  set_semantic_settings: { args: { embeddingModel: string }; result: null };
  semantic_index_status: { args: None; result: SemanticIndexStatus };
  clear_semantic_index: { args: None; result: null };
  reindex_semantic: { args: None; result: ReindexReport };
  semantic_search: { args: { query: string; limit?: number | null }; result: SemanticHit[] };
  ask_notes: { args: { question: string; limit?: number | null }; result: AskAnswer };

  // Links out of the program: http and https addresses only, opened in the browser
  open_external: { args: { url: string }; result: null };

  // Discord
  get_discord_settings: { args: None; result: DiscordSettings };
  save_discord_settings: { args: { settings: DiscordSettings }; result: DiscordSettings };
  check_discord_setup: { args: { token: string; guildId: string; channelId: string }; result: DiscordCheckReport };

  // Speech
  piper_status: { args: None; result: PiperStatus };
  piper_install_engine: { args: None; result: null };
  piper_install_voice: { args: { voiceId: string }; result: null };
  piper_speech: { args: { text: string; voiceId?: string | null; rate: number }; result: SpeechResult };

  // Progress of the long jobs while they run
  get_job_progress: { args: { job: JobName }; result: JobProgress | null };

  // Agents
  list_agents: { args: None; result: Agent[] };
  create_agent: { args: { name: string; instructions: string }; result: Agent };
  update_agent: { args: { id: string; name?: string; instructions?: string }; result: null };
  delete_agent: { args: Id; result: null };
  list_agent_sessions: { args: { agentId: string }; result: AgentSession[] };
  create_agent_session: { args: { agentId: string; title: string }; result: AgentSession };
  delete_agent_session: { args: Id; result: null };
  list_agent_messages: { args: { sessionId: string }; result: AgentMessage[] };
  send_agent_message: { args: { agentId: string; sessionId: string; content: string }; result: AgentReply };
  list_agent_memories: { args: { agentId: string }; result: AgentMemory[] };
  delete_agent_memory: { args: Id; result: null };
  extract_agent_memories: { args: { agentId: string; sessionId: string }; result: AgentMemory[] };
  get_agent_settings: { args: None; result: AgentSettings };
  set_agent_settings: { args: { baseUrl: string; model: string }; result: null };
  list_local_models: { args: { baseUrl?: string | null }; result: string[] };
}

export type CommandName = keyof CommandMap;
export type CommandArgs<K extends CommandName> = CommandMap[K]["args"];
export type CommandResult<K extends CommandName> = CommandMap[K]["result"];

/** The argument list of `invoke` for a command: optional when every key is. */
export type InvokeArgs<K extends CommandName> =
  {} extends CommandArgs<K> ? [args?: CommandArgs<K>] : [args: CommandArgs<K>];

/**
 * The commands that only read, as the back-end's command table marks them (its `Effect::Reads`):
 * a call of one changes nothing. Every other command counts as a change.
 */
export const READ_COMMANDS: ReadonlySet<CommandName> = new Set<CommandName>([
  "get_agent_settings",
  "get_backlinks",
  "get_collection_items",
  "get_discord_settings",
  "get_document",
  "get_document_blocks",
  "get_document_footnotes",
  "get_graph_data",
  "get_graph_view",
  "get_job_progress",
  "get_semantic_settings",
  "get_table_data",
  "get_task",
  "get_unlinked_mentions",
  "get_vault_health",
  "get_writing_activity",
  "list_agent_memories",
  "list_agent_messages",
  "list_agent_sessions",
  "list_agents",
  "list_collections",
  "list_document_versions",
  "list_documents",
  "list_folders",
  "list_library_books",
  "list_local_models",
  "list_on_this_day",
  "list_saved_searches",
  "list_tasks",
  "list_trashed_documents",
  "semantic_index_status",
]);
