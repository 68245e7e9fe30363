// Reading a script message's text fields: what the page's user scripts post
// to the window (a file link's address, a file field's title) as JavaScript
// objects.
#pragma once

#include <jsc/jsc.h>

#include <optional>
#include <string>

namespace shell {

// The text of `object`'s property `name`, or none when it has no such
// property or the value is not a text.
std::optional<std::string> text_property(JSCValue* object, const char* name);

}  // namespace shell
