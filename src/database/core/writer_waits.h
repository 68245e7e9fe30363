// A write of this program that finds the file locked by another of its own
// connections (the text index's background work) says so here, so that
// the background can end its transaction soon and let the write through
// rather than make it wait for the rest.
#pragma once

#include <chrono>

namespace db {

// Called by a connection's busy handling while a statement waits for the
// lock, with the moment its wait began.
void note_writer_waiting(std::chrono::steady_clock::time_point waiting_since);

// Whether a statement waited for the lock at any time since `since`.
bool writer_waited_since(std::chrono::steady_clock::time_point since);

// How long the statement seen waiting since `since` has waited, up to now;
// zero when none was seen.
std::chrono::steady_clock::duration writer_waiting_for(std::chrono::steady_clock::time_point since);

}  // namespace db
