#include "database/create_document.h"

#include "base/outcome.h"
#include "database/link_keys.h"
#include "database/writing_activity.h"
#include "template_vars/template_vars.h"
#include "templates/builtin_templates.h"
#include "text/uuid.h"

namespace db {
namespace {

Block new_block(const Document& note, std::string block_type, std::string content, std::int32_t position) {
  Block block;
  block.id = text::new_uuid();
  block.document_id = note.id;
  block.block_type = std::move(block_type);
  block.content = std::move(content);
  block.position = position;
  return block;
}

}  // namespace

ov::Outcome<Document> create_document_from_template(Database& database, std::string title,
                                                    const std::optional<std::string>& folder_id,
                                                    std::string_view template_id, ClockReading clock,
                                                    const std::optional<text::CivilDate>& day) {
  Document note;
  note.id = text::new_uuid();
  const text::TimePoint now = clock();
  note.created_at = text::rfc3339(now);
  note.updated_at = note.created_at;
  // {{title}} inserts the title as given, so a title never expands into itself.
  // One without "{{" names no variable and is taken as it is: a long title is
  // then held once, not again as its expansion.
  if (title.find("{{") == std::string::npos) {
    note.title = std::move(title);
  } else {
    note.title = template_vars::expand_template_variables(title, {title, now, day});
  }
  note.folder_id = folder_id;
  if (!template_id.empty()) note.template_id = std::string(template_id);
  if (auto inserted = database.insert_document(note); !inserted) {
    return ov::prefixed_failure("Failed to create document: ", inserted.error());
  }

  (void)record_writing_activity(database, note.id, text::utc_date(clock()));

  const auto entries =
      template_id.empty() ? std::vector<templates::TemplateBlock>{} : templates::template_blocks(template_id);
  if (!entries.empty()) {
    const template_vars::TemplateContext context{note.title, now, day};
    for (std::size_t i = 0; i < entries.size(); ++i) {
      Block block =
          new_block(note, std::string(entries[i].block_type),
                    template_vars::expand_template_variables(entries[i].text, context), static_cast<std::int32_t>(i));
      if (auto inserted = database.insert_block(block); !inserted) {
        return ov::prefixed_failure("Failed to create template block: ", inserted.error());
      }
    }
  } else if (auto inserted = database.insert_block(new_block(note, "text", "", 0)); !inserted) {
    return ov::prefixed_failure("Failed to create initial block: ", inserted.error());
  }
  // Links written before this note existed that name its title point at it now.
  const std::string ids[] = {note.id};
  if (auto relinked = relink_notes_naming(database, ids); !relinked)
    return std::unexpected(std::move(relinked.error()));
  return note;
}

}  // namespace db
