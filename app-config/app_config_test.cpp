/*
 * Pins the configuration's constants, the refusal text and two alpha values of the drawn icon. The
 * expectations are literals, so a deliberate change to a constant has to be repeated here.
 */
#include "app_config.h"

#include <gtest/gtest.h>

namespace config {
namespace {

TEST(AppConfig, BuiltInShellCommandsAreRefusedByTheEmptyAccessTable) {
  EXPECT_EQ(acl_refusal("plugin:app|version"), "Command plugin:app|version not allowed by ACL");
  // The bare prefix already counts as a built-in command.
  EXPECT_EQ(acl_refusal("plugin:"), "Command plugin: not allowed by ACL");
  EXPECT_FALSE(acl_refusal("get_document"));
  // The prefix match is case-sensitive, so a capital P makes this an ordinary name that passes.
  EXPECT_FALSE(acl_refusal("Plugin:app|version"));
  EXPECT_FALSE(acl_refusal(""));
  const AccessTable& table = access_table();
  EXPECT_TRUE(table.allowed.empty() && table.denied.empty() && table.command_scopes.empty() &&
              table.global_scopes.empty());
  EXPECT_FALSE(table.app_commands_listed);
}

TEST(AppConfig, TheVersionTextAndItsPartsAreOneNumber) {
  // Text and parts expand from the same build macros; raising the build's version means editing
  // these four lines.
  EXPECT_EQ(kVersion, "2.0.1");
  EXPECT_EQ(kVersionParts.major, 2u);
  EXPECT_EQ(kVersionParts.minor, 0u);
  EXPECT_EQ(kVersionParts.patch, 1u);
}

TEST(AppConfig, IdentityAndTheOneWindow) {
  EXPECT_EQ(kIdentifier, "com.ostravellium.pro");
  EXPECT_EQ(kMainWindow.label, "main");
  EXPECT_EQ(kMainWindow.page, "index.html");
  EXPECT_EQ(kMainWindow.title, "Ostravellium Pro");
  EXPECT_EQ(kMainWindow.width, 1400.0);
  EXPECT_EQ(kMainWindow.height, 900.0);
  EXPECT_EQ(kMainWindow.min_width, 800.0);
  EXPECT_EQ(kMainWindow.min_height, 600.0);
  EXPECT_TRUE(kMainWindow.centered);
}

TEST(AppConfig, IconHasOpaqueCentreAndTransparentCorners) {
  const auto& icon = window_icon_rgba();
  ASSERT_EQ(icon.size(), 1024u);
  EXPECT_EQ(icon[3], 0);                          // top-left corner
  // Row 8, column 8 starts at byte 544, so its alpha is byte 547.
  EXPECT_EQ(icon[(8 * kIconSize + 8) * 4 + 3], 255);  // centre
}

}  // namespace
}  // namespace config
