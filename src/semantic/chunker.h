// A note's text cut into chunks for embedding: paragraphs packed up to a
// limit of characters, a longer paragraph packed word by word, a longer word
// cut into parts of the limit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace semantic {

inline constexpr std::size_t kChunkLimit = 900;

// Chunks of at most `limit` characters (never below 80).
std::vector<std::string> split_into_chunks(std::string_view text, std::size_t limit);

// The embedding input of each chunk: the note's title, two line feeds, the chunk.
std::vector<std::string> build_embed_inputs(std::string_view title, const std::vector<std::string>& chunks);

}  // namespace semantic
