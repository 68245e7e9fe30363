/*
 * Answers two questions for a caller: whether a command name is refused, and what the window
 * icon's pixels are. The access table and the icon are function-local statics, built on first call
 * and handed out by const reference, so later calls repeat no work. The refusal check reads the
 * table through its accessor.
 */
#include "app_config.h"

#include <cmath>

namespace config {

const AccessTable& access_table() {
  static const AccessTable table;
  return table;
}

std::optional<std::string> acl_refusal(std::string_view command) {
  if (!command.starts_with("plugin:")) return std::nullopt;
  const AccessTable& table = access_table();
  // The scope key is ignored and names must match whole, so a listed name has no wildcard effect.
  const auto listed = [&](const std::map<std::string, std::vector<std::string>>& lists) {
    for (const auto& [scope, names] : lists) {
      for (const std::string& name : names) {
        if (name == command) return true;
      }
    }
    return false;
  };
  // A denial under one scope outweighs an allowance under another.
  if (listed(table.allowed) && !listed(table.denied)) return std::nullopt;
  std::string text = "Command ";
  text += command;
  text += " not allowed by ACL";
  return text;
}

namespace {

// The emblem drawn small: an indigo disc with a lighter ring inside, edges
// smoothed by 4 x 4 supersampling.
std::array<std::uint8_t, kIconSize * kIconSize * 4> draw_icon() {
  std::array<std::uint8_t, kIconSize * kIconSize * 4> pixels{};
  const double centre = kIconSize / 2.0;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      int inside = 0;
      int ring = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          const double dx = x + (sx + 0.5) / 4 - centre;
          const double dy = y + (sy + 0.5) / 4 - centre;
          const double r = std::sqrt(dx * dx + dy * dy);
          if (r <= 7.0) ++inside;
          if (r >= 3.5 && r <= 5.0) ++ring;
        }
      }
      std::uint8_t* p = &pixels[(y * kIconSize + x) * 4];
      const bool light = ring * 2 > inside && inside > 0;
      p[0] = light ? 0xC7 : 0x4F;
      p[1] = light ? 0xD2 : 0x46;
      p[2] = light ? 0xFE : 0xE5;
      // Coverage becomes alpha: 16 samples inside give 255, 8 give 127, none gives 0.
      p[3] = static_cast<std::uint8_t>(inside * 255 / 16);
    }
  }
  return pixels;
}

}  // namespace

const std::array<std::uint8_t, kIconSize * kIconSize * 4>& window_icon_rgba() {
  static const auto pixels = draw_icon();
  return pixels;
}

}  // namespace config
