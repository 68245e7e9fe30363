/*
 * Looks up the progress of one job by its name and answers it as a record, or null when there is
 * none.
 */
#include "base/try.h"
#include "main/command_bodies.h"
#include "main/job_progress.h"

namespace app::commands {

ov::Outcome<std::string> get_job_progress(const CommandContext& c) {
  OV_TRY(std::string job, c.args.text("job"));
  return reply(ov::Outcome<std::optional<JobProgress>>(c.state.progress->read(job)));
}

}  // namespace app::commands
