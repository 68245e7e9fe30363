/*
 * Builds records from rows by column position and writes records out as JSON. The indexes follow
 * PROFILE_COLUMNS and LOGIN_RECORD_COLUMNS, so a column moved in either list must move in its
 * mapper too. A column that cannot be read ends the mapping with that error, so no half-filled
 * record is returned.
 */
#include "profiles/profile_records.h"

#include <limits>

#include "base/format.h"
#include "base/try.h"
#include "json/writer.h"
#include "profiles/feature_ids.h"

namespace profiles {

db::StorageResult<Profile> map_profile_row(const db::Row& row) {
  Profile p;
  OV_TRY(p.id, row.int64(0));
  OV_TRY(p.username, row.text(1));
  OV_TRY(p.display_name, row.text(2));
  OV_TRY(p.role, row.text(3));
  OV_TRY(const auto features, row.optional_text(4));
  if (features) p.features = parse_profile_features(*features);
  // Any non-zero integer is true, whatever its size.
  OV_TRY(const std::int64_t must_change, row.int64(5));
  p.must_change_password = must_change != 0;
  OV_TRY(p.created_at, row.text(6));
  OV_TRY(p.last_login_at, row.optional_text(7));
  return p;
}

db::StorageResult<LoginRecord> map_login_record_row(const db::Row& row) {
  LoginRecord r;
  OV_TRY(r.id, row.int64(0));
  OV_TRY(r.password_hash, row.text(1));
  OV_TRY(r.password_salt, row.text(2));
  OV_TRY(const std::int64_t rounds, row.int64(3));
  // Checked before the cast, which would otherwise wrap: 4294967296 would become 0 rounds and -1
  // would become 4294967295.
  if (rounds < 0 || rounds > std::numeric_limits<std::uint32_t>::max()) {
    return db::storage_failure(ov::format("Integer {} out of range", rounds));
  }
  r.password_rounds = static_cast<std::uint32_t>(rounds);
  return r;
}

void write_json(std::string& out, const Profile& p) {
  json::ObjectWriter w(out);
  w.field("id", p.id).field("username", p.username).field("display_name", p.display_name).field("role", p.role);
  std::string& raw = w.key("features");
  // Absent features are written as null and an empty list as a list, so readers of the JSON can
  // tell the two apart.
  if (p.features) {
    json::write_string_list(raw, *p.features);
  } else {
    raw.append("null");
  }
  w.field("must_change_password", p.must_change_password)
      .field("created_at", p.created_at)
      .field("last_login_at", p.last_login_at)
      .end();
}

void write_json(std::string& out, const ProfilesBootstrap& facts) {
  json::ObjectWriter(out).field("first_run", facts.first_run).field("profile_count", facts.profile_count).end();
}

}  // namespace profiles
