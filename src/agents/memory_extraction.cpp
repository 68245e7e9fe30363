/*
 * Turns a stretch of an agent's conversation into stored facts about the user.
 * run_extract_agent_memories decides from the session's message count whether to ask the chat
 * model, has build_memory_prompt lay out the recent messages, and passes the reply through
 * parse_memory_reply to save_agent_memory. Repeats are dropped twice: within one reply while
 * parsing, and against what the agent already has while saving. Parsing also cuts facts to the
 * stored length, which lets a long fact match its stored copy later.
 */
#include "agents/memory_extraction.h"

#include <algorithm>
#include <cstdio>

#include "agents/agent_store.h"
#include "base/try.h"
#include "json/reader.h"
#include "model_server/agent_settings.h"
#include "model_server/model_client.h"
#include "text/case.h"
#include "text/clock.h"
#include "text/ellipsis.h"
#include "text/lines.h"
#include "text/utf8.h"
#include "text/uuid.h"
#include "text/whitespace.h"

namespace agents {
namespace {

constexpr std::int64_t kRunEvery = 6;
// The window of ten is wider than the step of six, so neighbouring runs overlap: at 12 messages
// the model reads 3 to 12, of which 3 to 6 were read at message 6.
constexpr std::int64_t kHistoryMessages = 10;
constexpr std::size_t kTranscriptChars = 6000;
// The instruction below states this limit in words, so the two have to change together.
constexpr std::size_t kMaxFacts = 5;
constexpr std::size_t kMinFactBytes = 8;
constexpr std::size_t kFactChars = 240;

constexpr std::string_view kInstruction =
    "You extract durable facts about the user from a conversation. Reply with a JSON array of at most five short "
    "strings, each a single fact worth remembering in future sessions (preferences, ongoing projects, people, "
    "constraints). No commentary, no markdown, no code fences. Reply with [] when nothing is worth keeping.";

// The items of the bracketed part of a reply: strings, or the "fact" (else
// "memory") text of objects. Not a JSON array: no items.
std::vector<std::string> array_items(std::string_view reply) {
  // The caller has already found a '[', so this position exists. Reaching to the last ']' drops
  // prose on either side, but a bracketed remark before the array becomes part of the span and
  // makes the parse fail.
  const std::size_t open = reply.find('[');
  const std::size_t close = reply.rfind(']');
  const std::string_view part =
      close == std::string_view::npos || close < open ? reply.substr(open) : reply.substr(open, close - open + 1);
  std::vector<std::string> items;
  auto parsed = json::parse(part);
  if (!parsed || !parsed->is_array()) return items;
  for (const json::Value& element : parsed->as_array()) {
    if (element.is_string()) {
      items.push_back(element.as_string());
    } else if (element.is_object()) {
      const json::Value* value = element.find("fact");
      // "memory" is tried when "fact" is absent, not when it has another type:
      // {"fact":42,"memory":"x"} gives nothing.
      if (!value) value = element.find("memory");
      if (value && value->is_string()) items.push_back(value->as_string());
    }
  }
  return items;
}

std::string_view strip_quotes(std::string_view item) {
  while (item.starts_with('"')) item.remove_prefix(1);
  while (item.ends_with('"')) item.remove_suffix(1);
  return item;
}

bool is_list_marker(char32_t c) { return c == U'-' || c == U'*' || c == U'\u2022' || c == U'\u2013'; }

std::optional<std::string> nonempty_trimmed(std::string_view rest) {
  const std::string_view trimmed = text::trim(rest);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace

std::vector<model_server::ChatMessage> build_memory_prompt(const std::vector<model_server::ChatMessage>& history) {
  std::string transcript;
  for (const model_server::ChatMessage& message : history) {
    transcript += message.role == "user" ? "User: " : "Assistant: ";
    transcript += message.content;
    transcript += "\n\n";
  }
  // The cut keeps the start of the transcript; what goes past the limit is dropped from its end.
  return {{"system", std::string(kInstruction)},
          {"user", "Conversation:\n\n" + text::truncate_chars(transcript, kTranscriptChars)}};
}

std::optional<std::string> strip_list_marker(std::string_view line) {
  const std::string_view trimmed = text::trim(line);
  if (trimmed.empty()) return std::nullopt;
  std::size_t i = 0;
  // Byte offset just past the last leading marker. next_scalar also moves i past the character
  // that ends the loop, so i itself would cut too much: for "- item" i ends at 2 and this stays at
  // 1.
  std::size_t after_markers = 0;
  while (i < trimmed.size() && is_list_marker(text::next_scalar(trimmed, i))) after_markers = i;
  if (after_markers > 0) return nonempty_trimmed(trimmed.substr(after_markers));
  // The dot or bracket after the number is optional, so "2024 Moved to Oslo" loses its year and a
  // bare "42" leaves nothing.
  std::size_t digits = 0;
  while (digits < trimmed.size() && trimmed[digits] >= '0' && trimmed[digits] <= '9') ++digits;
  if (digits == 0) return std::nullopt;
  while (digits < trimmed.size() && (trimmed[digits] == '.' || trimmed[digits] == ')')) ++digits;
  return nonempty_trimmed(trimmed.substr(digits));
}

std::vector<std::string> parse_memory_reply(std::string_view reply) {
  const std::string_view trimmed = text::trim(reply);
  std::vector<std::string> items;
  // One '[' anywhere settles the format: if the array then fails to parse, the lines are not tried
  // as a list.
  if (trimmed.find('[') != std::string_view::npos) {
    items = array_items(trimmed);
  } else {
    text::each_line(trimmed, [&](std::string_view line) {
      if (auto item = strip_list_marker(line)) items.push_back(std::move(*item));
    });
  }
  std::vector<std::string> facts;
  std::vector<std::string> kept_lower;
  for (const std::string& item : items) {
    if (facts.size() >= kMaxFacts) break;
    const std::string_view fact = text::trim(strip_quotes(text::trim(item)));
    if (fact.size() < kMinFactBytes || fact.starts_with('[') || fact.ends_with(']')) continue;
    const std::string lower = text::to_lower(fact);
    if (std::ranges::find(kept_lower, lower) != kept_lower.end()) continue;
    facts.push_back(text::truncate_chars(fact, kFactChars));
    kept_lower.push_back(text::to_lower(facts.back()));
  }
  return facts;
}

db::StorageResult<std::optional<AgentMemory>> save_agent_memory(db::Database& database, std::string_view agent_id,
                                                                std::string_view fact, std::string_view session_id) {
  const std::string_view trimmed = text::trim(fact);
  if (trimmed.empty()) return std::nullopt;
  // Loaded afresh on each call, so a fact saved a moment ago in the same run counts as remembered
  // too.
  OV_TRY(auto memories, load_agent_memories(database, agent_id));
  const std::string lower = text::to_lower(trimmed);
  for (const AgentMemory& memory : memories) {
    if (text::to_lower(text::trim(memory.content)) == lower) return std::nullopt;
  }
  AgentMemory memory{text::new_uuid(), std::string(agent_id), text::truncate_chars(trimmed, kFactChars),
                     std::string(session_id), text::now_rfc3339()};
  OV_CHECK(insert_agent_memory(database, memory));
  return memory;
}

ov::Outcome<std::vector<AgentMemory>> run_extract_agent_memories(db::Database& database, std::string_view agent_id,
                                                                 std::string_view session_id) {
  auto settings = model_server::read_agent_settings(database);
  if (!settings) return ov::prefixed_failure("Failed to read agent settings: ", settings.error());
  auto count = count_session_messages(database, session_id);
  if (!count) return ov::prefixed_failure("Failed to read the conversation: ", count.error());
  std::vector<AgentMemory> stored;
  // Zero is a multiple of six too, hence the first test: without it an empty conversation would go
  // on. Nothing records that a run took place, so a second call at the same count asks the model
  // again and relies on save_agent_memory to drop the repeats.
  if (*count < kRunEvery || *count % kRunEvery != 0) return stored;
  if (text::is_blank(settings->model)) return stored;
  auto history = load_recent_messages(database, session_id, kHistoryMessages);
  if (!history) return ov::prefixed_failure("Failed to read the conversation: ", history.error());
  std::vector<model_server::ChatMessage> messages;
  for (AgentMessage& message : *history) messages.push_back({std::move(message.role), std::move(message.content)});
  auto reply = model_server::request_chat_completion(*settings, build_memory_prompt(messages));
  if (!reply) {
    const std::string line = "[agent-memory] extraction call failed: " + reply.error() + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    return stored;
  }
  for (const std::string& fact : parse_memory_reply(*reply)) {
    // A fact that cannot be stored (its agent gone, say) is left out; the rest are still tried.
    auto memory = save_agent_memory(database, agent_id, fact, session_id);
    // The outer test is for a storage failure, the inner for a fact that was blank or already
    // remembered.
    if (memory && *memory) stored.push_back(std::move(**memory));
  }
  return stored;
}

}  // namespace agents
