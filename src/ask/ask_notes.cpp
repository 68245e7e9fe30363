/*
 * Answers a question from the user's notes by embedding it, ranking the indexed chunks against
 * that vector and giving the best notes' text to the chat model. run_ask_notes drives the steps
 * and checks the question and the index first, so a blank question or an empty index costs no
 * model call. The order of the notes from find_notes_for_question ties the rest together:
 * build_ask_messages numbers them from 1 and the answer's sources keep that order, so a cited [2]
 * is the second source.
 */
#include "ask/ask_notes.h"

#include <algorithm>

#include "model_server/agent_settings.h"
#include "model_server/model_client.h"
#include "semantic/index_store.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace ask {
namespace {

constexpr std::size_t kMaxNotes = 6;
constexpr std::size_t kExcerptChars = 1200;
constexpr std::size_t kSnippetChars = 240;

// The sentence in rule 3 is the text of kNotFound, which run_ask_notes answers itself when no note
// is found; the two have to change together.
constexpr std::string_view kRules =
    "You answer questions about the user's own notes. The notes are given to you below, numbered. Follow these "
    "rules exactly:\n"
    "1. Use only the numbered notes. Do not use outside knowledge and never guess.\n"
    "2. Cite the notes you used with their number in square brackets, like [2].\n"
    "3. If the notes do not contain the answer, reply with exactly: \"I could not find that in your notes.\"\n"
    "4. Answer in at most five sentences of plain prose. No headings, no preamble.";

}  // namespace

std::string truncate_at_word(std::string_view text, std::size_t max_chars) {
  const std::string collapsed = text::collapse_white_space(text);
  if (text::count_scalars(collapsed) <= max_chars) return collapsed;
  const std::string_view cut = text::take_scalars(collapsed, max_chars);
  // The blank's place in bytes is held against half the count of characters.
  const std::size_t blank = cut.rfind(' ');
  // With max_chars 10, "the quick brown fox" is first cut to "the quick "; its last blank, at 9,
  // lies past 5, and the result is "the quick…". In "an extraordinary" the blank is at 2, so the
  // word is split. The mark comes on top of the cut, so that second result has 11 characters.
  if (blank != std::string_view::npos && blank > max_chars / 2) return std::string(cut.substr(0, blank)) + "…";
  return std::string(cut) + "…";
}

// The snippet is cut shorter than the excerpt the model reads, 240 characters against 1200.
semantic::SemanticHit make_answer_source(const semantic::RankedNote& note) {
  return {note.document_id, note.title, truncate_at_word(note.text, kSnippetChars), note.score};
}

std::vector<model_server::ChatMessage> build_ask_messages(std::string_view question,
                                                          const std::vector<semantic::RankedNote>& notes) {
  std::string excerpts;
  for (std::size_t n = 0; n < notes.size(); ++n) {
    excerpts += "[" + std::to_string(n + 1) + "] ";
    excerpts += text::trim(notes[n].title);
    excerpts += "\n";
    excerpts += truncate_at_word(notes[n].text, kExcerptChars);
    excerpts += "\n\n";
  }
  std::string user = "Notes:\n";
  // Drops the blank line after the last excerpt, so the question follows on the next line.
  user += text::trim_end(excerpts);
  user += "\nQuestion: ";
  user += text::trim(question);
  return {{"system", std::string(kRules)}, {"user", std::move(user)}};
}

ov::Outcome<std::vector<semantic::RankedNote>> find_notes_for_question(db::Database& database,
                                                                       semantic::ChunkCache& cache,
                                                                       std::span<const float> query,
                                                                       std::uint64_t limit) {
  // No model can be read: no row has the empty name, so nothing is found.
  const std::string model = semantic::get_embedding_model(database).value_or("");
  auto chunks = cache.chunks(database, model);
  if (!chunks) return ov::prefixed_failure("Could not read the semantic index: ", chunks.error());
  // A limit of 0 becomes 1 and a limit of 20 becomes 6.
  const std::size_t k = std::clamp<std::uint64_t>(limit, 1, kMaxNotes);
  const std::vector<semantic::RankedChunk> ranked = semantic::rank_best_chunks(**chunks, query, k);
  auto titles = semantic::read_ranked_titles(database, **chunks, ranked);
  if (!titles) return ov::prefixed_failure("Could not read note titles: ", titles.error());
  return semantic::ranked_notes(**chunks, ranked, *titles);
}

ov::Outcome<semantic::AskAnswer> run_ask_notes(db::Database& database, semantic::ChunkCache& cache,
                                               std::string_view question, std::optional<std::uint64_t> limit) {
  auto settings = model_server::read_agent_settings(database);
  if (!settings) return ov::prefixed_failure("Could not read the model server address: ", settings.error());
  const std::uint64_t k = limit.value_or(kMaxNotes);
  const std::string_view trimmed = text::trim(question);
  if (trimmed.empty()) return std::unexpected("Ask a question about your notes first.");
  auto model = semantic::get_embedding_model(database);
  if (!model) return ov::prefixed_failure("Could not read the embedding model: ", model.error());
  auto status = semantic::read_index_status(database, *model);
  if (!status) return ov::prefixed_failure("Could not read the semantic index: ", status.error());
  if (status->chunks == 0) {
    return std::unexpected("The semantic index is empty. Open Search → Semantic index and build it, then ask again.");
  }
  // find_notes_for_question reads the model name again to fetch the chunks. Question and chunks
  // have to come from the same model, since vectors of different models cannot be compared.
  auto vectors = model_server::request_embeddings(settings->base_url, *model, {std::string(trimmed)});
  if (!vectors) return std::unexpected(std::move(vectors.error()));
  if (vectors->empty() || vectors->front().empty()) {
    return std::unexpected("The embedding server returned no vector for that question.");
  }
  auto notes = find_notes_for_question(database, cache, vectors->front(), k);
  if (!notes) return std::unexpected(std::move(notes.error()));
  // Finding nothing is an answer, not a failure, and the chat model is not asked.
  if (notes->empty()) return semantic::AskAnswer{std::string(kNotFound), {}};
  auto reply = model_server::request_chat_completion(*settings, build_ask_messages(trimmed, *notes));
  if (!reply) return std::unexpected(std::move(reply.error()));
  semantic::AskAnswer answer{std::move(*reply), {}};
  // Sources are the notes given to the model, whether or not the reply cites them.
  for (const semantic::RankedNote& note : *notes) answer.sources.push_back(make_answer_source(note));
  return answer;
}

}  // namespace ask
