/*
 * Looks a template up by its exact id, scanning the three table groups in order, and hands out its
 * blocks as a new list.
 */
#include "templates/template_table.h"

namespace templates {
namespace {

const TemplateRow* find_row(std::string_view id) {
  for (auto group : {everyday_templates(), book_templates(), game_design_templates()}) {
    for (const TemplateRow& row : group) {
      if (row.id == id) return &row;
    }
  }
  return nullptr;
}

}  // namespace

std::vector<TemplateBlock> template_blocks(std::string_view template_id) {
  // A row without blocks gives an empty list, not the fallback below.
  if (const TemplateRow* row = find_row(template_id)) return {row->blocks.begin(), row->blocks.end()};
  return {TemplateBlock{kText, ""}};
}

}  // namespace templates
