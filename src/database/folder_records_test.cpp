/*
 * Compares the JSON text of folders with the exact expected output, alone and in a list, so a
 * changed field order shows as a failure.
 */
#include "database/folder_records.h"

#include <gtest/gtest.h>

#include "json/list_writer.h"

namespace db {
namespace {

TEST(FolderJson, WritesEveryFieldInOrderWithNullForNone) {
  Folder root{"f1", "Inbox", std::nullopt, std::nullopt, std::nullopt, "2026-01-02T03:04:05+00:00"};
  EXPECT_EQ(json::record_text(root), R"({"id":"f1","name":"Inbox","parent_id":null,"icon":null,"color":null,)"
                                     R"("created_at":"2026-01-02T03:04:05+00:00"})");

  // The quote and the line break must come out escaped, while the emoji and the fraction of a
  // second pass through unchanged.
  Folder child{"f2", "A \"quoted\"\nname", "f1", "📁", "#ff0000", "2026-01-02T03:04:05.120+00:00"};
  EXPECT_EQ(json::list_text(std::vector<Folder>{child}),
            R"([{"id":"f2","name":"A \"quoted\"\nname","parent_id":"f1","icon":"📁","color":"#ff0000",)"
            R"("created_at":"2026-01-02T03:04:05.120+00:00"}])");
}

}  // namespace
}  // namespace db
