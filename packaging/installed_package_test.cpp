// The Debian package as a machine gets it: made from the build tree, unpacked
// into a fresh root (OSTRAVELLIUM_INSTALLED_ROOT, by the test that runs first),
// and the program started from where the package puts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "app_config.h"
#include "testing/serve_process.h"
#include "testing/temp_dir.h"

namespace {

const std::filesystem::path kRoot = OSTRAVELLIUM_INSTALLED_ROOT;

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// "Key: value" or "Key=value" lines, key to value (continuation lines skipped).
std::map<std::string, std::string> fields(const std::string& text, char separator) {
  std::map<std::string, std::string> result;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find(separator);
    if (line.empty() || line[0] == ' ' || at == std::string::npos) continue;
    std::string value = line.substr(at + 1);
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    result[line.substr(0, at)] = value;
  }
  return result;
}

TEST(InstalledPackage, TheInstalledServeStartsFromItsPathAndTheAdministratorSignsIn) {
  testing_support::ServeProcess serve(std::nullopt, std::nullopt, kRoot / "usr/bin/ostravellium-serve");
  EXPECT_TRUE(serve.sign_in_as_admin().starts_with(R"({"ok":{"id":1,)"));
  EXPECT_TRUE(serve.call("profile_session").starts_with(R"({"ok":{"id":1,)"));
  EXPECT_EQ(serve.stop(), 0);
}

TEST(InstalledPackage, WithoutAnInitialPasswordTheInstalledProgramSaysWhereItGoes) {
  testing_support::TempDir home;
  auto env = testing_support::serve_environment(home.path());
  env.erase("OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD");
  const auto exit = testing_support::run_serve_to_exit(env, testing_support::kDeadline,
                                                       kRoot / "usr/bin/ostravellium-serve");
  EXPECT_EQ(exit.status, 101);
  EXPECT_NE(exit.err.find("OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD"), std::string::npos) << exit.err;
  const auto file = home.path() / "config" / "com.ostravellium.pro" / "initial_admin_password";
  EXPECT_NE(exit.err.find(file.string()), std::string::npos) << exit.err;
}

TEST(InstalledPackage, ThePackageHoldsTheTwoProgramsAndTheDesktopFilesOfTheProgramsIdentity) {
  const auto control = fields(file_text(kRoot / "DEBIAN/control"), ':');
  EXPECT_EQ(control.at("Package"), config::kPackageName);
  EXPECT_EQ(control.at("Version"), config::kVersion);
  EXPECT_EQ(control.at("Description"), config::kDescription);
  // Read from the programs by dpkg-shlibdeps: the libraries they link.
  for (const char* library : {"libwebkit2gtk-4.1-0", "libgtk-3-0", "libsqlite3-0"}) {
    EXPECT_NE(control.at("Depends").find(library), std::string::npos) << control.at("Depends");
  }
  // The fonts that draw emoji and CJK text (a Japanese book title), and the
  // opener of web addresses, come with the program unless declined.
  for (const char* recommended : {"xdg-utils", "fonts-noto-color-emoji", "fonts-noto-cjk"}) {
    EXPECT_NE(control.at("Recommends").find(recommended), std::string::npos) << control.at("Recommends");
  }

  std::set<std::string> programs;
  for (const auto& entry : std::filesystem::directory_iterator(kRoot / "usr/bin")) {
    programs.insert(entry.path().filename().string());
  }
  EXPECT_EQ(programs, (std::set<std::string>{"ostravellium", "ostravellium-serve"}));

  const std::string id(config::kIdentifier);
  const auto entry = fields(file_text(kRoot / "usr/share/applications" / (id + ".desktop")), '=');
  EXPECT_EQ(entry.at("Name"), config::kProductName);
  // The Comment says what the program does; it does not repeat the Name.
  EXPECT_EQ(entry.at("Comment"), config::kComment);
  EXPECT_EQ(entry.at("Comment").find(config::kProductName), std::string::npos);
  EXPECT_EQ(entry.at("Icon"), id);
  EXPECT_EQ(entry.at("Exec"), "ostravellium");
  EXPECT_EQ(entry.at("Categories"), "Office;");
  EXPECT_TRUE(std::filesystem::is_regular_file(kRoot / "usr/share/metainfo" / (id + ".metainfo.xml")));
  // Tied to its window by class, so a dock shows the entry's icon for it.
  EXPECT_EQ(entry.at("StartupWMClass"), id);
  for (const char* size : {"16x16", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(kRoot / "usr/share/icons/hicolor" / size / "apps" / (id + ".png")))
        << size;
  }
  EXPECT_NE(file_text(kRoot / "usr/share/doc" / config::kPackageName / "README.Debian")
                .find("OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD"),
            std::string::npos);
}

}  // namespace
