/*
 * Feeds JSON texts to the NewProfile reader and compares one flat string per text: the fields
 * joined by bars on success, the error sentence on failure. Both tables of cases go through the
 * same helper, the first for objects, the second for arrays and for values that are neither. The
 * error wording is compared in full, so rewording a reader message breaks these tests.
 */
#include "profiles/new_profile.h"

#include <gtest/gtest.h>

namespace profiles {
namespace {

using List = std::vector<std::string>;

// Parsing and reading fail separately: text that is not JSON gives "parse fault", which no case
// expects, so a mistyped case shows up as such.
std::string read(std::string_view text) {
  auto value = json::parse(text);
  if (!value) return "parse fault";
  auto profile = json::from_value<NewProfile>(*value);
  if (!profile) return profile.error().text();
  std::string out = profile->username + "|" + profile->display_name + "|" + profile->password + "|" + profile->role;
  // Absent features add nothing and an empty list adds "|[]", which keeps null and [] apart in the
  // expected strings.
  if (profile->features) {
    out += "|[";
    for (const auto& f : *profile->features) out += f + ";";
    out += "]";
  }
  return out;
}

TEST(NewProfileReader, ObjectForm) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // The rows go from accepted objects to refused ones. An empty object is missing four fields, yet
  // the error names just username, the first in the table.
  const Case cases[] = {
      {R"({"username":"amy","display_name":"Amy","password":" pw ","role":"member"})", "amy|Amy| pw |member"},
      {R"({"username":"amy","display_name":"","password":"p","role":"admin","features":null})", "amy||p|admin"},
      {R"({"username":"amy","display_name":"","password":"p","role":"admin","features":[]})", "amy||p|admin|[]"},
      {R"({"username":"amy","display_name":"","password":"p","role":"admin","features":["Notes","x"]})",
       "amy||p|admin|[Notes;x;]"},  // read as sent; the creation normalises
      {R"({"extra":1,"username":"a","display_name":"d","password":"p","role":"r"})", "a|d|p|r"},
      {R"({"username":"amy","password":"p","role":"member"})", "missing field `display_name`"},
      {R"({})", "missing field `username`"},
      {R"({"username":1,"display_name":"","password":"p","role":"r"})", "invalid type: integer `1`, expected a string"},
      {R"({"username":"a","display_name":"","password":"p","role":"r","features":"notes"})",
       "invalid type: string \"notes\", expected a sequence"},
      {R"({"username":"a","display_name":"","password":"p","role":"r","features":[1]})",
       "invalid type: integer `1`, expected a string"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.json), c.expected) << c.json;
}

TEST(NewProfileReader, ArrayFormAndOtherValues) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // Null is accepted as the fifth element but does not stand in for leaving it out: four elements
  // are refused, and so are six.
  const Case cases[] = {
      {R"(["amy","Amy","pw","member",null])", "amy|Amy|pw|member"},
      {R"(["amy","Amy","pw","member",["notes"]])", "amy|Amy|pw|member|[notes;]"},
      {R"(["amy","Amy","pw","member"])", "invalid length 4, expected struct NewProfile with 5 elements"},
      {R"(["amy","Amy","pw","member",null,1])", "invalid length 6, expected fewer elements in array"},
      {"null", "invalid type: null, expected struct NewProfile"},
      {R"("amy")", "invalid type: string \"amy\", expected struct NewProfile"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.json), c.expected) << c.json;
}

}  // namespace
}  // namespace profiles
