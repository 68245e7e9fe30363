// The built-in note templates: a fixed table from template id to the blocks a
// new note receives. Texts may hold template variables; note creation expands
// them.
#pragma once

#include <string_view>
#include <vector>

namespace templates {

struct TemplateBlock {
  std::string_view block_type;  // heading1..3, text, bulletList, numberedList, task, quote, callout
  std::string_view text;        // refers to the table's constant text
};

// The template's blocks in order. The id is matched exactly (case counts, no
// trimming); "empty" gives no blocks, an id the table does not know gives one
// empty text block.
std::vector<TemplateBlock> template_blocks(std::string_view template_id);

}  // namespace templates
