// The installation setting `initial_admin_password`: the bootstrap
// administrator's first password, which the password rules also refuse as a
// new password. Its value is held only in memory, is wiped when the holder
// goes, and has no way to be printed; it is never logged, answered or stored.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/outcome.h"

namespace profiles {

inline constexpr std::string_view INITIAL_PASSWORD_VARIABLE = "OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD";
inline constexpr std::string_view INITIAL_PASSWORD_FILE = "initial_admin_password";

class InitialPassword {
 public:
  InitialPassword() = default;  // none
  // An empty text counts as none.
  explicit InitialPassword(std::string value);
  InitialPassword(const InitialPassword& other);
  InitialPassword& operator=(const InitialPassword& other);
  InitialPassword(InitialPassword&& other) noexcept;
  InitialPassword& operator=(InitialPassword&& other) noexcept;
  ~InitialPassword();

  bool given() const { return value_.has_value(); }
  // The value, for deriving the bootstrap record; empty when none.
  std::string_view text() const { return value_ ? std::string_view(*value_) : std::string_view(); }
  // Same length and equal once ASCII A-Z are folded to a-z; never when none.
  bool matches_ignoring_ascii_case(std::string_view password) const;

 private:
  void wipe();
  std::optional<std::string> value_;
};

// Reads the setting once, at start: the environment variable
// OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD when it is set and not empty, else the
// file "initial_admin_password" in `config_dir` (its text less one trailing
// LF or CR LF); none when neither gives a value. The variable's value is
// overwritten where it stands and the variable removed from the environment
// in every case, so no child process inherits it and /proc/<pid>/environ no
// longer shows it. A file that
// exists but cannot be read is an error (its path and the system's reason).
ov::Outcome<InitialPassword> read_initial_admin_password(const std::filesystem::path& config_dir);

// Where the setting's file is looked for: "initial_admin_password" in the
// configuration folder.
std::filesystem::path initial_password_file(const std::filesystem::path& config_dir);

// The sentence start-up stops with when the administrator must be created
// and no value was supplied: the variable, and the file by its whole path, so
// that someone who installed the program knows where to put it.
std::string missing_initial_password(const std::filesystem::path& password_file);

}  // namespace profiles
