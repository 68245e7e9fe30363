// The rows of the built-in template table, kept in three groups by kind.
// Internal to src/templates; callers use template_blocks().
#pragma once

#include <span>
#include <string_view>

#include "templates/builtin_templates.h"

namespace templates {

inline constexpr std::string_view kHeading1 = "heading1";
inline constexpr std::string_view kHeading2 = "heading2";
inline constexpr std::string_view kHeading3 = "heading3";
inline constexpr std::string_view kText = "text";
inline constexpr std::string_view kBulletList = "bulletList";
inline constexpr std::string_view kNumberedList = "numberedList";
inline constexpr std::string_view kTask = "task";
inline constexpr std::string_view kQuote = "quote";
inline constexpr std::string_view kCallout = "callout";

struct TemplateRow {
  std::string_view id;
  std::span<const TemplateBlock> blocks;
};

std::span<const TemplateRow> everyday_templates();
std::span<const TemplateRow> book_templates();
std::span<const TemplateRow> game_design_templates();

}  // namespace templates
