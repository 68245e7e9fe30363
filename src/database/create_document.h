// Creating a note, empty or from a built-in template.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "database/database.h"
#include "text/clock.h"

namespace db {

// Where the creation reads the time; tests fix the instant.
using ClockReading = text::TimePoint (*)();

// Stores a new note titled `title` with its template variables expanded, in
// `folder_id` (none: the root), remembering `template_id` (none when empty);
// records today's writing activity (a failure is ignored); then gives it the
// template's blocks with variables expanded, or one empty text block when the
// template id is empty or the template has no blocks; then rebuilds the links
// of the notes whose wiki links name the new title (link_keys.h). Every
// variable shows the one instant that is also `created_at` and `updated_at`,
// or, when `day` is given (a daily note for another day), that day at the
// instant's time of day. The error is the final message text; the steps lock
// one by one, so a later failure leaves the note and the blocks stored before it.
ov::Outcome<Document> create_document_from_template(Database& database, std::string title,
                                                    const std::optional<std::string>& folder_id,
                                                    std::string_view template_id, ClockReading clock = text::now,
                                                    const std::optional<text::CivilDate>& day = std::nullopt);

}  // namespace db
