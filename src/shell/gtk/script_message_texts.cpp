/*
 * Copies a text property out of a JavaScript object as a std::string and releases both the
 * JSCValue and its characters before it returns.
 */
#include "shell/gtk/script_message_texts.h"

namespace shell {

std::optional<std::string> text_property(JSCValue* object, const char* name) {
  if (!jsc_value_object_has_property(object, name)) return std::nullopt;
  JSCValue* value = jsc_value_object_get_property(object, name);
  std::optional<std::string> out;
  if (jsc_value_is_string(value)) {
    gchar* chars = jsc_value_to_string(value);
    out = chars ? chars : "";
    g_free(chars);
  }
  g_object_unref(value);
  return out;
}

}  // namespace shell
