// The folder record (`Folder`): row mapping and JSON form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "database/core/row.h"

namespace db {

struct Folder {
  std::string id;
  std::string name;
  std::optional<std::string> parent_id;
  std::optional<std::string> icon;
  std::optional<std::string> color;
  std::string created_at;

  bool operator==(const Folder&) const = default;
};

// The columns of every query that returns whole folders, in mapping order.
inline constexpr std::string_view FOLDER_COLUMNS = "id, name, parent_id, icon, color, created_at";

StorageResult<Folder> map_folder_row(const Row& row);

void write_json(std::string& out, const Folder& folder);

}  // namespace db
