/*
 * Holds the first administrator's password in memory and reads it at start from the environment or
 * a file. Reading tries the variable first and removes it whatever it held, then turns to the
 * file. A missing file means no password, while an unreadable one is an error. The holder
 * overwrites its old value before taking a new one and again on destruction.
 */
#include "profiles/initial_password.h"

#include <errno.h>
#include <openssl/crypto.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <iterator>

#include "base/outcome.h"
#include "text/case.h"

namespace profiles {

InitialPassword::InitialPassword(std::string value) {
  // Empty text leaves the optional unset, so `given()` alone tells whether there is a password.
  if (!value.empty()) value_ = std::move(value);
}

InitialPassword::InitialPassword(const InitialPassword& other) : value_(other.value_) {}

InitialPassword& InitialPassword::operator=(const InitialPassword& other) {
  // Without this test, assigning an object to itself would wipe the value before copying it.
  if (this != &other) {
    wipe();
    value_ = other.value_;
  }
  return *this;
}

InitialPassword::InitialPassword(InitialPassword&& other) noexcept : value_(std::move(other.value_)) { other.wipe(); }

InitialPassword& InitialPassword::operator=(InitialPassword&& other) noexcept {
  if (this != &other) {
    wipe();
    value_ = std::move(other.value_);
    // Moving from an optional leaves it engaged with a moved-from string, so the source has to be
    // reset for `given()` to become false.
    other.wipe();
  }
  return *this;
}

InitialPassword::~InitialPassword() { wipe(); }

void InitialPassword::wipe() {
  if (value_) {
    // The whole buffer: a moved-from short string keeps its old bytes past its end.
    OPENSSL_cleanse(value_->data(), value_->capacity());
    value_.reset();
  }
}

bool InitialPassword::matches_ignoring_ascii_case(std::string_view password) const {
  return value_ && text::equals_ignore_ascii_case(password, *value_);
}

namespace {

// The text less one trailing LF or CR LF.
void drop_line_end(std::string& contents) {
  // At most one line end goes: "secret\n\n" keeps its first newline, and a lone CR at the end
  // stays.
  if (!contents.empty() && contents.back() == '\n') {
    contents.pop_back();
    if (!contents.empty() && contents.back() == '\r') contents.pop_back();
  }
}

std::string from_environment() {
  // `getenv` needs a terminated string, which a string_view does not promise.
  const std::string name(INITIAL_PASSWORD_VARIABLE);
  std::string value;
  if (char* set = getenv(name.c_str())) {
    // Copied before the overwrite below, which destroys the text that `set` points to.
    value = set;
    // Unsetting only drops the pointer: the text stays in the environment
    // block the process started with, which /proc/<pid>/environ shows.
    // Overwrite it where it stands first.
    OPENSSL_cleanse(set, strlen(set));
  }
  unsetenv(name.c_str());
  return value;
}

}  // namespace

std::filesystem::path initial_password_file(const std::filesystem::path& config_dir) {
  return config_dir / INITIAL_PASSWORD_FILE;
}

std::string missing_initial_password(const std::filesystem::path& password_file) {
  return "No initial admin password was supplied; set the environment variable " +
         std::string(INITIAL_PASSWORD_VARIABLE) + " or write the password to the file " + password_file.string() +
         ", then start the program again and sign in as \"admin\" with it.";
}

ov::Outcome<InitialPassword> read_initial_admin_password(const std::filesystem::path& config_dir) {
  // Runs before any file access, so the variable is gone even when the file then causes an error.
  std::string value = from_environment();
  if (!value.empty()) return InitialPassword(std::move(value));

  const std::filesystem::path file = initial_password_file(config_dir);
  std::error_code status_error;
  const auto status = std::filesystem::status(file, status_error);
  // Tested before `status_error`, since the library may set the error code for a missing path too,
  // and a missing file is not a failure here.
  if (status.type() == std::filesystem::file_type::not_found) return InitialPassword();
  if (status_error) return std::unexpected("Could not read " + file.string() + ": " + status_error.message());
  // On Linux a directory can be opened for reading and fails only when read, so it is caught here
  // to give the proper reason.
  if (status.type() == std::filesystem::file_type::directory) {
    return std::unexpected("Could not read " + file.string() + ": " + strerror(EISDIR));
  }
  // Cleared so that an older error is not reported; if the stream sets none, EIO stands in.
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::unexpected("Could not read " + file.string() + ": " + strerror(errno ? errno : EIO));
  std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::unexpected("Could not read " + file.string() + ": " + strerror(EIO));
  drop_line_end(contents);
  // A file holding only a line end is empty by now and so counts as no password.
  return InitialPassword(std::move(contents));
}

}  // namespace profiles
