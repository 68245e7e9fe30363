// The real desktop window under a fresh X server, driven by WebKitWebDriver:
// its size, the page from the program's scheme, the bridge, web storage
// across runs, a screenshot, the bridge's refusals, navigation and downloads.
// Skipped only when xvfb-run is missing. Each step waits for the event that
// ends it (an answer, a record, a file), bounded by the one test deadline.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <utility>
#include <thread>

#include "json/reader.h"
#include "json/writer.h"
#include "main/command_table.h"
#include "shell/gtk/close_request.h"
#include "shell/gtk/desktop_window.h"
#include "shell/launcher/launcher.h"
#include "testing/desktop_driver.h"
#include "testing/desktop_home.h"
#include "testing/recording_launcher.h"
#include "testing/serve_process.h"
#include "testing/waiting.h"

namespace shell {
namespace {

using namespace std::chrono_literals;
using testing_support::DesktopDriver;
using testing_support::DriverSession;
using testing_support::eventually;
using testing_support::eventually_equals;
using testing_support::js_string;
using testing_support::kDeadline;
using testing_support::read_file;

constexpr const char* kPage = "ostravellium://localhost/";  // what start_address() gives

class DesktopWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::find_program("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    env_ = testing_support::desktop_home_environment(home_.path());
    env_[kTestAutomationVariable] = "1";
    env_[kTestLauncherVariable] = launcher_.script().string();
    driver_ = std::make_unique<DesktopDriver>(env_);
    start();
  }

  // One run of the program with the page loaded.
  void start() {
    session_ = driver_->start_program(OSTRAVELLIUM_DESKTOP_PATH);
    session_->navigate(start_address());
  }
  void restart() {
    session_->close();
    session_.reset();
    start_when_folder_free();
  }
  // The driver answers the end of a session before the program has ended
  // (a busy page is given its bounded wait to close), and the web view's
  // processes outlive the window for a while, the network process holding
  // the page's storage: the next run starts once all of them have gone (the
  // program's end lets go of the folder's lock, as one program per folder
  // demands).
  void start_when_folder_free() {
    EXPECT_TRUE(
        eventually("the last run and its web view processes to end", [&] { return driver_->programs_ended(); }));
    start();
  }

  std::filesystem::path data_dir() const { return home_.path() / "data" / "com.ostravellium.pro"; }
  std::filesystem::path download_dir() const { return testing_support::desktop_download_dir(home_.path()); }

  // The reply of one call through the page's bridge: the envelope text, or
  // "rejected: <message>" when the promise was rejected.
  std::string call(std::string_view name, std::string_view args_json = "{}") {
    const json::Value reply = session_->execute_async(
        "window.__OSTRAVELLIUM_IPC__(" + js_string(name) + ", JSON.parse(" + js_string(args_json) +
        ")).then(done, (e) => done('rejected: ' + (e && e.message !== undefined ? e.message : e)));");
    return reply.is_string() ? reply.as_string() : json::to_text(reply);
  }

  // The content of the note's first block as the program stored it, or ""
  // when the note has none (yet).
  std::string stored_first_block(const std::string& id) {
    const auto blocks = json::parse(call("get_document_blocks", R"({"documentId":")" + id + R"("})"));
    const json::Value* list = blocks ? blocks->find("ok") : nullptr;
    const json::Value* first = list && list->is_array() && !list->as_array().empty() ? &list->as_array()[0] : nullptr;
    return first && first->find("content") ? first->find("content")->as_string() : std::string();
  }
  // A message posted straight to the handler, as a page could do without the
  // function: `message` is a JavaScript expression.
  std::string post_raw(std::string_view message) {
    const json::Value reply =
        session_->execute_async("window.webkit.messageHandlers.ostravellium.postMessage(" + std::string(message) +
                                ").then((r) => done('resolved: ' + r), (e) => done('rejected: ' + e.message));");
    return reply.as_string();
  }
  std::string sign_in() {
    return call("profile_login",
                std::string(R"({"username":"admin","password":")") + testing_support::kAdminPassword + "\"}");
  }
  // Signs in as the administrator, who then chooses `password` for their own
  // and turns on `features` (the names as a JSON array).
  ::testing::AssertionResult sign_in_with(const std::string& password, const std::string& features) {
    const std::string ok = R"({"ok":)";
    const std::string signed_in = sign_in();
    if (!signed_in.starts_with(ok)) return ::testing::AssertionFailure() << "sign-in answered " << signed_in;
    const std::string changed =
        call("profile_change_password", std::string(R"({"currentPassword":")") + testing_support::kAdminPassword +
                                            R"(","newPassword":")" + password + R"("})");
    if (!changed.starts_with(ok)) return ::testing::AssertionFailure() << "the new password answered " << changed;
    const std::string turned_on = call("profile_set_features", R"({"features":)" + features + "}");
    if (!turned_on.starts_with(ok)) return ::testing::AssertionFailure() << "the features answered " << turned_on;
    return ::testing::AssertionSuccess();
  }
  // Whether the program ended (its window closed): the driver then answers
  // no more commands of the session.
  ::testing::AssertionResult program_ended() {
    return eventually("the program to end", [&] {
      try {
        session_->execute("return true;");
      } catch (const std::exception&) {
        return true;
      }
      return false;
    });
  }
  // Waits in the page until `condition` (a JavaScript expression) holds: it
  // is looked at again at each change of the page, up to the deadline.
  bool page_holds(const std::string& condition) {
    return session_
        ->execute_async("const limit = " + std::to_string(std::chrono::milliseconds(kDeadline).count()) +
                        ";\nconst holds = () => Boolean(" + condition + ");" + R"(
if (holds()) done(true);
else {
  const watcher = new MutationObserver(() => { if (holds()) { watcher.disconnect(); clearTimeout(timer); done(true); } });
  const timer = setTimeout(() => { watcher.disconnect(); done(false); }, limit);
  watcher.observe(document, {childList: true, subtree: true, characterData: true});
})")
        .as_bool();
  }
  // Loads the page again at `path` in place of the page shown, keeping the
  // window's history at one page. The page itself replaces its address, so
  // the load goes where it is told (a reload after history.replaceState can
  // load the address before: the window hears of the change late). The new
  // document is waited for by a mark only the old one carries.
  void reload_at(const std::string& path) {
    session_->execute("window.__replaced_by_reload = true; setTimeout(() => location.replace(" + js_string(path) +
                      "), 0); return true;");
    EXPECT_TRUE(eventually("the page loaded again at " + path, [&] {
      try {
        return session_
            ->execute("return window.__replaced_by_reload !== true && location.pathname === " + js_string(path) + ";")
            .as_bool();
      } catch (const std::exception&) {
        return false;  // the old document was unloading as it was asked
      }
    }));
  }
  // Waits for the page's script to have rendered into #root.
  bool page_rendered() {
    return page_holds(
        "document.getElementById('root') && document.getElementById('root').textContent.trim().length > 0");
  }

  testing_support::TempDir home_;
  testing_support::RecordingLauncher launcher_{false};
  std::map<std::string, std::string> env_;
  std::unique_ptr<DesktopDriver> driver_;
  std::unique_ptr<DriverSession> session_;
};

std::pair<std::int64_t, std::int64_t> pair_of(const json::Value& v, const char* a, const char* b) {
  auto number = [](const json::Value* x) -> std::int64_t {
    if (!x) return -1;
    if (x->kind() == json::Kind::UInt) return static_cast<std::int64_t>(x->as_uint());
    if (x->kind() == json::Kind::Int) return x->as_int();
    if (x->kind() == json::Kind::Float) return static_cast<std::int64_t>(x->as_float());
    return -1;
  };
  return {number(v.find(a)), number(v.find(b))};
}

TEST_F(DesktopWindowTest, OpensCentredAt1400By900AndCannotBeMadeSmallerThan800By600) {
  using Size = std::pair<std::int64_t, std::int64_t>;
  auto inner = [&] {
    return pair_of(session_->execute("return {w: window.innerWidth, h: window.innerHeight};"), "w", "h");
  };
  // The page learns of a new size after the window has it: its size is waited for.
  EXPECT_TRUE(eventually_equals("the page's first size", inner, Size(1400, 900)));
  const json::Value rect = session_->window_rect();
  EXPECT_EQ(pair_of(rect, "width", "height"), Size(1400, 900));
  EXPECT_EQ(pair_of(rect, "x", "y"), Size((1920 - 1400) / 2, (1080 - 900) / 2));

  EXPECT_EQ(pair_of(session_->set_window_size(500, 400), "width", "height"), Size(800, 600));
  EXPECT_TRUE(eventually_equals("the page's size at the minimum", inner, Size(800, 600)));
  EXPECT_EQ(pair_of(session_->set_window_size(1000, 700), "width", "height"), Size(1000, 700));
  EXPECT_TRUE(eventually_equals("the page's size after growing", inner, Size(1000, 700)));
}

TEST_F(DesktopWindowTest, ThePageComesFromTheProgramsSchemeAndItsCallsMeetTheGates) {
  EXPECT_EQ(start_address(), kPage);
  EXPECT_EQ(session_->url(), kPage);
  EXPECT_TRUE(page_rendered()) << "the page's module script did not run";
  EXPECT_EQ(session_->execute("return document.title;").as_string(), "Ostravellium Pro");
  // A route address loads the page too, and scripts carry a script type.
  EXPECT_TRUE(session_->execute_async("fetch('/graph').then(r => r.text()).then(t => done(t.includes('id=\"root\"')));")
                  .as_bool());
  // The module script has a hashed name from the front-end's build; the page names it.
  EXPECT_EQ(session_
                ->execute_async("fetch(document.querySelector('script[type=module]').getAttribute('src'))"
                                ".then(r => done(String(r.headers.get('content-type'))));")
                .as_string(),
            "text/javascript");

  EXPECT_EQ(call("list_documents"), R"({"err":"Sign in first."})");
  EXPECT_EQ(call("open_external", R"({"url":"https://example.com/"})"), R"({"err":"Sign in first."})");
  EXPECT_EQ(call("plugin:app|version"), R"({"err":"Command plugin:app|version not allowed by ACL"})");
  EXPECT_EQ(call("no_such_command"), R"({"err":"Command no_such_command not found"})");
  EXPECT_EQ(call("Get_document"), R"({"err":"Command Get_document not found"})");
  EXPECT_TRUE(launcher_.records().empty());
}

TEST_F(DesktopWindowTest, TheBridgeSignsInThroughATaskCommandAndListsNotes) {
  if (!app::find_command("profile_login")) GTEST_SKIP() << "the profile commands are not in the command table yet";
  // profile_login is a task command: its answer comes from a worker thread
  // through the main loop.
  const std::string login = sign_in();
  EXPECT_TRUE(login.starts_with(R"({"ok":)")) << login;

  const std::string created = call("create_document", R"({"title":"From the window","templateId":"blank"})");
  ASSERT_TRUE(created.starts_with(R"({"ok":)")) << created;
  const std::string listed = call("list_documents");
  EXPECT_NE(listed.find("From the window"), std::string::npos) << listed;

  // Bytes travel as a bytes payload, which this command refuses by its argument.
  const std::string bytes = session_
                                ->execute_async(
                                    "window.__OSTRAVELLIUM_IPC__('get_document', new Uint8Array([1, 2, 3]))"
                                    ".then(done, (e) => done('rejected: ' + e));")
                                .as_string();
  EXPECT_TRUE(bytes.starts_with(R"({"err":"invalid args `id` for command `get_document`)")) << bytes;

  EXPECT_EQ(call("open_external", R"({"url":"https://example.com/signed-in"})"), R"({"ok":null})");
  const auto records = launcher_.wait_for(1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].arguments, std::vector<std::string>{"https://example.com/signed-in"});
}

TEST_F(DesktopWindowTest, LocalStorageSurvivesARestartAndLivesInTheDataFolder) {
  session_->execute("localStorage.setItem('ostravellium.smoke', 'kept'); return true;");
  restart();
  EXPECT_EQ(session_->execute("return localStorage.getItem('ostravellium.smoke');").as_string(), "kept");
  EXPECT_TRUE(std::filesystem::is_directory(data_dir() / "webview" / "localstorage"));
  struct stat info {};
  ASSERT_EQ(stat(data_dir().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// A family tree of 20,000 people, generated in the page by the benchmarks'
// generator, imported through the screen (its worker runs from the program's
// scheme) and kept in the web view's IndexedDB under the data folder: after a
// restart every person is there.
TEST_F(DesktopWindowTest, ALargeFamilyTreeImportedInTheWindowIsThereAfterARestart) {
  if (!app::find_command("profile_login")) GTEST_SKIP() << "the profile commands are not in the command table yet";
  const std::string ok = R"({"ok":)";
  const std::string password = "Twenty-Thousand-Kept-26";
  ASSERT_TRUE(sign_in_with(password, R"(["family-tree"])"));
  auto open_trees = [&] { reload_at("/family-tree"); };
  // A large import may take longer than one wait in the page: it is looked at
  // again, up to four times. A wait cut short because the document was
  // replaced (the page loading itself again) is looked at again in the new one.
  auto holds_long = [&](const std::string& condition) {
    for (int attempt = 0; attempt < 4; ++attempt) {
      try {
        if (page_holds(condition)) return true;
      } catch (const std::exception& e) {
        if (std::string_view(e.what()).find("unload") == std::string_view::npos) throw;
      }
    }
    return false;
  };
  open_trees();
  ASSERT_TRUE(
      holds_long("[...document.querySelectorAll('button')].some(b => b.textContent === 'Add the first person')"))
      << "the empty tree did not show";
  const std::string generator =
      read_file(std::filesystem::path(OSTRAVELLIUM_FRONTEND_DIR) / "bench" / "generatedGedcom.mjs");
  ASSERT_FALSE(generator.empty());
  session_->execute_async(
      "const source = " + js_string(generator) +
      ";"
      "import(URL.createObjectURL(new Blob([source], {type: 'text/javascript'}))).then((module) => {"
      "  const file = new File([module.generatedGedcom(20000)], 'generated.ged', {type: 'text/plain'});"
      "  const input = document.querySelector('input[aria-label=\"Import a family tree file\"]');"
      "  const files = new DataTransfer(); files.items.add(file); input.files = files.files;"
      "  input.dispatchEvent(new Event('change', {bubbles: true})); done(true); });");
  EXPECT_TRUE(holds_long(
      "[...document.querySelectorAll('[role=status]')].some(s => /^Imported 20000 people/.test(s.textContent))"))
      << "the import's message did not show";

  restart();
  ASSERT_TRUE(call("profile_login", R"({"username":"admin","password":")" + password + R"("})").starts_with(ok));
  open_trees();
  EXPECT_TRUE(holds_long("document.querySelector('[aria-label=\"People shown\"]')?.textContent === '20000 of 20000'"))
      << "the imported tree was not read back; the page shows: "
      << session_->execute("return location.href + '\\n' + document.body.innerText.slice(0, 600);").as_string();
  // Every person, in the file's order, as the page stored them: names that differ from the generator's are counted.
  const json::Value differing = session_->execute_async(R"(
const given = ["Mary", "John", "Ann", "William", "Elizabeth", "Thomas", "Sarah", "James", "Jane", "George"];
indexedDB.databases().then((all) => {
  const open = indexedDB.open(all.find((db) => db.name.startsWith("ostravell.familyTrees.v1.")).name);
  open.onsuccess = () => {
    const read = open.result.transaction("trees").objectStore("trees").getAll();
    read.onsuccess = () => {
      const people = read.result.find((tree) => tree.name === "generated")?.people ?? [];
      let wrong = Math.abs(people.length - 20000);
      people.forEach((p, i) => {
        const n = i + 1;
        if (p.given !== given[n % 10] || p.surname !== "Surname" + (n % 1500).toString(36)) wrong += 1;
      });
      done(wrong);
    };
  };
});)");
  EXPECT_EQ(json::to_text(differing), "0");
  bool indexed = false;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data_dir() / "webview")) {
    const std::string name = entry.path().filename().string();
    if (name == "IndexedDB" || name == "indexeddb") indexed = true;
  }
  EXPECT_TRUE(indexed) << "no IndexedDB folder under " << (data_dir() / "webview");
}

// What a PNG shows: its size and how many colours it holds; none when it
// cannot be read.
struct Picture {
  int width = 0;
  int height = 0;
  std::size_t colours = 0;
};

std::optional<Picture> look_at(const std::string& png) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  const bool read = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr);
  const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
  GdkPixbuf* image = read && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (!image) {
    g_object_unref(loader);
    return std::nullopt;
  }
  Picture picture{gdk_pixbuf_get_width(image), gdk_pixbuf_get_height(image), 0};
  const int stride = gdk_pixbuf_get_rowstride(image);
  const int channels = gdk_pixbuf_get_n_channels(image);
  const guchar* pixels = gdk_pixbuf_get_pixels(image);
  std::set<std::uint32_t> colours;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const guchar* p = pixels + y * stride + x * channels;
      colours.insert((std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2]);
    }
  }
  g_object_unref(loader);
  picture.colours = colours.size();
  return picture;
}

TEST_F(DesktopWindowTest, AScreenshotShowsTheRenderedPage) {
  ASSERT_TRUE(page_rendered());
  // The paint follows the rendering: views are taken until one shows text.
  // Text drawn with smoothed edges gives many shades; a blank or half-painted
  // view gives one or two.
  std::string png;
  std::optional<Picture> picture;
  EXPECT_TRUE(eventually("a view of the page drawn in at least 8 colours", [&] {
    png = session_->screenshot();
    picture = look_at(png);
    return picture && picture->colours >= 8;
  }));
  std::ofstream("desktop-window.png", std::ios::binary) << png;  // kept in the test folder to look at
  ASSERT_TRUE(picture) << "the screenshot is no PNG";
  EXPECT_EQ(picture->width, 1400);
  EXPECT_EQ(picture->height, 900);
  EXPECT_GE(picture->colours, 8u);
}

TEST_F(DesktopWindowTest, ScrollBarsAreTheThemesThinBarsAsInTheBrowser) {
  ASSERT_TRUE(page_rendered());
  // A scrolling box under the page's style sheet: the room its bars take is
  // the style's 8 pixels each way, not the toolkit's own bars.
  const json::Value room = session_->execute(
      "const box = document.createElement('div');"
      "box.style.cssText = 'position:fixed;left:0;top:0;width:300px;height:300px;overflow:scroll';"
      "box.innerHTML = '<div style=\\'width:2000px;height:2000px\\'></div>';"
      "document.body.appendChild(box);"
      "const room = [box.offsetWidth - box.clientWidth, box.offsetHeight - box.clientHeight];"
      "box.remove(); return room;");
  EXPECT_EQ(json::to_text(room), "[8,8]");
}

// Focus given by the page to a screen's heading (as a screen opens) shows no
// ring, however the screen was changed: after a click, and after Enter on a
// control reached with the keyboard, where the engine counts the focus as
// visible. A control reached with Tab still shows the ring.
TEST_F(DesktopWindowTest, AScreensHeadingTakesTheKeysWithoutARingAndAControlReachedByTabShowsOne) {
  if (!app::find_command("profile_login")) GTEST_SKIP() << "the profile commands are not in the command table yet";
  const std::string ok = R"({"ok":)";
  ASSERT_TRUE(sign_in_with("Rings-Only-For-Keys-31", R"(["documents","daily","tags"])"));
  const auto created = json::parse(call("create_document", R"({"title":"Where the keys were","templateId":""})"));
  ASSERT_TRUE(created && created->find("ok") && created->find("ok")->find("id"));
  reload_at("/documents/" + created->find("ok")->find("id")->as_string());

  // Real key presses of WebDriver keys: each chord's keys go down in order and come up in reverse.
  const std::string tab = "\xEE\x80\x84", enter = "\xEE\x80\x87", shift = "\xEE\x80\x88";
  const auto press = [&](std::vector<std::string> chord) { session_->strokes({{std::move(chord)}}); };
  // A move of the focus changes nothing a mutation observer sees: the page is asked again until it holds.
  const auto focus_holds = [&](const std::string& condition) {
    return eventually("the focus where " + condition,
                      [&] { return session_->execute("return Boolean(" + condition + ");").as_bool(); });
  };
  const auto sidebar_button = [](const std::string& label) {
    return "[...document.querySelectorAll('nav[aria-label=\"Features\"] button')].find((b) => "
           "b.textContent.includes('" +
           label + "'))";
  };
  const std::string ring_of_focused =
      "const focused = document.activeElement; const style = getComputedStyle(focused);"
      "return [focused.tagName, focused.textContent, style.outlineStyle, style.boxShadow];";

  // Writing in the title, then a click on the sidebar.
  ASSERT_TRUE(page_holds("document.querySelector('textarea[aria-label=\"Title\"]')")) << "the note did not open";
  session_->type("textarea[aria-label=\"Title\"]", "!");
  ASSERT_TRUE(page_holds(sidebar_button("Daily"))) << "the sidebar offers no daily notes";
  session_->execute(sidebar_button("Daily") + ".setAttribute('data-clicked-by-test', ''); return true;");
  session_->click("[data-clicked-by-test]");
  ASSERT_TRUE(focus_holds("document.activeElement.tagName === 'H1' && location.pathname === '/daily'"))
      << "the daily screen's heading did not take the keys";
  EXPECT_EQ(json::to_text(session_->execute(ring_of_focused)), R"(["H1","Daily Notes","none","none"])");

  // Shift+Tab back to the sidebar's Tags button, and Enter there.
  const std::string on_tags = "document.activeElement === " + sidebar_button("Tags");
  for (int presses = 0; presses < 30 && !session_->execute("return " + on_tags + ";").as_bool(); ++presses)
    press({shift, tab});
  ASSERT_TRUE(focus_holds(on_tags)) << "Shift+Tab did not reach the sidebar's Tags button";
  press({enter});
  ASSERT_TRUE(focus_holds("document.activeElement.tagName === 'H1' && location.pathname === '/tags'"))
      << "the tags screen's heading did not take the keys after Enter";
  EXPECT_EQ(json::to_text(session_->execute(ring_of_focused)), R"(["H1","Tags","none","none"])");

  // Tab from there reaches a control, which shows the ring.
  press({tab});
  ASSERT_TRUE(focus_holds("document.activeElement.tagName !== 'H1' && document.activeElement !== document.body"))
      << "Tab did not move the keys on";
  EXPECT_EQ(session_->execute("return getComputedStyle(document.activeElement).outlineStyle;").as_string(), "solid")
      << "no ring on " << session_->execute("return document.activeElement.outerHTML.slice(0, 120);").as_string();
}

TEST_F(DesktopWindowTest, ACallWithoutThisRunsKeyRunsNothing) {
  const std::string login_args =
      std::string(R"('{"username":"admin","password":")") + testing_support::kAdminPassword + "\"}'";
  for (const std::string& message : {
           "{cmd: 'profile_login', args: " + login_args + "}",
           "{key: '', cmd: 'profile_login', args: " + login_args + "}",
           "{key: '" + std::string(64, '0') + "', cmd: 'profile_login', args: " + login_args + "}",
           "{key: 12345, cmd: 'profile_login', args: " + login_args + "}",
           std::string("'profile_login'"),
           std::string("['profile_login']"),
       }) {
    EXPECT_EQ(post_raw(message), "rejected: The call was refused.") << message;
  }
  // Had any of them run, this run would be signed in.
  EXPECT_EQ(call("list_documents"), R"({"err":"Sign in first."})");
  // The function hides its key: its source text does not hold it.
  EXPECT_EQ(session_->execute("return /[0-9a-f]{64}/.test(String(window.__OSTRAVELLIUM_IPC__));").as_bool(), false);
  EXPECT_EQ(
      session_->execute("window.__OSTRAVELLIUM_IPC__ = null; return typeof window.__OSTRAVELLIUM_IPC__;").as_string(),
      "function");
}

TEST_F(DesktopWindowTest, AnEmbeddedFrameCannotReachTheBridge) {
  const std::string login_args =
      std::string(R"({"username":"admin","password":")") + testing_support::kAdminPassword + "\"}";
  // The frame's own script reports what it could reach back to the page.
  const std::string frame_script =
      "<script>"
      "const report = {};"
      "report.own = typeof window.__OSTRAVELLIUM_IPC__;"
      "try { report.parent = typeof parent.__OSTRAVELLIUM_IPC__; } catch (e) { report.parent = 'blocked'; }"
      "const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.ostravellium;"
      "if (!handler) { report.post = 'no handler'; parent.postMessage(JSON.stringify(report), '*'); }"
      "else handler.postMessage({key: '" +
      std::string(64, 'a') + "', cmd: 'profile_login', args: " + js_string(js_string(login_args)) +
      "}).then(r => { report.post = 'resolved ' + r; parent.postMessage(JSON.stringify(report), '*'); },"
      " e => { report.post = 'rejected ' + e.message; parent.postMessage(JSON.stringify(report), '*'); });"
      "</script>";
  const json::Value reports = session_->execute_async(
      "const results = [];"
      "window.addEventListener('message', (event) => {"
      "  results.push(JSON.parse(event.data)); if (results.length === 2) done(results); });"
      "const sandboxed = document.createElement('iframe');"
      "sandboxed.setAttribute('sandbox', 'allow-scripts');"
      "sandboxed.srcdoc = " +
      js_string(frame_script) +
      ";"
      "document.body.appendChild(sandboxed);"
      "const data = document.createElement('iframe');"
      "data.src = 'data:text/html,' + encodeURIComponent(" +
      js_string(frame_script) +
      ");"
      "document.body.appendChild(data);");
  ASSERT_TRUE(reports.is_array()) << json::to_text(reports);
  ASSERT_EQ(reports.as_array().size(), 2u);
  for (const json::Value& report : reports.as_array()) {
    EXPECT_EQ(report.find("own")->as_string(), "undefined") << json::to_text(report);
    EXPECT_EQ(report.find("parent")->as_string(), "blocked") << json::to_text(report);
    const std::string post = report.find("post")->as_string();
    EXPECT_TRUE(post == "no handler" || post == "rejected The call was refused.") << post;
  }
  // A frame of our own origin is not given the function either.
  EXPECT_EQ(session_
                ->execute_async("const f = document.createElement('iframe'); f.src = '/index.html';"
                                "f.onload = () => done(typeof f.contentWindow.__OSTRAVELLIUM_IPC__);"
                                "document.body.appendChild(f);")
                .as_string(),
            "undefined");
  EXPECT_EQ(call("list_documents"), R"({"err":"Sign in first."})");
}

TEST_F(DesktopWindowTest, OffOriginAndNewWindowAddressesGoToTheLauncherAndOtherSchemesAreRefused) {
  httplib::Server remote;
  std::atomic<int> frame_loads{0};
  remote.Get("/.*", [&](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/frame") ++frame_loads;
    res.set_content("<html><body>remote page</body></html>", "text/html");
  });
  const int port = remote.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { remote.listen_after_bind(); });
  const std::string remote_base = "http://127.0.0.1:" + std::to_string(port);

  session_->execute("window.__stayed = true; window.__clicked = []; return true;");
  // An off-origin load is stopped at its response, and a later navigation
  // cancels one still waiting for it: each step ends on its own event before
  // the next starts. A step that reaches the launcher ends on its record.
  std::size_t launched = 0;
  auto navigate_by_page = [&](const std::string& script, bool reaches_launcher) {
    if (reaches_launcher) {
      session_->execute("setTimeout(() => { " + script + " }, 0); return true;");
      launcher_.wait_for(++launched);
      return;
    }
    // A refused navigation shows nothing in the page. The page's timers run
    // in the order they were set, so the bridge call leaves only after the
    // navigation has started, and the window handles the page's messages in
    // the order they came: the call is answered once the navigation has been
    // decided.
    const json::Value decided = session_->execute_async(
        "setTimeout(() => { " + script +
        " setTimeout(() => window.__OSTRAVELLIUM_IPC__('list_documents', {}).then(() => done(true), () => done(true)),"
        " 0); }, 0);");
    EXPECT_TRUE(decided.is_bool() && decided.as_bool()) << "the page went on after " << script;
  };
  navigate_by_page("location.href = " + js_string(remote_base + "/page") + ";", true);
  navigate_by_page("location.href = 'https://example.invalid/away';", true);
  // New windows need a user's click; the driver's click is one.
  // A click listener added after the element's own handler runs after it: once
  // the click is recorded, a refused window.open has had its answer.
  auto click_to_open = [&](const std::string& id, const std::string& make, bool reaches_launcher) {
    session_->execute("const e = " + make + "; e.id = " + js_string(id) +
                      "; e.textContent = 'open'; e.style.display = 'block';"
                      " e.addEventListener('click', () => window.__clicked.push(e.id)); document.body.prepend(e);"
                      " return true;");
    session_->click("#" + id);
    if (reaches_launcher) {
      launcher_.wait_for(++launched);
    } else {
      EXPECT_TRUE(eventually("the click on #" + id + " to be handled", [&] {
        return session_->execute("return window.__clicked.includes(" + js_string(id) + ");").as_bool();
      }));
    }
  };
  click_to_open("by-script",
                "(() => { const b = document.createElement('button');"
                " b.onclick = () => window.open('https://example.org/new-window'); return b; })()",
                true);
  click_to_open("by-target",
                "(() => { const a = document.createElement('a'); a.href = " + js_string(remote_base + "/blank-target") +
                    "; a.target = '_blank'; return a; })()",
                true);
  // Refused: not web addresses, or a second window of our own.
  navigate_by_page("location.href = 'file:///etc/hostname';", false);
  navigate_by_page("location.href = 'ftp://example.org/file';", false);
  click_to_open("own",
                "(() => { const b = document.createElement('button');"
                " b.onclick = () => window.open('ostravellium://localhost/graph'); return b; })()",
                false);
  click_to_open("file",
                "(() => { const b = document.createElement('button');"
                " b.onclick = () => window.open('mailto:someone@example.org'); return b; })()",
                false);
  // An embedded frame may show a web page; it is not sent to the browser.
  EXPECT_EQ(
      session_
          ->execute_async("const f = document.createElement('iframe'); f.src = " + js_string(remote_base + "/frame") +
                          "; f.onload = () => done(true); document.body.appendChild(f);")
          .as_bool(),
      true);

  // Every start of the launcher made by the steps above has left its record.
  launcher_.wait_until_idle();
  std::multiset<std::string> opened;
  for (const auto& record : launcher_.records()) {
    ASSERT_EQ(record.arguments.size(), 1u);
    opened.insert(record.arguments[0]);
  }
  EXPECT_EQ(opened, (std::multiset<std::string>{remote_base + "/page", "https://example.invalid/away",
                                                "https://example.org/new-window", remote_base + "/blank-target"}));
  EXPECT_EQ(frame_loads.load(), 1);
  EXPECT_EQ(session_->url(), kPage);
  EXPECT_EQ(session_->execute("return window.__stayed === true;").as_bool(), true);
  EXPECT_EQ(session_->command("GET", "/window/handles").as_array().size(), 1u);

  remote.stop();
  serving.join();
}

TEST_F(DesktopWindowTest, DownloadsGoToTheDownloadFolderUnderSafeNamesThatNeverOverwrite) {
  std::filesystem::create_directories(download_dir());
  std::ofstream(download_dir() / "notes.md") << "old";
  session_->execute(R"(
    window.save = (name, text) => {
      const a = document.createElement('a');
      a.href = URL.createObjectURL(new Blob([text], {type: 'application/octet-stream'}));
      a.download = name;
      document.body.appendChild(a);
      a.click();
    };
    return true;)");
  session_->execute("save('notes.md', 'new'); return true;");
  session_->execute("save('../../escape\\u0007d.txt', 'escaped'); return true;");
  session_->execute("save('..', 'dots'); return true;");

  auto saved = [&](const std::string& name, const std::string& content) {
    const auto path = download_dir() / name;
    return eventually("the download \"" + name + "\" holding \"" + content + "\"",
                      [&] { return std::filesystem::exists(path) && read_file(path) == content; });
  };
  EXPECT_TRUE(saved("notes (1).md", "new"));
  EXPECT_EQ(read_file(download_dir() / "notes.md"), "old");
  // The three downloads are whole; each landed where its name says, or the
  // folder's list below shows it.
  EXPECT_TRUE(saved("escape_d.txt", "escaped"));
  EXPECT_TRUE(saved("download", "dots"));
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(download_dir())) {
    names.insert(entry.path().filename().string());
  }
  // The path parts are dropped and the control character replaced; nothing
  // landed outside the folder.
  EXPECT_EQ(names, (std::set<std::string>{"notes.md", "notes (1).md", "escape_d.txt", "download"}));
  EXPECT_EQ(read_file(download_dir() / "escape_d.txt"), "escaped");
  EXPECT_FALSE(std::filesystem::exists(home_.path() / "escape_d.txt"));
}

// Text typed within the editor's quiet time is still waiting in the page when
// the window is asked to close; the window goes only once the page sent it.
// The page asks itself (window.close(), the view's close request, which takes
// the same road as the window's close button): the driver's own close ends
// the program outright.
TEST_F(DesktopWindowTest, ClosingTheWindowRightAfterTypingKeepsWhatWasTyped) {
  if (!app::find_command("profile_login")) GTEST_SKIP() << "the profile commands are not in the command table yet";
  const std::string ok = R"({"ok":)";
  const std::string password = "Closing-Keeps-Every-Key-26";
  ASSERT_TRUE(sign_in_with(password, R"(["documents"])"));
  const auto created = json::parse(call("create_document", R"({"title":"Before closing","templateId":""})"));
  ASSERT_TRUE(created && created->find("ok") && created->find("ok")->find("id"));
  const std::string id = created->find("ok")->find("id")->as_string();

  // The note's address replaces the first one and the page is reloaded there
  // (signed in now): the window's history holds one page, so the page may
  // close its own window.
  reload_at("/documents/" + id);
  ASSERT_TRUE(page_holds("document.querySelector('[data-block-input]')")) << "the note's first block did not show";
  const std::string typed = "typed just before the window closed";
  session_->type("[data-block-input]", typed);
  EXPECT_EQ(session_
                ->execute("setTimeout(() => window.close(), 0);"
                          "return document.querySelector('[data-block-input]').textContent;")
                .as_string(),
            typed);
  EXPECT_TRUE(program_ended()) << "the window did not close";
  session_->close();

  session_.reset();
  start_when_folder_free();
  ASSERT_TRUE(call("profile_login", R"({"username":"admin","password":")" + password + R"("})").starts_with(ok));
  auto stored = [&] { return stored_first_block(id); };
  EXPECT_TRUE(eventually_equals("the typed text in the note's stored first block", stored, typed));
}

// A logout or a shutdown sends SIGTERM, Ctrl+C in a terminal SIGINT: either
// ends the program as its close button does, the page's pending saves sent
// first. The signal comes at once after the last key, well within the
// editor's quiet time, so the text is still waiting in the page.
TEST_F(DesktopWindowTest, ASignalRightAfterTypingEndsTheProgramWithWhatWasTypedStored) {
  if (!app::find_command("profile_login")) GTEST_SKIP() << "the profile commands are not in the command table yet";
  const std::string ok = R"({"ok":)";
  const std::string password = "Signals-Keep-Every-Key-31";
  ASSERT_TRUE(sign_in_with(password, R"(["documents"])"));

  for (const auto& [signal_number, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGINT, "SIGINT"}}) {
    SCOPED_TRACE(name);
    const auto created =
        json::parse(call("create_document", R"({"title":"Before )" + std::string(name) + R"(","templateId":""})"));
    ASSERT_TRUE(created && created->find("ok") && created->find("ok")->find("id"));
    const std::string id = created->find("ok")->find("id")->as_string();
    reload_at("/documents/" + id);
    ASSERT_TRUE(page_holds("document.querySelector('[data-block-input]')")) << "the note's first block did not show";
    const std::string typed = std::string("typed just before ") + name;
    session_->type("[data-block-input]", typed);
    const auto programs = driver_->program_ids();
    ASSERT_EQ(programs.size(), 1u) << "the running program was not found";
    ASSERT_EQ(kill(programs.front(), signal_number), 0);
    EXPECT_TRUE(program_ended()) << "the program did not end on " << name;
    session_->close();

    session_.reset();
    start_when_folder_free();
    ASSERT_TRUE(call("profile_login", R"({"username":"admin","password":")" + password + R"("})").starts_with(ok));
    auto stored = [&] { return stored_first_block(id); };
    EXPECT_TRUE(eventually_equals("the typed text in the note's stored first block", stored, typed));
  }
}

// Closing the window folds the write-ahead log into the database file and
// closes it: a copy of that one file, made after the program ended, holds
// the last note.
TEST_F(DesktopWindowTest, AfterTheWindowClosedTheDatabaseFileAloneHoldsTheLastNote) {
  ASSERT_TRUE(sign_in().starts_with(R"({"ok":)"));
  const std::string title = "Written before the window closed";
  ASSERT_TRUE(call("create_document", R"({"title":")" + title + R"(","templateId":""})").starts_with(R"({"ok":)"));
  session_->execute("setTimeout(() => window.close(), 0); return true;");
  EXPECT_TRUE(program_ended()) << "the window did not close";
  session_->close();
  session_.reset();
  ASSERT_TRUE(eventually("the program and its web view processes to end", [&] { return driver_->programs_ended(); }));

  testing_support::TempDir copy;
  std::filesystem::copy_file(data_dir() / "ostravellium.db", copy.path() / "ostravellium.db");
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open((copy.path() / "ostravellium.db").c_str(), &raw), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  const int prepared = sqlite3_prepare_v2(raw, "SELECT count(*) FROM documents WHERE title = ?1", -1, &stmt, nullptr);
  EXPECT_EQ(prepared, SQLITE_OK) << sqlite3_errmsg(raw);
  if (prepared == SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, title.c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 1) << "the copy of the database file lacks the last note";
  }
  sqlite3_finalize(stmt);
  sqlite3_close(raw);
}

// Typed at a person's pace in the desktop window's engine, text that closes
// wiki links goes on where the caret is: each "]]" closes the page picker,
// and nothing that follows may move the caret (to the block's start, say).
TEST_F(DesktopWindowTest, TextTypedRightAfterAWikiLinkClosesStaysAfterTheLink) {
  if (!app::find_command("profile_login")) GTEST_SKIP() << "the profile commands are not in the command table yet";
  const std::string ok = R"({"ok":)";
  const std::string password = "Links-Close-Mid-Sentence-44";
  ASSERT_TRUE(sign_in_with(password, R"(["documents"])"));
  ASSERT_TRUE(call("create_document", R"({"title":"Tide Tables","templateId":""})").starts_with(ok));
  const auto created = json::parse(call("create_document", R"({"title":"Harbour log","templateId":""})"));
  ASSERT_TRUE(created && created->find("ok") && created->find("ok")->find("id"));
  const std::string id = created->find("ok")->find("id")->as_string();
  reload_at("/documents/" + id);
  ASSERT_TRUE(page_holds("document.querySelector('[data-block-input]')")) << "the note's first block did not show";
  // Focused from the page: the driver refuses a click on a row whose group
  // the engine has not yet found on the screen (content-visibility), and the
  // keys that follow are real ones either way.
  session_->execute("document.querySelector('[data-block-input]').focus(); return true;");
  ASSERT_TRUE(page_holds("document.activeElement && document.activeElement.matches('[data-block-input]')"))
      << "the first block did not take the focus";

  // Several links, so a caret that jumps after any one of them shows.
  const std::string typed =
      "T120: see [[Tide Tables]] then after. Also [[Moon Phases]] and [[Harbour Charts]] too, "
      "[[Tide Tables]] again.";
  session_->type_with_gaps(typed, {60ms, 95ms, 120ms, 75ms, 110ms, 85ms});
  EXPECT_TRUE(page_holds("document.activeElement && document.activeElement.textContent === " + js_string(typed)))
      << "the block shows "
      << session_->execute("return document.querySelector('[data-block-input]').textContent;").as_string();
  auto stored = [&] { return stored_first_block(id); };
  EXPECT_TRUE(eventually_equals("the typed text in the note's stored first block", stored, typed));
}

// A screen whose code the page loads only when it is first opened comes from
// the program's scheme as a module script: the page's main script does not
// hold the task screen, and the task screen opened from the sidebar is drawn.
TEST_F(DesktopWindowTest, AScreenLoadedWhenFirstOpenedComesFromTheProgramsScheme) {
  if (!app::find_command("profile_login")) GTEST_SKIP() << "the profile commands are not in the command table yet";
  ASSERT_TRUE(sign_in_with("Loaded-When-Opened-26", R"(["dashboard","tasks"])"));
  reload_at("/dashboard");
  ASSERT_TRUE(page_holds("[...document.querySelectorAll('h1')].some(h => h.textContent === 'Dashboard')"))
      << "the dashboard did not show";
  // A text only the task screen shows.
  const json::Value in_main = session_->execute_async(
      "fetch(document.querySelector('script[type=module]').src).then((r) => r.text())"
      ".then((text) => done(text.includes('Create your first task to get started')), (e) => done(String(e)));");
  EXPECT_EQ(json::to_text(in_main), "false") << "the page's main script holds the task screen";

  session_->execute(
      "[...document.querySelectorAll('nav[aria-label=Features] button')].find(b => b.textContent === 'Tasks').click();"
      " return true;");
  EXPECT_TRUE(page_holds("[...document.querySelectorAll('h1')].some(h => h.textContent === 'Tasks')"))
      << "the task screen did not show; the page shows: "
      << session_->execute("return document.body.innerText.slice(0, 400);").as_string();
  EXPECT_TRUE(page_holds("document.body.innerText.includes('Create your first task to get started')"))
      << "the task screen's own text did not show";
}

// A page that never answers cannot keep the window open: it closes after its
// bounded wait.
TEST_F(DesktopWindowTest, AWindowWhosePageNeverAnswersClosesAnyway) {
  ASSERT_TRUE(page_rendered());
  // The answer it could give stays within reach, as a save waiting on a reply would.
  session_->execute(std::string("window.") + kSavePendingFunction +
                    " = () => new Promise((answer) => { window.unusedAnswer = answer; });"
                    " setTimeout(() => window.close(), 0); return true;");
  EXPECT_TRUE(program_ended()) << "the window stayed open";
}

}  // namespace
}  // namespace shell
