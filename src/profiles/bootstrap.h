// The bootstrap administrator, made when the profiles table is empty, and the
// first-run facts the front-end needs before anyone signs in.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "base/outcome.h"
#include "database/database.h"
#include "profiles/initial_password.h"
#include "profiles/profile_records.h"

namespace profiles {

// Run once by the setup step before any command. With profiles present it
// changes nothing (whatever their roles). Otherwise it inserts "admin" with
// the initial password's record and must_change_password 1; with no initial
// password it creates nothing and fails with the sentence of
// `missing_initial_password`, naming `password_file`, where the setting's
// file is looked for. Messages: "Could not read the profiles: {}", "Could not
// create the admin profile: {}" (the setup step puts its own prefix in front).
ov::Outcome<void> ensure_admin_profile(db::Database& database, const InitialPassword& initial,
                                       const std::filesystem::path& password_file);

// first_run while no profile has ever signed in; profile_count every row.
ov::Outcome<ProfilesBootstrap> read_profiles_bootstrap(db::Database& database);

}  // namespace profiles
