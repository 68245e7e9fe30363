// The bodies the command table names, by the file that holds them. Each reads
// its arguments, calls one operation and answers its value or the final
// message (see command_table.h).
#pragma once

#include "main/command_table.h"

namespace app::commands {

// note_commands.cpp: notes, their folder, copies, splits and merges, and the trash
ov::Outcome<std::string> list_documents(const CommandContext& c);
ov::Outcome<std::string> get_document(const CommandContext& c);
ov::Outcome<std::string> create_document(const CommandContext& c);
ov::Outcome<std::string> update_document(const CommandContext& c);
ov::Outcome<std::string> delete_document(const CommandContext& c);
ov::Outcome<std::string> create_note_from_link(const CommandContext& c);
ov::Outcome<std::string> move_document(const CommandContext& c);
ov::Outcome<std::string> duplicate_document(const CommandContext& c);
ov::Outcome<std::string> split_document(const CommandContext& c);
ov::Outcome<std::string> merge_documents(const CommandContext& c);
ov::Outcome<std::string> trash_document(const CommandContext& c);
ov::Outcome<std::string> list_trashed_documents(const CommandContext& c);
ov::Outcome<std::string> empty_trash(const CommandContext& c);
ov::Outcome<std::string> restore_document(const CommandContext& c);

// block_commands.cpp
ov::Outcome<std::string> get_document_blocks(const CommandContext& c);
ov::Outcome<std::string> create_block(const CommandContext& c);
ov::Outcome<std::string> update_block(const CommandContext& c);
ov::Outcome<std::string> delete_block(const CommandContext& c);
ov::Outcome<std::string> reorder_blocks(const CommandContext& c);

// version_commands.cpp
ov::Outcome<std::string> snapshot_document(const CommandContext& c);
ov::Outcome<std::string> list_document_versions(const CommandContext& c);
ov::Outcome<std::string> restore_document_version(const CommandContext& c);
ov::Outcome<std::string> delete_document_version(const CommandContext& c);

// link_commands.cpp: the link rebuild, backlinks and unlinked mentions
ov::Outcome<std::string> refresh_document_links(const CommandContext& c);
ov::Outcome<std::string> get_backlinks(const CommandContext& c);
ov::Outcome<std::string> get_unlinked_mentions(const CommandContext& c);
ov::Outcome<std::string> link_unlinked_mention(const CommandContext& c);

// search_commands.cpp
ov::Outcome<std::string> search_notes(const CommandContext& c);
ov::Outcome<std::string> search_documents(const CommandContext& c);

// folder_commands.cpp
ov::Outcome<std::string> create_folder(const CommandContext& c);
ov::Outcome<std::string> list_folders(const CommandContext& c);
ov::Outcome<std::string> delete_folder(const CommandContext& c);

// task_commands.cpp
ov::Outcome<std::string> create_task(const CommandContext& c);
ov::Outcome<std::string> update_task(const CommandContext& c);
ov::Outcome<std::string> delete_task(const CommandContext& c);
ov::Outcome<std::string> get_task(const CommandContext& c);
ov::Outcome<std::string> list_tasks(const CommandContext& c);

// collection_commands.cpp
ov::Outcome<std::string> create_collection(const CommandContext& c);
ov::Outcome<std::string> list_collections(const CommandContext& c);
ov::Outcome<std::string> delete_collection(const CommandContext& c);
ov::Outcome<std::string> create_collection_item(const CommandContext& c);
ov::Outcome<std::string> update_collection_item(const CommandContext& c);
ov::Outcome<std::string> delete_collection_item(const CommandContext& c);
ov::Outcome<std::string> get_collection_items(const CommandContext& c);

// table_commands.cpp
ov::Outcome<std::string> set_table_data(const CommandContext& c);
ov::Outcome<std::string> get_table_data(const CommandContext& c);

// library_commands.cpp
ov::Outcome<std::string> list_library_books(const CommandContext& c);
ov::Outcome<std::string> add_library_book(const CommandContext& c);
ov::Outcome<std::string> delete_library_book(const CommandContext& c);

// bulk_commands.cpp
ov::Outcome<std::string> bulk_move_documents(const CommandContext& c);
ov::Outcome<std::string> bulk_tag_documents(const CommandContext& c);
ov::Outcome<std::string> bulk_trash_documents(const CommandContext& c);

// profile_commands.cpp
ov::Outcome<std::string> profiles_bootstrap(const CommandContext& c);
ov::Outcome<std::string> profile_session(const CommandContext& c);
ov::Outcome<std::string> profile_login(const CommandContext& c);
ov::Outcome<std::string> profile_logout(const CommandContext& c);
ov::Outcome<std::string> profile_list(const CommandContext& c);
ov::Outcome<std::string> profile_create(const CommandContext& c);
ov::Outcome<std::string> profile_update(const CommandContext& c);
ov::Outcome<std::string> profile_delete(const CommandContext& c);
ov::Outcome<std::string> profile_set_features(const CommandContext& c);
ov::Outcome<std::string> profile_change_password(const CommandContext& c);
ov::Outcome<std::string> profile_reset_password(const CommandContext& c);

// insight_commands.cpp: saved searches, the link graph, writing activity,
// vault health, tag rename, notes of this day and the trash purge
ov::Outcome<std::string> save_search(const CommandContext& c);
ov::Outcome<std::string> list_saved_searches(const CommandContext& c);
ov::Outcome<std::string> delete_saved_search(const CommandContext& c);
ov::Outcome<std::string> get_graph_data(const CommandContext& c);
ov::Outcome<std::string> get_graph_view(const CommandContext& c);
ov::Outcome<std::string> get_writing_activity(const CommandContext& c);
ov::Outcome<std::string> get_vault_health(const CommandContext& c);
ov::Outcome<std::string> rename_tag(const CommandContext& c);
ov::Outcome<std::string> list_on_this_day(const CommandContext& c);
ov::Outcome<std::string> purge_old_trash(const CommandContext& c);

// open_external_command.cpp
ov::Outcome<std::string> open_external(const CommandContext& c);

// embed_commands.cpp
ov::Outcome<std::string> resolve_embed(const CommandContext& c);

// footnote_commands.cpp
ov::Outcome<std::string> get_document_footnotes(const CommandContext& c);

// markdown_commands.cpp: one note or the whole vault as Markdown, and a note from Markdown
ov::Outcome<std::string> export_document_to_markdown(const CommandContext& c);
ov::Outcome<std::string> export_all_markdown(const CommandContext& c);
ov::Outcome<std::string> import_markdown(const CommandContext& c);

// speech_commands.cpp: the speech engine, its voices and reading aloud
ov::Outcome<std::string> piper_status(const CommandContext& c);
// How far a running job has come: `job` names it ("piper_install",
// "reindex_semantic"); null when no run of it lasts.
ov::Outcome<std::string> get_job_progress(const CommandContext& c);
ov::Outcome<std::string> piper_install_engine(const CommandContext& c);
ov::Outcome<std::string> piper_install_voice(const CommandContext& c);
ov::Outcome<std::string> piper_speech(const CommandContext& c);

// discord_commands.cpp: the Discord bot's settings and their check
ov::Outcome<std::string> get_discord_settings(const CommandContext& c);
ov::Outcome<std::string> save_discord_settings(const CommandContext& c);
ov::Outcome<std::string> check_discord_setup(const CommandContext& c);

// model_server_commands.cpp: the model-server settings and its model list
ov::Outcome<std::string> get_agent_settings(const CommandContext& c);
ov::Outcome<std::string> set_agent_settings(const CommandContext& c);
ov::Outcome<std::string> list_local_models(const CommandContext& c);

// semantic_commands.cpp: the semantic index, search by meaning and questions over the notes
ov::Outcome<std::string> get_semantic_settings(const CommandContext& c);
ov::Outcome<std::string> set_semantic_settings(const CommandContext& c);
ov::Outcome<std::string> semantic_index_status(const CommandContext& c);
ov::Outcome<std::string> clear_semantic_index(const CommandContext& c);
ov::Outcome<std::string> reindex_semantic(const CommandContext& c);
ov::Outcome<std::string> semantic_search(const CommandContext& c);
ov::Outcome<std::string> ask_notes(const CommandContext& c);

// agent_commands.cpp: agents, their conversations, messages and memories
ov::Outcome<std::string> list_agents(const CommandContext& c);
ov::Outcome<std::string> create_agent(const CommandContext& c);
ov::Outcome<std::string> update_agent(const CommandContext& c);
ov::Outcome<std::string> delete_agent(const CommandContext& c);
ov::Outcome<std::string> list_agent_sessions(const CommandContext& c);
ov::Outcome<std::string> create_agent_session(const CommandContext& c);
ov::Outcome<std::string> delete_agent_session(const CommandContext& c);
ov::Outcome<std::string> list_agent_messages(const CommandContext& c);
ov::Outcome<std::string> list_agent_memories(const CommandContext& c);
ov::Outcome<std::string> delete_agent_memory(const CommandContext& c);
ov::Outcome<std::string> send_agent_message(const CommandContext& c);
ov::Outcome<std::string> extract_agent_memories(const CommandContext& c);

// note_assistant_commands.cpp: a note's summary and tag suggestions
ov::Outcome<std::string> summarize_document(const CommandContext& c);
ov::Outcome<std::string> suggest_document_tags(const CommandContext& c);

}  // namespace app::commands
