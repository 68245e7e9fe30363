// Questions answered from the user's own notes: the question embedded, the
// closest notes' best chunks given to the chat model as numbered excerpts
// under fixed rules, the reply answered with those notes as sources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "database/database.h"
#include "model_server/wire_records.h"
#include "semantic/chunk_cache.h"
#include "semantic/ranking.h"
#include "semantic/semantic_records.h"

namespace ask {

inline constexpr std::string_view kNotFound = "I could not find that in your notes.";

ov::Outcome<semantic::AskAnswer> run_ask_notes(db::Database& database, semantic::ChunkCache& cache,
                                               std::string_view question, std::optional<std::uint64_t> limit);

// At most six notes (one for a limit of 0), best first.
ov::Outcome<std::vector<semantic::RankedNote>> find_notes_for_question(db::Database& database,
                                                                       semantic::ChunkCache& cache,
                                                                       std::span<const float> query,
                                                                       std::uint64_t limit);

// The answering rules, then the numbered excerpts and the question.
std::vector<model_server::ChatMessage> build_ask_messages(std::string_view question,
                                                          const std::vector<semantic::RankedNote>& notes);

// White space collapsed, then at most max_chars characters: cut at the last
// blank when it lies past the middle, marked with "…".
std::string truncate_at_word(std::string_view text, std::size_t max_chars);

semantic::SemanticHit make_answer_source(const semantic::RankedNote& note);

}  // namespace ask
