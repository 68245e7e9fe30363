/*
 * Checks what is entered for a profile against the rules and only then writes its row through the
 * profile store. The `checked_` helpers give back a cleaned value or a sentence for the user, and
 * the first failure ends the operation. Creating and changing finish by loading the profile again,
 * so the caller gets what is stored and not what was passed in.
 */
#include "profiles/administration.h"

#include <algorithm>

#include "base/format.h"
#include "base/outcome.h"
#include "base/try.h"
#include "profiles/feature_ids.h"
#include "profiles/password_hash.h"
#include "profiles/password_rules.h"
#include "profiles/profile_readers.h"
#include "profiles/username.h"
#include "text/clock.h"
#include "text/utf8.h"
#include "text/whitespace.h"
#include "profiles/profile_store.h"

namespace profiles {
namespace {

constexpr std::string_view SAVE_FAILED = "Could not save the profile: ";
constexpr std::string_view READ_FAILED = "Could not read the profiles: ";

// Works byte by byte on plain ASCII ranges, whatever the locale, so every byte of a multi-byte
// UTF-8 character is refused.
bool is_username_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
}

// The normalised user name, or the first rule it breaks.
ov::Outcome<std::string> checked_username(std::string_view username) {
  // All tests run on the normalised name, which is also what gets stored. Length comes before the
  // character test, so a name that is both too short and badly spelt is told about its length.
  std::string name = normalize_username(username);
  const std::size_t chars = text::count_scalars(name);
  if (chars < MIN_USERNAME_CHARS) return std::unexpected(std::string("Usernames need at least 3 characters."));
  if (chars > MAX_USERNAME_CHARS) return std::unexpected(std::string(USERNAME_TOO_LONG));
  if (!std::all_of(name.begin(), name.end(), is_username_char)) {
    return std::unexpected(std::string("Use letters, numbers, dots, dashes or underscores only."));
  }
  return name;
}

// The trimmed display name (the user name when nothing is left), at most 60
// characters.
ov::Outcome<std::string> checked_display_name(std::string_view display_name, std::string_view username) {
  const std::string_view trimmed = text::trim(display_name);
  // The 60-character limit below applies to the user name too when it stands in for an empty
  // display name.
  std::string name(trimmed.empty() ? username : trimmed);
  if (text::count_scalars(name) > MAX_DISPLAY_NAME_CHARS) {
    return std::unexpected(std::string("Keep the display name under 60 characters."));
  }
  return name;
}

// The match is exact: "Admin" or "admin " is refused.
ov::Outcome<void> checked_role(std::string_view role) {
  if (role != "admin" && role != "member") {
    return std::unexpected(std::string("A profile is either an admin or a member."));
  }
  return {};
}

// An absent list stays absent, while an empty list is encoded as a choice of its own;
// `update_profile` relies on the difference to keep or replace what is stored.
std::optional<std::string> encoded_features(const std::optional<std::vector<std::string>>& features) {
  if (!features) return std::nullopt;
  return encode_feature_ids(*features);
}

}  // namespace

ov::Outcome<Profile> create_profile(db::Database& database, const NewProfile& profile, const InitialPassword& initial) {
  // The user name has to come first: the display name falls back to it, and the password rules are
  // given its normalised form.
  OV_TRY(const std::string username, checked_username(profile.username));
  OV_TRY(const std::string display_name, checked_display_name(profile.display_name, username));
  OV_CHECK(checked_role(profile.role));
  OV_CHECK(check_password_rules(profile.password, username, initial));

  // Looked up before the password is hashed, so a name already taken gets its own sentence without
  // the cost of the hashing rounds.
  OV_TRY(const auto existing, read_login_record(database, username));
  if (existing) return std::unexpected(ov::format("There is already a profile called \u201c{}\u201d.", username));

  auto record = make_password_record(profile.password);
  if (!record) return ov::prefixed_failure(SAVE_FAILED, record.error());
  const std::optional<std::string> features = encoded_features(profile.features);
  const std::string created_at = text::now_rfc3339();

  auto id = profiles::insert_profile(database, username, display_name, profile.role, features, record->password_hash,
                                     record->password_salt, created_at);
  if (!id) return ov::prefixed_failure(SAVE_FAILED, id.error());
  return load_existing_profile(database, *id, "The new profile could not be read back.");
}

ov::Outcome<Profile> update_profile(db::Database& database, std::int64_t id, std::string_view display_name,
                                    std::string_view role, const std::optional<std::vector<std::string>>& features) {
  // The stored row supplies the user name for an empty display name and the present role for the
  // admin rule.
  OV_TRY(const Profile stored, load_existing_profile(database, id, PROFILE_GONE));
  OV_TRY(const std::string name, checked_display_name(display_name, stored.username));
  OV_CHECK(checked_role(role));
  // Only turning an admin into a member can lower the number of admins, so they are counted just
  // then. The count includes this profile: 2 lets the change through, 1 means nobody else is left.
  if (stored.role == "admin" && role == "member") {
    OV_TRY(const std::int64_t admins, count_admin_profiles(database));
    if (admins <= 1) return std::unexpected(std::string("This is the only admin, so it has to stay an admin."));
  }
  // A row removed in between changes nothing here and is caught by the reload.
  auto updated = profiles::update_profile_row(database, id, name, role, encoded_features(features));
  if (!updated) return ov::prefixed_failure(SAVE_FAILED, updated.error());
  return load_existing_profile(database, id, PROFILE_GONE);
}

ov::Outcome<void> delete_profile(db::Database& database, std::int64_t id) {
  OV_TRY(const Profile stored, load_existing_profile(database, id, PROFILE_GONE));
  // Removing a member leaves the number of admins as it is, so the count is skipped for members.
  if (stored.role == "admin") {
    OV_TRY(const std::int64_t admins, count_admin_profiles(database));
    if (admins <= 1) return std::unexpected(std::string("This is the only admin, so it cannot be deleted."));
  }
  auto deleted = profiles::delete_profile_row(database, id);
  if (!deleted) return ov::prefixed_failure("Could not delete the profile: ", deleted.error());
  return {};
}

ov::Outcome<void> delete_other_profile(db::Database& database, std::int64_t signed_in_id, std::int64_t id) {
  // Compared before anything is read, so the only admin trying to delete their own profile gets
  // this answer and not the one about the last admin.
  if (signed_in_id == id) return std::unexpected(std::string("You cannot delete the profile you are signed in with."));
  return delete_profile(database, id);
}

ov::Outcome<std::vector<Profile>> list_profiles(db::Database& database) {
  auto rows = profiles::list_profile_rows(database);
  if (!rows) return ov::prefixed_failure(READ_FAILED, rows.error());
  // Moves the rows out of the result instead of copying the whole list.
  return std::move(*rows);
}

ov::Outcome<Profile> set_profile_features(db::Database& database, std::int64_t id,
                                          const std::vector<std::string>& features) {
  auto changed = profiles::write_profile_features(database, id, normalize_feature_ids(features));
  if (!changed) return ov::prefixed_failure("Could not save the chosen features: ", changed.error());
  // The profile is not loaded beforehand; a write that changed no row is what shows that the id
  // does not exist.
  if (*changed == 0) return std::unexpected(std::string(PROFILE_GONE));
  return load_existing_profile(database, id, PROFILE_GONE);
}

}  // namespace profiles
