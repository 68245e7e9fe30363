// What the desktop window tells a person, in its own dialogs: the page's
// alert, confirm and prompt, a refused file attachment and where a download
// went, each read and answered as a screen reader's user would (over the
// accessibility bus of a private session bus), and a file attachment that is
// opened through the launcher. The window runs under a fresh X server,
// driven by WebKitWebDriver.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "json/reader.h"
#include "json/writer.h"
#include "shell/gtk/desktop_window.h"
#include "shell/launcher/launcher.h"
#include "testing/accessible_dialog.h"
#include "testing/desktop_driver.h"
#include "testing/desktop_home.h"
#include "testing/recording_launcher.h"
#include "testing/serve_process.h"
#include "testing/session_bus.h"
#include "testing/waiting.h"

namespace shell {
namespace {

using testing_support::answer_dialog;
using testing_support::DialogAnswer;
using testing_support::eventually;
using testing_support::js_string;

// The JSON line the helper prints for a dialog.
std::string seen(std::string_view role, std::string_view name, std::string_view label,
                 std::optional<std::string_view> field, std::string_view buttons) {
  std::string out = R"({"role": ")" + std::string(role) + R"(", "name": ")" + std::string(name) + R"(", "labels": [)";
  json::write_string(out, label);
  out += R"(], "fields": [)";
  if (field) json::write_string(out, *field);
  out += R"(], "buttons": [)" + std::string(buttons) + "]}";
  return out;
}

class DesktopDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::find_program("xvfb-run") || !testing_support::session_bus_available() ||
        !testing_support::accessible_dialogs_available()) {
      GTEST_SKIP() << "xvfb-run, dbus-daemon or python3 with its AT-SPI bindings is not installed";
    }
    bus_.emplace();
    auto env = testing_support::desktop_home_environment(home_.path());
    env[kTestAutomationVariable] = "1";
    env[kTestLauncherVariable] = launcher_.script().string();
    env["DBUS_SESSION_BUS_ADDRESS"] = bus_->address();
    driver_ = std::make_unique<testing_support::DesktopDriver>(env);
    session_ = driver_->start_program(OSTRAVELLIUM_DESKTOP_PATH);
    session_->navigate(start_address());
  }

  std::filesystem::path download_dir() const { return testing_support::desktop_download_dir(home_.path()); }

  // The reply envelope of one call through the page's bridge.
  std::string call(std::string_view name, std::string_view args_json) {
    const json::Value reply =
        session_->execute_async("window.__OSTRAVELLIUM_IPC__(" + js_string(name) + ", JSON.parse(" +
                                js_string(args_json) + ")).then(done, (e) => done('rejected: ' + e));");
    return reply.is_string() ? reply.as_string() : std::string("not a text");
  }

  DialogAnswer answer(const std::string& name, const std::optional<std::string>& text,
                      const std::optional<std::string>& press) {
    return answer_dialog(bus_->address(), name, text, press);
  }

  // As `answer`, also looking at how the dialog is drawn on the program's display.
  DialogAnswer answer_looking(const std::string& name, const std::string& press) {
    return answer_dialog(bus_->address(), name, std::nullopt, press, driver_->program_display());
  }

  // Signs in as the administrator (a new password chosen, the notes' screens
  // on, one note made) and loads the page again at `path`, where `ready` (a
  // JavaScript expression) comes to hold.
  void open_signed_in(const std::string& path, const std::string& ready) {
    const std::string ok = R"({"ok":)";
    ASSERT_TRUE(call("profile_login",
                     std::string(R"({"username":"admin","password":")") + testing_support::kAdminPassword + "\"}")
                    .starts_with(ok));
    ASSERT_TRUE(call("profile_change_password", std::string(R"({"currentPassword":")") +
                                                    testing_support::kAdminPassword +
                                                    R"(","newPassword":"Dialogs-Speak-Plainly-52"})")
                    .starts_with(ok));
    ASSERT_TRUE(call("profile_set_features", R"({"features":["documents"]})").starts_with(ok));
    ASSERT_TRUE(call("create_document", R"({"title":"Harbour log","templateId":""})").starts_with(ok));
    session_->execute("setTimeout(() => location.replace(" + js_string(path) + "), 0); return true;");
    ASSERT_TRUE(eventually("the page at " + path + " showing what it is for", [&] {
      try {
        return session_->execute("return Boolean(" + ready + ");").as_bool();
      } catch (const std::exception&) {
        return false;  // the page was loading again
      }
    }));
  }

  // Runs `expression` in the page a moment after this call has returned (a
  // dialog the page opens holds the page until it is answered), its value
  // kept as text for `page_answer`.
  void run_later(const std::string& expression) {
    session_->execute("window.__answer = undefined; setTimeout(() => { window.__answer = String(" + expression +
                      "); }, 100); return true;");
  }
  std::string page_answer() {
    EXPECT_TRUE(eventually("the page's answer",
                           [&] { return session_->execute("return window.__answer !== undefined;").as_bool(); }));
    return session_->execute("return String(window.__answer);").as_string();
  }

  // A real click on a link to `address`, made as the attachment card makes it.
  void click_link(const std::string& address) {
    session_->execute(
        "document.getElementById('attachment')?.remove(); const a = document.createElement('a');"
        " a.id = 'attachment'; a.href = " +
        js_string(address) +
        "; a.target = '_blank'; a.rel = 'noopener noreferrer'; a.textContent = 'Open';"
        " a.style.display = 'block'; document.body.prepend(a); return true;");
    session_->click("#attachment");
  }

  testing_support::TempDir home_;
  std::optional<testing_support::SessionBus> bus_;
  testing_support::RecordingLauncher launcher_{false};
  std::unique_ptr<testing_support::DesktopDriver> driver_;
  std::unique_ptr<testing_support::DriverSession> session_;
};

struct ScriptDialogCase {
  const char* expression;  // what the page runs
  const char* role;
  const char* message;
  std::optional<std::string_view> field;  // the prompt's field as it opens
  const char* buttons;
  std::optional<std::string> typed;
  const char* press;
  const char* answer;  // what the page gets, as text
};

TEST_F(DesktopDialogsTest, ThePagesAlertConfirmAndPromptAreDialogsOfTheWindowTitledWithTheProduct) {
  const ScriptDialogCase cases[] = {
      {"alert('The note was saved.')", "dialog", "The note was saved.", std::nullopt, R"("OK")", std::nullopt, "OK",
       "undefined"},
      {"confirm('Delete the folder \"Trips\"?')", "dialog", "Delete the folder \"Trips\"?", std::nullopt,
       R"("Cancel", "OK")", std::nullopt, "OK", "true"},
      {"confirm('Delete the folder \"Trips\"?')", "dialog", "Delete the folder \"Trips\"?", std::nullopt,
       R"("Cancel", "OK")", std::nullopt, "Cancel", "false"},
      {"prompt('Name of the search', 'tag:work')", "dialog", "Name of the search", "tag:work", R"("Cancel", "OK")",
       std::string("Open tasks"), "OK", "Open tasks"},
      {"prompt('Name of the search', 'tag:work')", "dialog", "Name of the search", "tag:work", R"("Cancel", "OK")",
       std::nullopt, "OK", "tag:work"},
      {"prompt('New folder')", "dialog", "New folder", "", R"("Cancel", "OK")", std::string("Reading"), "Cancel",
       "null"},
  };
  for (const ScriptDialogCase& c : cases) {
    SCOPED_TRACE(std::string(c.expression) + ", " + c.press);
    run_later(c.expression);
    const DialogAnswer answered = answer("Ostravellium Pro", c.typed, c.press);
    EXPECT_EQ(answered.seen, seen(c.role, "Ostravellium Pro", c.message, c.field, c.buttons)) << answered.log;
    ASSERT_TRUE(answered.answered) << answered.log;
    EXPECT_EQ(page_answer(), c.answer);
  }
}

struct AttachmentCase {
  const char* what;
  std::string address;
  std::optional<std::string> opened;  // what the launcher is given, or
  std::string refusal;                // the dialog's message
};

TEST_F(DesktopDialogsTest, AFileAttachmentOpensARegularFileThroughTheLauncherAndNeverRunsOne) {
  const std::filesystem::path files = home_.path() / "attached";
  std::filesystem::create_directories(files / "folder");
  std::ofstream(files / "report.pdf") << "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
  std::ofstream(files / "notes of May.txt") << "plain text\n";
  std::ofstream(files / "install.sh") << "#!/bin/sh\necho ran > ran.txt\n";
  std::filesystem::permissions(files / "install.sh", std::filesystem::perms(0755));
  std::ofstream(files / "tool.desktop") << "[Desktop Entry]\nType=Application\nName=Tool\nExec=touch ran.txt\n";
  std::filesystem::create_symlink(files / "report.pdf", files / "link to report.pdf");
  const std::string base = "file://" + files.string();
  const std::string refused = "The attachment was not opened: ";
  const AttachmentCase cases[] = {
      {"a regular file", base + "/report.pdf", base + "/report.pdf", ""},
      {"an escaped name", base + "/notes%20of%20May.txt", base + "/notes%20of%20May.txt", ""},
      {"a link to a regular file", base + "/link%20to%20report.pdf", base + "/report.pdf", ""},
      {"a missing file", base + "/gone.pdf", std::nullopt,
       refused + (files / "gone.pdf").string() + " does not exist."},
      {"a folder", base + "/folder", std::nullopt, refused + (files / "folder").string() + " is not a regular file."},
      {"an executable script", base + "/install.sh", std::nullopt,
       refused + (files / "install.sh").string() +
           " is a program or could be run as one; it is never opened from a note."},
      {"a desktop entry", base + "/tool.desktop", std::nullopt,
       refused + (files / "tool.desktop").string() +
           " is a program or could be run as one; it is never opened from a note."},
      {"another computer's file", "file://example.org/etc/hostname", std::nullopt,
       refused + "\"file://example.org/etc/hostname\" is not the address of a file on this computer."},
  };
  std::size_t launched = 0;
  for (const AttachmentCase& c : cases) {
    SCOPED_TRACE(c.what);
    click_link(c.address);
    if (c.opened) {
      const auto records = launcher_.wait_for(++launched);
      ASSERT_EQ(records.size(), launched);
      EXPECT_EQ(records.back().arguments, std::vector<std::string>{*c.opened});
      continue;
    }
    const DialogAnswer answered = answer("Warning", std::nullopt, "Close");
    EXPECT_EQ(answered.seen, seen("alert", "Warning", c.refusal, std::nullopt, R"("Close")")) << answered.log;
    EXPECT_TRUE(answered.answered) << answered.log;
  }
  launcher_.wait_until_idle();
  EXPECT_EQ(launcher_.records().size(), launched);
  EXPECT_FALSE(std::filesystem::exists(files / "ran.txt"));
  EXPECT_EQ(session_->url(), start_address());
}

TEST_F(DesktopDialogsTest, AFinishedDownloadTellsWhichFileItBecameAndWhere) {
  std::filesystem::create_directories(download_dir());
  std::ofstream(download_dir() / "ostravell-vault-2026-12-17.zip") << "older";
  session_->execute(R"(
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob(['PK'], {type: 'application/zip'}));
    a.download = 'ostravell-vault-2026-12-17.zip';
    document.body.appendChild(a);
    a.click();
    return true;)");
  const DialogAnswer answered = answer("Information", std::nullopt, "Close");
  const std::string message =
      "Saved \u201costravell-vault-2026-12-17 (1).zip\u201d in " + download_dir().string() + ".";
  // The helper writes JSON with every character past ASCII escaped.
  std::string expected = seen("alert", "Information", message, std::nullopt, R"("Close")");
  for (const auto& [raw, escaped] : {std::pair<std::string, std::string>{"\u201c", "\\u201c"}, {"\u201d", "\\u201d"}}) {
    expected.replace(expected.find(raw), raw.size(), escaped);
  }
  EXPECT_EQ(answered.seen, expected) << answered.log;
  EXPECT_TRUE(answered.answered) << answered.log;
  EXPECT_EQ(testing_support::read_file(download_dir() / "ostravell-vault-2026-12-17 (1).zip"), "PK");
}

// The download folder cannot be made (a file stands where it should be): the
// vault export tells the person in an error dialog of the window which file
// was not saved and why, and the page reports a failed export, not a made one.
TEST_F(DesktopDialogsTest, AnExportWhoseDownloadFolderCannotBeMadeIsToldInADialogAndNotReportedMade) {
  std::ofstream(download_dir()) << "a file where the download folder should be";
  const std::string button =
      "[...document.querySelectorAll('button')].find((b) => b.textContent.includes('Export vault (.zip)'))";
  open_signed_in("/templates", button);
  session_->execute(button + ".click(); return true;");

  const std::string name =
      "ostravell-vault-" + session_->execute("return new Date().toISOString().slice(0, 10);").as_string() + ".zip";
  const std::string message =
      "Could not save \u201c" + name + "\u201d in " + download_dir().string() + ": Not a directory.";
  const DialogAnswer answered = answer("Error", std::nullopt, "Close");
  std::string expected = seen("alert", "Error", message, std::nullopt, R"("Close")");
  for (const auto& [raw, escaped] : {std::pair<std::string, std::string>{"\u201c", "\\u201c"}, {"\u201d", "\\u201d"}}) {
    expected.replace(expected.find(raw), raw.size(), escaped);
  }
  EXPECT_EQ(answered.seen, expected) << answered.log;
  EXPECT_TRUE(answered.answered) << answered.log;

  const std::string status = "document.querySelector('[role=status]').textContent";
  EXPECT_TRUE(eventually("the export's status line",
                         [&] { return !session_->execute("return " + status + ";").as_string().empty(); }));
  EXPECT_EQ(session_->execute("return " + status + ";").as_string(), "Export failed: " + message);
  EXPECT_TRUE(std::filesystem::is_regular_file(download_dir()));
}

// The page is dark, and so are the window's dialogs (GTK's dark variant), a
// message of the window and the page's alert alike; their text keeps its
// room from the top edge. Read from the screen the program draws on, and
// from the window's properties the window manager reads.
TEST_F(DesktopDialogsTest, TheWindowsDialogsAreDarkAsThePageIsWithRoomAboveTheirText) {
  struct Case {
    const char* what;
    const char* opens;  // the page's script that brings the dialog
    const char* name;
    const char* press;
  };
  const Case cases[] = {
      {"a message of the window",
       "const a = document.createElement('a');"
       " a.href = URL.createObjectURL(new Blob(['PK'], {type: 'application/zip'}));"
       " a.download = 'tide-tables.zip'; document.body.appendChild(a); a.click();",
       "Information", "Close"},
      {"the page's alert", "setTimeout(() => alert('Low water at six.'), 100);", "Ostravellium Pro", "OK"},
  };
  auto number = [](const json::Value* value) {
    if (!value || !value->is_number()) return -1.0;
    if (value->kind() == json::Kind::UInt) return static_cast<double>(value->as_uint());
    if (value->kind() == json::Kind::Int) return static_cast<double>(value->as_int());
    return value->as_float();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session_->execute(std::string(c.opens) + " return true;");
    const DialogAnswer answered = answer_looking(c.name, c.press);
    EXPECT_TRUE(answered.answered) << answered.log;
    const auto look = json::parse(answered.look);
    ASSERT_TRUE(look && look->find("look")) << answered.log;
    const json::Value& drawn = *look->find("look");
    // Out of 255: GTK's light look is about 245, its dark one about 55.
    const double lightness = number(drawn.find("lightness"));
    EXPECT_GE(lightness, 0) << answered.log;
    EXPECT_LT(lightness, 128) << answered.log;
    EXPECT_GE(number(drawn.find("text_top")), 12) << answered.log;
  }
  // The window's frame as well: GTK tells the window manager, which draws
  // it, that the window is of the dark variant.
  auto env = testing_support::current_environment();
  for (const auto& [name, value] : driver_->program_display()) env[name] = value;
  const auto frame = testing_support::run_serve_to_exit(env, testing_support::kDeadline, "/usr/bin/xprop",
                                                        {"-name", "Ostravellium Pro", "_GTK_THEME_VARIANT"});
  EXPECT_EQ(frame.out, "_GTK_THEME_VARIANT(UTF8_STRING) = \"dark\"\n") << frame.err;
}

TEST_F(DesktopDialogsTest, TheWebCacheLivesInTheCacheFolderNotTheDataFolder) {
  const std::filesystem::path cache = home_.path() / "cache" / "com.ostravellium.pro";
  EXPECT_TRUE(eventually("the web view's cache in " + cache.string(),
                         [&] { return std::filesystem::is_directory(cache) && !std::filesystem::is_empty(cache); }));
  struct stat status {};
  ASSERT_EQ(::stat(cache.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  EXPECT_FALSE(std::filesystem::exists(home_.path() / "data" / "com.ostravellium.pro" / "webview" / "cache"));
}

}  // namespace
}  // namespace shell
