// Reading the vault for its health report: the live notes in table order, the
// block texts of each note in position order (inserted order among equal
// positions) and every link row, all under one hold of the lock. Each note's
// text is joined in one reused buffer and handed to the report as soon as it
// is whole, so the vault's text is never held in memory at once.
#include "base/try.h"
#include "database/json_columns.h"
#include "insights/vault_health.h"

namespace insights {
namespace {

db::StorageResult<std::vector<std::string>> decode_list(const db::Row& row, int index) {
  OV_TRY(const auto text, row.optional_text_view(index));
  return db::string_list_or_empty(text.value_or("[]"));
}

}  // namespace

db::StorageResult<VaultHealthReport> load_vault_health(db::Database& database) {
  return database.locked([](db::Connection& conn) -> db::StorageResult<VaultHealthReport> {
    VaultHealthBuilder builder;
    OV_CHECK(conn.each_row("SELECT id, title, aliases, tags, updated_at FROM documents WHERE deleted_at IS NULL", {},
                           [&](const db::Row& row) -> db::StorageResult<void> {
                             VaultNote note;
                             OV_TRY(note.id, row.text(0));
                             OV_TRY(note.title, row.text(1));
                             OV_TRY(note.aliases, decode_list(row, 2));
                             OV_TRY(note.tags, decode_list(row, 3));
                             OV_TRY(note.updated_at, row.text(4));
                             builder.add_note(std::move(note));
                             return {};
                           }));

    std::optional<std::string> current;
    std::string text;
    auto flush = [&] {
      if (auto index = builder.find(*current)) builder.add_text(*index, text);
      text.clear();
    };
    OV_CHECK(conn.each_row(
        "SELECT b.document_id, b.content FROM blocks b JOIN documents d ON d.id = b.document_id "
        "WHERE d.deleted_at IS NULL ORDER BY b.document_id, b.position, b.rowid",
        {}, [&](const db::Row& row) -> db::StorageResult<void> {
          OV_TRY(const std::string_view id, row.text_view(0));
          OV_TRY(const std::string_view content, row.text_view(1));
          if (current != id) {
            if (current) flush();
            current.emplace(id);
          }
          if (!text.empty()) text.push_back('\n');
          text.append(content);
          return {};
        }));
    if (current) flush();

    OV_CHECK(conn.each_row("SELECT source_document_id, target_document_id FROM links", {},
                           [&](const db::Row& row) -> db::StorageResult<void> {
                             OV_TRY(const std::string_view source, row.text_view(0));
                             OV_TRY(const std::string_view target, row.text_view(1));
                             builder.add_link(source, target);
                             return {};
                           }));
    return builder.finish();
  });
}

}  // namespace insights
