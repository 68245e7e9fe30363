/*
 * Trims, then lower-cases; an empty or over-long name passes through unrefused.
 */
#include "profiles/username.h"

#include "text/case.h"
#include "text/whitespace.h"

namespace profiles {

std::string normalize_username(std::string_view username) { return text::to_lower(text::trim(username)); }

}  // namespace profiles
