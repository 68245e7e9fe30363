/*
 * Works out the per-user folders from the environment, with the home folder as the way back. The
 * public resolvers differ only in the variable and the fallback they hand to resolve_base, which
 * asks home_dir only when the variable holds no absolute path. The code here builds paths and
 * neither creates nor checks the folders.
 */
#include "main/app_dirs.h"

#include <errno.h>
#include <pwd.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>
#include <vector>

#include "app_config.h"
#include "base/outcome.h"

namespace app {
namespace {

ov::Outcome<std::filesystem::path> home_dir() {
  if (const char* home = ::getenv("HOME"); home && *home) return std::filesystem::path(home);
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  // The entry's strings live in buffer, so pw_dir is copied into a path before returning. An
  // unknown user gives rc 0 with found null, hence both tests.
  const int rc = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
  if (rc == 0 && found && found->pw_dir && *found->pw_dir) return std::filesystem::path(found->pw_dir);
  return std::unexpected(std::string("no home folder: HOME is unset and the password database names none"));
}

ov::Outcome<std::filesystem::path> resolve_base(const char* variable, const char* fallback) {
  if (const char* value = ::getenv(variable); value && *value == '/') {
    return std::filesystem::path(value) / config::kIdentifier;
  }
  auto home = home_dir();
  if (!home) return std::unexpected(std::move(home.error()));
  return *home / fallback / config::kIdentifier;
}

}  // namespace

ov::Outcome<std::filesystem::path> resolve_data_dir() { return resolve_base("XDG_DATA_HOME", ".local/share"); }

ov::Outcome<std::filesystem::path> resolve_config_dir() { return resolve_base("XDG_CONFIG_HOME", ".config"); }

ov::Outcome<std::filesystem::path> resolve_cache_dir() { return resolve_base("XDG_CACHE_HOME", ".cache"); }

}  // namespace app
