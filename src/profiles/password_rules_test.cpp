#include "profiles/password_rules.h"

#include <gtest/gtest.h>

namespace profiles {
namespace {

constexpr const char* TOO_SHORT = "Use at least 8 characters. The default password is not allowed.";
constexpr const char* TOO_LONG = "That password is too long; keep it under 200 characters.";
constexpr const char* DEFAULT = "That password is the default and cannot be kept. Choose something else.";
constexpr const char* USERNAME = "That password is your username. Choose something private.";

std::string outcome(std::string_view password, std::string_view username, const InitialPassword& initial) {
  auto checked = check_password_rules(password, username, initial);
  return checked ? "ok" : checked.error();
}

std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out.append(piece);
  return out;
}

TEST(PasswordRules, LengthCountsCharactersNotBytes) {
  const InitialPassword none;
  struct Case {
    std::string password;
    const char* expected;
  };
  const Case cases[] = {
      {"", TOO_SHORT},
      {"1234567", TOO_SHORT},
      {"12345678", "ok"},
      {repeat("\u00e9", 8), "ok"},            // 16 bytes, 8 characters
      {repeat("\u00e9", 7) + "", TOO_SHORT},  // 14 bytes, 7 characters
      {std::string(200, 'x'), "ok"},
      {std::string(201, 'x'), TOO_LONG},
      {repeat("\u20ac", 200), "ok"},  // 600 bytes
      {repeat("\u20ac", 201), TOO_LONG},
      {"        ", "ok"},  // blanks are characters; nothing is trimmed
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(c.password, "someone", none), c.expected) << c.password;
}

TEST(PasswordRules, TheInitialPasswordIsRefusedInAnyAsciiCase) {
  const InitialPassword initial(std::string("Init-Pass\u00e9-42"));
  EXPECT_EQ(outcome("Init-Pass\u00e9-42", "admin", initial), DEFAULT);
  EXPECT_EQ(outcome("INIT-PASS\u00e9-42", "admin", initial), DEFAULT);
  EXPECT_EQ(outcome("init-pass\u00e9-42", "admin", initial), DEFAULT);
  // A non-ASCII letter in another case is another password.
  EXPECT_EQ(outcome("Init-Pass\u00c9-42", "admin", initial), "ok");
  EXPECT_EQ(outcome("Init-Pass\u00e9-42 ", "admin", initial), "ok");
  // Without an initial password the test is skipped.
  EXPECT_EQ(outcome("Init-Pass\u00e9-42", "admin", InitialPassword()), "ok");
}

TEST(PasswordRules, TheUsernameAndItsCommonSuffixesAreRefused) {
  const InitialPassword none;
  struct Case {
    const char* password;
    const char* username;
    const char* expected;
  };
  const Case cases[] = {
      {"Alice123", "Alice", USERNAME},
      {"alice12", "Alice", TOO_SHORT},
      {"alexandra", "Alexandra", USERNAME},
      {"ALEXANDRA1", "  Alexandra ", USERNAME},
      {"Alexandra123", "alexandra", USERNAME},
      {"alexandra12", "Alexandra", "ok"},
      {"1alexandra", "Alexandra", "ok"},
      {" alexandra", "Alexandra", "ok"},              // the password is not trimmed
      {"\u212aelvin-user", "kelvin-user", USERNAME},  // full lower-case mapping of the password
      {"whatever1", "   ", "ok"},                     // a blank username skips the test
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(c.password, c.username, none), c.expected) << c.password;
}

TEST(PasswordRules, TheFirstBrokenRuleDecides) {
  // Short and equal to the initial password and the username: the length rule.
  const InitialPassword short_initial(std::string("bobby"));
  EXPECT_EQ(outcome("bobby", "bobby", short_initial), TOO_SHORT);
  // Equal to the initial password and to the username: the default rule.
  const InitialPassword initial(std::string("administrator"));
  EXPECT_EQ(outcome("Administrator", "administrator", initial), DEFAULT);
  // Too long beats everything after it.
  const std::string long_one(201, 'a');
  EXPECT_EQ(outcome(long_one, long_one, InitialPassword(long_one)), TOO_LONG);
}

}  // namespace
}  // namespace profiles
