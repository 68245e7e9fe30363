#include "shell/gtk/ipc_bridge.h"

#include <optional>
#include <utility>

#include "base/outcome.h"
#include "main/command_call.h"
#include "main/dispatcher.h"
#include "shell/gtk/bridge_script.h"
#include "shell/gtk/page_scripts.h"
#include "shell/run_key/run_key.h"

namespace shell {
namespace {

// The refusal of a message that does not carry this run's key. It says
// nothing about the key and nothing has run.
constexpr const char* kRefused = "The call was refused.";

// A property of a message object, owned.
class Property {
 public:
  Property(JSCValue* object, const char* name)
      : value_(jsc_value_object_has_property(object, name) ? jsc_value_object_get_property(object, name) : nullptr) {}
  ~Property() {
    if (value_) g_object_unref(value_);
  }
  Property(const Property&) = delete;
  Property& operator=(const Property&) = delete;

  JSCValue* get() const { return value_; }

  std::optional<std::string> text() const {
    if (!value_ || !jsc_value_is_string(value_)) return std::nullopt;
    gchar* chars = jsc_value_to_string(value_);
    std::string out = chars ? chars : "";
    g_free(chars);
    return out;
  }

 private:
  JSCValue* value_;
};

// The arguments of a call: JSON text, or an ArrayBuffer as a bytes payload.
// A page that posts by hand may send any value; it is read as JSON.
ov::Outcome<app::Payload> read_arguments(JSCValue* args) {
  if (!args || jsc_value_is_undefined(args) || jsc_value_is_null(args)) return app::Payload(json::Value());
  if (jsc_value_is_array_buffer(args)) {
    gsize size = 0;
    const auto* data = static_cast<const char*>(jsc_value_array_buffer_get_data(args, &size));
    return app::Payload(app::BytesPayload{std::string(data ? data : "", data ? size : 0)});
  }
  std::string text;
  if (jsc_value_is_string(args)) {
    gchar* chars = jsc_value_to_string(args);
    text = chars ? chars : "";
    g_free(chars);
  } else {
    gchar* chars = jsc_value_to_json(args, 0);
    if (!chars) return app::Payload(json::Value());
    text = chars;
    g_free(chars);
  }
  return app::json_arguments(text);
}

// One answer on its way to the page. The reply and its context are touched
// on the main thread only; whichever thread answers hands this over to the
// main loop, which sends the envelope and lets go of both.
struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  std::string envelope;
};

gboolean send_pending_reply(gpointer data) {
  std::unique_ptr<PendingReply> pending(static_cast<PendingReply*>(data));
  JSCValue* value = jsc_value_new_string(pending->context, pending->envelope.c_str());
  webkit_script_message_reply_return_value(pending->reply, value);
  g_object_unref(value);
  webkit_script_message_reply_unref(pending->reply);
  g_object_unref(pending->context);
  return G_SOURCE_REMOVE;
}

// The responder of one call. The dispatcher's slot runs it exactly once,
// from the main thread or a task's worker; it owns one reference to the reply
// and one to the context until then.
app::Responder responder_for(WebKitScriptMessageReply* reply, JSCContext* context) {
  webkit_script_message_reply_ref(reply);
  g_object_ref(context);
  return app::Responder([reply, context](app::Answer answer) {
    auto* pending = new PendingReply{reply, context, std::move(answer).envelope()};
    // At once on the main thread (inside the handler); from any other thread
    // always through the main loop, never run on the calling thread.
    if (g_main_context_is_owner(g_main_context_default())) {
      send_pending_reply(pending);
    } else {
      g_idle_add_full(G_PRIORITY_DEFAULT, send_pending_reply, pending, nullptr);
    }
  });
}

}  // namespace

IpcBridge::IpcBridge(WebKitUserContentManager* manager) : key_(new_run_key()) {
  add_page_script(manager, bridge_script(key_));
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kBridgeHandler, nullptr);
  const std::string signal = std::string("script-message-with-reply-received::") + kBridgeHandler;
  g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_message), this);
}

void IpcBridge::serve(std::shared_ptr<app::AppState> state) { state_ = std::move(state); }

gboolean IpcBridge::on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                               gpointer self) {
  try {
    static_cast<IpcBridge*>(self)->handle(message, reply);
  } catch (...) {
    // Nothing may unwind into the web view. A call already taken over is
    // answered with an error by its responder; otherwise refuse it here.
    webkit_script_message_reply_return_error_message(reply, "The call failed inside the program.");
  }
  return TRUE;
}

void IpcBridge::handle(JSCValue* message, WebKitScriptMessageReply* reply) {
  if (!message || !jsc_value_is_object(message)) {
    webkit_script_message_reply_return_error_message(reply, kRefused);
    return;
  }
  const Property key(message, "key");
  const auto given = key.text();
  if (!given || !same_key(*given, key_) || !state_) {
    webkit_script_message_reply_return_error_message(reply, kRefused);
    return;
  }
  const Property cmd(message, "cmd");
  auto name = cmd.text();
  if (!name) {
    webkit_script_message_reply_return_error_message(reply, kRefused);
    return;
  }
  app::Responder responder = responder_for(reply, jsc_value_get_context(message));
  const Property args(message, "args");
  auto payload = read_arguments(args.get());
  if (!payload) {
    responder.send(app::error_answer(payload.error()));
    return;
  }
  app::handle_invoke(state_, app::CommandCall{std::move(*name), std::move(*payload), std::move(responder)});
}

}  // namespace shell
