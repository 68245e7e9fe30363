// Markdown import's reading on any text: the first line is the title offered,
// the rest the document. The note it reads has a title and at least one
// block, its properties are an object, and texts read from valid UTF-8 stay
// valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "markdown/front_matter.h"
#include "markdown/markdown_import.h"
#include "text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t cut = input.find('\n');
  std::string_view title = cut == std::string_view::npos ? std::string_view() : input.substr(0, cut);
  std::string_view markdown = cut == std::string_view::npos ? input : input.substr(cut + 1);
  markdown::ImportedNote note = markdown::read_markdown_note(title, markdown);
  if (note.title.empty() || note.blocks.empty() || !note.properties.is_object()) __builtin_trap();
  if (text::is_valid_utf8(input)) {
    if (!text::is_valid_utf8(note.title)) __builtin_trap();
    for (const auto& block : note.blocks) {
      if (!text::is_valid_utf8(block.content)) __builtin_trap();
    }
    for (const auto& alias : note.aliases) {
      if (!text::is_valid_utf8(alias)) __builtin_trap();
    }
  }
  // The body is a part of the text.
  std::string_view body = markdown::markdown_body(markdown);
  if (body.size() > markdown.size()) __builtin_trap();
  return 0;
}
