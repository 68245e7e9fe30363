// Random version-4 UUIDs in lower-case hyphenated form.
#pragma once

#include <string>

namespace text {

std::string new_uuid();

}  // namespace text
