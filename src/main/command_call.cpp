/*
 * Reads a call's argument text into a value within limits computed from the text's length, wraps
 * an answer's JSON in the reply envelope, and hands one answer to the page's callback. Copies of a
 * responder share a slot holding that callback. The send that empties the slot delivers; if none
 * did, the slot's destructor delivers an error.
 */
#include "main/command_call.h"

#include <mutex>
#include <string_view>

#include "base/format.h"
#include "base/outcome.h"
#include "json/reader.h"
#include "json/value_budget.h"
#include "json/writer.h"
#include "main/argument_limits.h"

namespace app {

ov::Outcome<Payload> json_arguments(std::string_view text) {
  const std::size_t limit = argument_value_limit(text.size());
  const std::size_t byte_limit = argument_byte_limit(text.size());
  auto parsed = json::parse_within(text, limit, byte_limit);
  // The two limit faults come first because their messages name the limit and the text's length;
  // other faults keep the reader's own message.
  if (!parsed && parsed.error().fault == json::kTooManyValues) {
    return std::unexpected(
        ov::format("The arguments hold more than {} values, too many for their {} bytes.", limit, text.size()));
  }
  if (!parsed && parsed.error().fault == json::kTooLarge) {
    return std::unexpected(
        ov::format("The arguments would take more than {} bytes once read, too many for their {} bytes.", byte_limit,
                   text.size()));
  }
  if (!parsed) return ov::prefixed_failure("The arguments are not JSON: ", parsed.error());
  return Payload(std::move(*parsed));
}

namespace {

std::string_view envelope_head(bool ok) { return ok ? R"({"ok":)" : R"({"err":)"; }

}  // namespace

std::string Answer::envelope() const& {
  std::string out(envelope_head(ok));
  out += json;
  out.push_back('}');
  return out;
}

std::string Answer::envelope() && {
  std::string out = std::move(json);
  out.insert(0, envelope_head(ok));
  out.push_back('}');
  return out;
}

Answer ok_answer(std::string json_text) { return Answer{true, std::move(json_text)}; }

Answer error_answer(std::string_view message) {
  Answer answer{false, {}};
  json::write_string(answer.json, message);
  return answer;
}

struct Responder::Slot {
  std::mutex mutex;
  Deliver deliver;

  ~Slot() {
    if (deliver) deliver(error_answer("The command ended without an answer."));
  }
};

Responder::Responder(Deliver deliver) : slot_(std::make_shared<Slot>()) { slot_->deliver = std::move(deliver); }

bool Responder::send(Answer answer) const {
  Deliver deliver;
  {
    std::lock_guard guard(slot_->mutex);
    deliver = std::move(slot_->deliver);
    // A moved-from std::function has an unspecified state, and both a later send and the
    // destructor test it for emptiness.
    slot_->deliver = nullptr;
  }
  if (!deliver) return false;
  // Runs after the lock is released, so a callback that sends again gets false instead of a
  // deadlock.
  deliver(std::move(answer));
  return true;
}

}  // namespace app
