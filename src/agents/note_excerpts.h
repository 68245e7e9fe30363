// Excerpts of the user's notes for an agent's prompt: the keywords of the
// message, each searched for, and the text of the first notes found.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "database/database.h"

namespace agents {

struct AgentNoteExcerpt {
  std::string title;
  std::string text;
  bool operator==(const AgentNoteExcerpt&) const = default;
};

// Adds `word` to `keywords` when it is at least 4 bytes long, no stop word
// and not there already.
void pick_keywords(std::vector<std::string>& keywords, std::string_view word);

// The qualifying words of the message in order of first appearance: runs of
// letters, digits, "_" and "-", with A to Z lower-cased.
std::vector<std::string> message_keywords(std::string_view message);

// At most two excerpts, from the first two notes found for each of the first
// four keywords. A search or a note that cannot be read is passed over.
std::vector<AgentNoteExcerpt> find_agent_note_excerpts(db::Database& database, std::string_view message);

}  // namespace agents
