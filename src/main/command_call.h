// One call of the page: the command name, its arguments (a JSON value, or raw
// bytes which no command accepts) and the one-shot slot that takes its answer.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "base/outcome.h"
#include "json/value.h"

namespace app {

// Raw bytes delivered instead of JSON arguments.
struct BytesPayload {
  std::string bytes;
};

using Payload = std::variant<json::Value, BytesPayload>;

// Arguments the page sent as JSON text, read the same way by both shells: the value, or the
// message the call is answered with: not JSON, or more values than argument_limits.h allows.
ov::Outcome<Payload> json_arguments(std::string_view text);

// One outcome: ok with the result's JSON text, or an error with a JSON value
// (here always a JSON string). `json` is JSON text in both cases.
struct Answer {
  bool ok = false;
  std::string json;

  // The shells' reply envelope: {"ok":<json>} or {"err":<json>}. Taken from
  // an answer that goes away, it is built in the answer's own text, which an
  // export makes hundreds of megabytes long: the text is shifted by the few
  // bytes of the key where its room allows, never copied whole beside itself.
  std::string envelope() const&;
  std::string envelope() &&;
};

Answer ok_answer(std::string json_text);
// The error answer of a message: the message as a JSON string.
Answer error_answer(std::string_view message);

// Takes exactly one answer, from any thread. Copies share the one slot; the
// first `send` wins and later ones are refused. Should every copy go away
// unanswered (a fault nobody caught), the slot answers an error itself, so a
// call is never left pending.
class Responder {
 public:
  using Deliver = std::function<void(Answer)>;

  explicit Responder(Deliver deliver);
  // True when this was the call's answer; false when it had been answered.
  bool send(Answer answer) const;

 private:
  struct Slot;
  std::shared_ptr<Slot> slot_;
};

struct CommandCall {
  std::string name;
  Payload arguments;
  Responder responder;
};

}  // namespace app
