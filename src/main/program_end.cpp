/*
 * Closes the database if there is one, then ends the process at once, running no destructors and
 * no exit handlers.
 */
#include "main/program_end.h"

#include <cstdio>
#include <cstdlib>

namespace app {

void end_program(const std::shared_ptr<AppState>& state, int status) {
  if (state && state->db) {
    if (auto closed = state->db->close_for_exit(); !closed) {
      std::fprintf(stderr, "The database was closed with its write-ahead log still holding changes: %s\n",
                   closed.error().message.c_str());
    }
  }
  // `_Exit` need not flush buffered output, so it is done here; a null pointer means all open
  // output streams.
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace app
