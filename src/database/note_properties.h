// The check of a note's free properties before they are stored.
#pragma once

#include <expected>
#include <string>

#include "base/outcome.h"
#include "json/value.h"

namespace db {

// A JSON object of at most 100 entries whose names are trimmed, 1 to 64
// characters and not one the note itself uses; values are true/false, numbers
// or texts of at most 2000 characters; a null value drops the entry. Answers
// the cleaned object (names in byte order) or the sentence that refuses it.
ov::Outcome<json::Value> validate_properties(const json::Value& value);

}  // namespace db
