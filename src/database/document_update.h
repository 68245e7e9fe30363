// Changing a note's fields, with the upkeep a change needs.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "database/database.h"
#include "json/value.h"

namespace db {

// The fields to change; a field left empty keeps its stored value.
struct DocumentUpdate {
  std::optional<std::string> title;
  std::optional<std::string> content;
  std::optional<std::string> folder_id;
  std::optional<std::vector<std::string>> tags;
  std::optional<bool> is_favorite;
  std::optional<bool> is_daily;
  std::optional<json::Value> properties;
  std::optional<std::vector<std::string>> aliases;
};

// Lays the given values over the note (properties checked, aliases cleaned,
// both before anything is written), writes it with a new `updated_at`; after a
// rename rewrites "[[old title]]" everywhere and rebuilds the links of the
// notes so changed, unless the old title's links meant another live note
// (then they stay); then rebuilds the note's own links; after a change of
// title or aliases, rebuilds the links of the notes whose wiki links name an
// old or a new one (link_keys.h); then records today's writing activity. A
// note in the trash is updated and stays there. The error is the final
// message text. A change of title or aliases is one transaction with all of
// that upkeep: a failure, or a crash, leaves the note and every link as they
// were. Any other change is written first: a failed link rebuild after it
// leaves the note written.
ov::Outcome<void> apply_document_update(Database& database, std::string_view id, const DocumentUpdate& update);

}  // namespace db
