/*
 * Reads the arguments of the task commands, passes them to the database and turns the outcomes
 * into replies. Arguments are read in the order written, and the first bad one ends the command
 * before the database is used. Failures of create and update come back with their prefix already
 * on; the other three get theirs here, so a prefix added to those two would show twice.
 */
#include "base/try.h"
#include "database/task_edits.h"
#include "main/command_bodies.h"

namespace app::commands {

ov::Outcome<std::string> create_task(const CommandContext& c) {
  OV_TRY(auto title, c.args.text("title"));
  OV_TRY(auto description, c.args.optional_text("description"));
  OV_TRY(auto due_date, c.args.optional_text("dueDate"));
  OV_TRY(auto document_id, c.args.optional_text("documentId"));
  OV_TRY(auto priority, c.args.int32("priority"));
  OV_TRY(auto tags, c.args.text_list("tags"));
  return reply(db::create_task_record(c.db(), std::move(title), std::move(description), std::move(due_date),
                                      std::move(document_id), priority, std::move(tags)));
}

ov::Outcome<std::string> update_task(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  // Neither `documentId` nor `tags` is read, so this command cannot change them.
  db::TaskUpdate update;
  OV_TRY(update.title, c.args.optional_text("title"));
  OV_TRY(update.description, c.args.optional_text("description"));
  OV_TRY(update.completed, c.args.optional_boolean("completed"));
  OV_TRY(update.due_date, c.args.optional_text("dueDate"));
  OV_TRY(update.priority, c.args.optional_int32("priority"));
  // The task is loaded before it is written, so a failure may begin with "Failed to get task: ".
  return reply(db::apply_task_update(c.db(), id, update));
}

ov::Outcome<std::string> delete_task(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(ov::with_prefix("Failed to delete task: ", c.db().delete_task(id)));
}

ov::Outcome<std::string> get_task(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(ov::with_prefix("Failed to get task: ", c.db().get_task(id)));
}

ov::Outcome<std::string> list_tasks(const CommandContext& c) {
  OV_TRY(auto completed, c.args.optional_boolean("completed"));
  return reply(ov::with_prefix("Failed to list tasks: ", c.db().list_tasks(completed)));
}

}  // namespace app::commands
