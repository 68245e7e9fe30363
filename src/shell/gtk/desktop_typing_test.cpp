// The table of typing cases (frontend/tests/typing/typingCases.json) in the
// desktop window's engine: each case is one run of the real window under a
// fresh X server, driven by WebKitWebDriver with real key strokes at a
// person's speed, and what the back-end then holds is read through the
// page's bridge. The Chromium browser suite runs the same table
// (typingtable.browser.mjs), so a fault of one engine is caught. Skipped
// only when xvfb-run is missing.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "json/reader.h"
#include "json/writer.h"
#include "shell/gtk/desktop_window.h"
#include "shell/launcher/launcher.h"
#include "testing/desktop_driver.h"
#include "testing/recording_launcher.h"
#include "testing/serve_process.h"
#include "testing/waiting.h"
#include "testing/x_keyboard.h"

namespace shell {
namespace {

using namespace std::chrono_literals;
using testing_support::DesktopDriver;
using testing_support::DriverSession;
using testing_support::eventually;
using testing_support::js_string;
using testing_support::KeyStroke;

// The directory macro is joined to the literal when the test is compiled, so it must expand to a
// string literal. The table itself is read from that directory when the tests run.
const char* const kCasesPath = OSTRAVELLIUM_FRONTEND_DIR "/tests/typing/typingCases.json";
constexpr const char* kPassword = "Both-Engines-Keep-Every-Key-64";

// The file is read and parsed once, at the first call, and later callers share that value. A file
// that cannot be opened gives empty text, which does not parse, and the result is then a default
// Value rather than an exception.
const json::Value& table() {
  static const json::Value parsed = [] {
    std::ifstream in(kCasesPath);
    std::stringstream text;
    text << in.rdbuf();
    auto value = json::parse(text.str());
    return value ? *value : json::Value();
  }();
  return parsed;
}

// The index is the case's place in the table, counted from 0, and serves to keep test names
// distinct. The spec is held by value, so the parameter does not depend on the list it was read
// from.
struct TypingCase {
  std::size_t index = 0;
  json::Value spec;
};

std::vector<TypingCase> typing_cases() {
  std::vector<TypingCase> cases;
  const json::Value* list = table().find("cases");
  // A missing list, or one that is not an array, gives no cases. The size is read before the push,
  // so the first case gets index 0.
  if (list && list->is_array())
    for (const json::Value& spec : list->as_array()) cases.push_back({cases.size(), spec});
  return cases;
}

// GoogleTest wants parameter names that are unique and made of letters, digits and underscores.
// The index keeps two cases with the same name, or with none, apart. Index 3 with "Enter, then
// text" gives "3_Enter_then_text": the comma and the space together become one underscore.
std::string case_name(const ::testing::TestParamInfo<TypingCase>& info) {
  std::string name = std::to_string(info.param.index) + "_";
  const json::Value* text = info.param.spec.find("name");
  bool gap = false;
  for (char c : text && text->is_string() ? text->as_string() : std::string()) {
    // The cast is needed because isalnum is undefined for negative values, which the bytes of
    // non-ASCII characters have where char is signed.
    if (std::isalnum(static_cast<unsigned char>(c))) {
      // The underscore is written just before the next kept character, so punctuation at the end
      // of a name leaves nothing behind.
      if (gap) name += '_';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return name;
}

// UTF-8 of one code point of WebDriver's private-use key values.
std::string key_value(char32_t code) {
  // This is the three-byte form, right for codes from 0x800 to 0xFFFF. For 0xE007 the bytes are
  // 0xEE, 0x80 and 0x87: the top four bits, the middle six and the low six.
  std::string out;
  out += static_cast<char>(0xE0 | (code >> 12));
  out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (code & 0x3F));
  return out;
}

// The keys of a chord named as Playwright names it ("Control+Shift+z",
// "Enter"), each named as `names` has it, else as written.
std::vector<std::string> chord_parts(const std::string& chord, const std::map<std::string, std::string>& names) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  for (;;) {
    // The search begins one past the start of the part, so a part may itself be the plus key.
    // "Control++" splits at index 7 into "Control" and "+"; searching from the start of the second
    // part would find that plus as a separator and give an empty key.
    const std::size_t plus = chord.find('+', start + 1);
    const std::string part = chord.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    const auto found = names.find(part);
    keys.push_back(found != names.end() ? found->second : part);
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  return keys;
}

// A chord as WebDriver's key values.
std::vector<std::string> chord_keys(const std::string& chord) {
  static const std::map<std::string, std::string> named = {
      {"Enter", key_value(0xE007)},     {"Backspace", key_value(0xE003)}, {"Tab", key_value(0xE004)},
      {"Escape", key_value(0xE00C)},    {"Home", key_value(0xE011)},      {"End", key_value(0xE010)},
      {"ArrowLeft", key_value(0xE012)}, {"ArrowUp", key_value(0xE013)},   {"ArrowRight", key_value(0xE014)},
      {"ArrowDown", key_value(0xE015)}, {"Shift", key_value(0xE008)},     {"Control", key_value(0xE009)},
      {"Alt", key_value(0xE00A)},
  };
  return chord_parts(chord, named);
}

// A chord as X keysym names.
std::vector<std::string> x_keysyms(const std::string& chord) {
  // Keys whose names X shares, such as Home, End, Tab and Escape, need no entry and pass through
  // as written, as do letters.
  static const std::map<std::string, std::string> named = {
      {"Control", "Control_L"}, {"Shift", "Shift_L"}, {"Alt", "Alt_L"}, {"Enter", "Return"}, {"Backspace", "BackSpace"},
  };
  return chord_parts(chord, named);
}

// Whether `text` matches a case's expected text: equal, or {like} with "*" for any run of characters.
bool text_matches(const std::string& text, const json::Value& expected) {
  // An expectation that is neither a string nor an object with a string under "like" matches
  // nothing, so a malformed one fails its case instead of passing it.
  if (expected.is_string()) return text == expected.as_string();
  const json::Value* like = expected.find("like");
  if (!like || !like->is_string()) return false;
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The pattern is cut at its stars: "a*b*c" gives "a", "b" and "c". A star at either end gives an
  // empty piece there, which matches at once and so leaves that end of the text open.
  for (std::size_t star; (star = like->as_string().find('*', start)) != std::string::npos; start = star + 1)
    parts.push_back(like->as_string().substr(start, star - start));
  parts.push_back(like->as_string().substr(start));
  if (!text.starts_with(parts.front())) return false;
  std::size_t at = parts.front().size();
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    // The last piece must end the text without overlapping what is already matched, hence the size
    // check. For "ab*ba" and the text "aba", two characters are used and two more are needed, but
    // the text has three, so it does not match.
    if (last) return text.size() >= at + parts[i].size() && text.ends_with(parts[i]);
    // Taking the leftmost place for a middle piece leaves the most text for the pieces after it,
    // so no other place has to be tried.
    const std::size_t found = text.find(parts[i], at);
    if (found == std::string::npos) return false;
    at = found + parts[i].size();
  }
  return true;
}

// A table block's text as the cases name it: its column names and its rows
// joined by "/", the names and the cells of a row joined by "|".
std::string table_text(const json::Value& block) {
  const json::Value* props = block.find("props");
  const json::Value* table = props && props->is_object() ? props->find("table") : nullptr;
  if (!table || !table->is_object()) return "";
  // The column names go in as the first line, so one loop joins names and cells alike. Columns A
  // and B with one row 1 and 2 give "A|B/1|2".
  json::Array lines;
  if (const json::Value* columns = table->find("columns"); columns && columns->is_array()) lines.push_back(*columns);
  if (const json::Value* rows = table->find("rows"); rows && rows->is_array())
    for (const json::Value& row : rows->as_array()) lines.push_back(row);
  std::string text;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    if (l > 0) text += "/";
    // A line that is not an array still has its "/" written, so the number of lines stays visible
    // in the comparison.
    if (!lines[l].is_array()) continue;
    for (std::size_t c = 0; c < lines[l].as_array().size(); ++c) {
      const json::Value& cell = lines[l].as_array()[c];
      // A cell that is not a string is written as JSON, so a null cell shows as "null" and differs
      // from an empty one.
      text += (c > 0 ? "|" : "") + (cell.is_string() ? cell.as_string() : json::to_text(cell));
    }
  }
  return text;
}

// The case's name in a test's report.
void PrintTo(const TypingCase& typing, std::ostream* out) {
  // GoogleTest finds this function by argument-dependent lookup, so it has to stay in the
  // namespace of TypingCase.
  const json::Value* name = typing.spec.find("name");
  *out << (name && name->is_string() ? name->as_string() : std::string("a typing case"));
}

class DesktopTyping : public ::testing::TestWithParam<TypingCase> {
 protected:
  void SetUp() override {
    // The skip returns from SetUp, and GoogleTest then leaves out the test body, so nothing below
    // may be counted on in a skipped case.
    if (!testing_support::find_program("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    ASSERT_TRUE(table().find("cases")) << "the table of typing cases could not be read from " << kCasesPath;
    // The table must give at least one gap, because stroke() takes its running number modulo their
    // count.
    if (const json::Value* gaps = table().find("keyGapsMs"); gaps && gaps->is_array())
      for (const json::Value& gap : gaps->as_array())
        gaps_.push_back(std::chrono::milliseconds(static_cast<long>(gap.as_number())));
    // The home and XDG directories lie in the case's own temporary folder, so the case starts
    // without stored data and leaves the user's alone. The automation variable must be exactly
    // "1", which is what automation_requested() compares with. The last two entries keep GTK on
    // the X server, where x_keyboard() sends its chords.
    const std::map<std::string, std::string> env = {
        {"HOME", home_.path().string()},
        {"XDG_DATA_HOME", (home_.path() / "data").string()},
        {"XDG_CONFIG_HOME", (home_.path() / "config").string()},
        {"XDG_CACHE_HOME", (home_.path() / "cache").string()},
        {"OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD", testing_support::kAdminPassword},
        {kTestAutomationVariable, "1"},
        {kTestLauncherVariable, launcher_.script().string()},
        {"GDK_BACKEND", "x11"},
        {"WAYLAND_DISPLAY", ""},
    };
    driver_ = std::make_unique<DesktopDriver>(env);
    session_ = driver_->start_program(OSTRAVELLIUM_DESKTOP_PATH);
    // Under automation DesktopWindow::show() loads no address, so the first page has to be asked
    // for here.
    session_->navigate(start_address());
  }

  // The result of one call through the page's bridge; the test fails on an error answer.
  json::Value call(std::string_view name, const json::Value& args) {
    // The arguments are encoded twice, as JSON and then as a JavaScript string, so quotes in them
    // cannot break the script. A rejected promise also calls done, with plain text, so the failure
    // comes back at once instead of as a script timeout.
    const json::Value reply = session_->execute_async(
        "window.__OSTRAVELLIUM_IPC__(" + js_string(name) + ", JSON.parse(" + js_string(json::to_text(args)) +
        ")).then(done, (e) => done('rejected: ' + (e && e.message !== undefined ? e.message : e)));");
    // A reply that is not a string becomes a default Value here, not an error. It has no "ok"
    // either, so it ends in the same exception as text that does not parse.
    auto envelope = reply.is_string() ? json::parse(reply.as_string()) : std::expected<json::Value, json::Error>();
    const json::Value* ok = envelope ? envelope->find("ok") : nullptr;
    // An exception is used because the GoogleTest ASSERT macros need a void function. It fails the
    // case when nothing catches it, while holds() catches it and tries again.
    if (!ok) throw std::runtime_error(std::string(name) + " answered " + json::to_text(reply));
    return *ok;
  }
  // The id is copied into the returned string before the temporary answer, into which find points,
  // is destroyed.
  std::string made_note(const std::string& title) {
    return call("create_document", json::Object{{"title", title}, {"folderId", nullptr}, {"templateId", ""}})
        .find("id")
        ->as_string();
  }

  // Waits in the page until `condition` (a JavaScript expression) holds, looked at again at each change.
  bool page_holds(const std::string& condition) {
    // The condition is tested once before watching, since a page that is already settled may not
    // change again. After that it is tested on changes of the document's tree, text or attributes,
    // so a condition on something else, such as a field's value, is noticed at the next such
    // change. The result is false when the deadline passes.
    return session_
        ->execute_async(
            "const limit = " + std::to_string(std::chrono::milliseconds(testing_support::kDeadline).count()) +
            ";\nconst holds = () => Boolean(" + condition + ");" + R"(
if (holds()) done(true);
else {
  const watcher = new MutationObserver(() => { if (holds()) { watcher.disconnect(); clearTimeout(timer); done(true); } });
  const timer = setTimeout(() => { watcher.disconnect(); done(false); }, limit);
  watcher.observe(document, {childList: true, subtree: true, characterData: true, attributes: true});
})")
        .as_bool();
  }
  // Loads the page again at `path`, the window's history kept at one page; waits for the new document.
  void load_at(const std::string& path) {
    // The mark lives on the old window object and is gone in the new document, which tells the two
    // apart even when the path is the same. The timeout lets this script answer before the page
    // goes away.
    session_->execute("window.__replaced_by_reload = true; setTimeout(() => location.replace(" + js_string(path) +
                      "), 0); return true;");
    ASSERT_TRUE(eventually("the page loaded again at " + path, [&] {
      try {
        // Since the path is compared with location.pathname, it must carry no query or fragment.
        // The text in the root element shows that the page has drawn something, not merely loaded.
        return session_
            ->execute("return window.__replaced_by_reload !== true && location.pathname === " + js_string(path) +
                      " && document.getElementById('root').textContent.trim().length > 0;")
            .as_bool();
      } catch (const std::exception&) {
        return false;  // the old document was unloading as it was asked
      }
    }));
  }

  // The first login uses the password handed to the program through its environment in SetUp. A
  // step that is refused throws in call(), so the case stops here and not later at a missing page.
  void sign_in() {
    call("profile_login", json::Object{{"username", "admin"}, {"password", testing_support::kAdminPassword}});
    call("profile_change_password",
         json::Object{{"currentPassword", testing_support::kAdminPassword}, {"newPassword", kPassword}});
    call("profile_set_features", json::Object{{"features", json::Array{"documents", "daily"}}});
  }

  // The case's note through the bridge: its title and blocks; the number of its rows.
  std::pair<std::string, std::size_t> make_note(const json::Value& open) {
    const std::string id = made_note(open.find("title")->as_string());
    // The new note is expected to come with a block already in it; without one, at(0) throws. That
    // block becomes row 0, and it is deleted when the case asks for a note with no rows.
    const json::Value first = call("get_document_blocks", json::Object{{"documentId", id}}).as_array().at(0);
    const json::Array& blocks = open.find("blocks")->as_array();
    if (blocks.empty()) call("delete_block", json::Object{{"id", first.find("id")->as_string()}});
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const json::Value& spec = blocks[i];
      // A plain string is short for a text block with that content; an object names its type and
      // may add content and props.
      const std::string type = spec.is_string() ? "text" : spec.find("type")->as_string();
      const json::Value* given = spec.is_string() ? &spec : spec.find("content");
      const std::string content = given && given->is_string() ? given->as_string() : "";
      const std::string block = i == 0 ? first.find("id")->as_string()
                                       : call("create_block", json::Object{{"documentId", id},
                                                                           {"blockType", type},
                                                                           {"content", content},
                                                                           {"position", static_cast<std::int64_t>(i)},
                                                                           {"parentId", nullptr}})
                                             .find("id")
                                             ->as_string();
      // Row 0 was found rather than created, so this update is what gives it its type and content.
      // The other rows pass through it too, because props are sent here and not with create_block.
      json::Object update{{"id", block}, {"blockType", type}, {"content", content}};
      if (!spec.is_string() && spec.find("props")) update.emplace("props", *spec.find("props"));
      call("update_block", update);
    }
    return {id, blocks.size()};
  }

  // Puts the keys where the case says, the caret at the end, once the page shows it.
  bool focus_for(const json::Value& focus) {
    // The script is repeated until it returns true, so it has to bear being run again: focus is
    // moved only when it is elsewhere. A title wins over a field, and a field over a block index.
    // A block also has to be editable before it counts as ready.
    const std::string script = "const focus = " + json::to_text(focus) + R"(;
const target = focus.title ? document.querySelector('textarea[aria-label="Title"]')
  : focus.field ? document.querySelector(focus.field)
  : document.querySelectorAll('[id^="block-"]')[focus.block]?.querySelector('[data-block-input]');
if (!target) return false;
if (document.activeElement !== target) target.focus();
if ('setSelectionRange' in target) target.setSelectionRange(target.value.length, target.value.length);
return document.activeElement === target && (focus.block === undefined || target.isContentEditable);)";
    return eventually("the keys in " + json::to_text(focus), [&] { return session_->execute(script).as_bool(); });
  }

  // The id is taken from the address, so the checks follow the page to whichever note a step has
  // opened, not the one make_note() created.
  std::string shown_note() {
    return session_->execute("return decodeURIComponent(location.pathname.split('/').pop());").as_string();
  }

  // The shown note as the back-end holds it, compared with `expected`; a description of the difference, or "".
  std::string difference(const json::Value& expected) {
    const std::string id = shown_note();
    const json::Value note = call("get_document", json::Object{{"id", id}});
    std::string held = "title " + json::to_text(note.find("title") ? *note.find("title") : json::Value()) + ", blocks";
    std::vector<std::pair<std::string, std::string>> blocks;
    const json::Value stored = call("get_document_blocks", json::Object{{"documentId", id}});
    for (const json::Value& block : stored.as_array()) {
      const std::string type = block.find("block_type")->as_string();
      std::string text = block.find("content")->as_string();
      // A table's cells are kept in its props, so its text is built from there in place of the
      // content.
      if (type == "table") text = table_text(block);
      held += " [" + type + ", " + js_string(text) + "]";
      blocks.emplace_back(type, text);
    }
    // Title and blocks are compared only where the case names them. The number of blocks must
    // agree first, which keeps the index below within both lists. A wanted block is a pair of type
    // and text, and the text may be a {like} pattern.
    bool same = true;
    if (const json::Value* title = expected.find("title"))
      same = note.find("title") && note.find("title")->is_string() &&
             text_matches(note.find("title")->as_string(), *title);
    if (const json::Value* wanted = expected.find("blocks")) {
      same = same && wanted->as_array().size() == blocks.size();
      for (std::size_t i = 0; same && i < blocks.size(); ++i) {
        const json::Array& pair = wanted->as_array()[i].as_array();
        same = pair.at(0).as_string() == blocks[i].first && text_matches(blocks[i].second, pair.at(1));
      }
    }
    // The description starts with "title", so it is never empty and cannot be mistaken for a
    // match.
    return same ? "" : held;
  }
  ::testing::AssertionResult holds(const json::Value& expected) {
    std::string last;
    // The look is repeated because what was typed may reach the back-end some time after the keys.
    // The latest difference or error is kept for the failure message.
    const bool held = eventually("the note to hold " + json::to_text(expected), [&] {
      try {
        last = difference(expected);
      } catch (const std::exception& failure) {
        last = failure.what();  // the page may be loading again
        return false;
      }
      return last.empty();
    });
    if (held) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the note held " << last;
  }

  // The keyboard of the program's X server, the pointer over the window.
  testing_support::XKeyboard& x_keyboard() {
    // The keyboard is made at the first chord that needs it, when the program is running and its
    // environment can be read. The pointer is placed just this once, at the middle of the window:
    // x 100 and width 800 give 500.
    if (!keyboard_) {
      const auto env = driver_->program_environment();
      const auto display = env.find("DISPLAY");
      const auto authority = env.find("XAUTHORITY");
      if (display == env.end() || authority == env.end()) throw std::runtime_error("the program's X server is unknown");
      keyboard_ = std::make_unique<testing_support::XKeyboard>(display->second, authority->second);
      const json::Value rect = session_->window_rect();
      const auto at = [&](const char* name) { return static_cast<int>(rect.find(name)->as_number()); };
      keyboard_->point_at(at("x") + at("width") / 2, at("y") + at("height") / 2);
    }
    return *keyboard_;
  }

  // The gaps are used in turn, and the count runs on through the whole case, so the rhythm is the
  // same at each run. With three gaps the fifth stroke has number 4 and takes the second gap, 4
  // modulo 3 being 1.
  KeyStroke stroke(std::vector<std::string> keys) { return {std::move(keys), gaps_.at(gap_++ % gaps_.size())}; }

  void run_step(const json::Value& step) {
    // The kind of a step is the first of these keys found in it, so a step should hold just one of
    // them.
    if (const json::Value* text = step.find("type")) {
      std::vector<KeyStroke> typed;
      // One stroke is made per byte, so the text to type must be ASCII; a longer UTF-8 character
      // would be cut into pieces.
      for (char c : text->as_string()) typed.push_back(stroke({std::string(1, c)}));
      session_->strokes(typed);
    } else if (const json::Value* chord = step.find("press")) {
      // A chord with Control goes through the X server, as a keyboard's
      // does: WebDriver's keys reach the page alone, never the window's own
      // keys (Undo, Redo). Other keys go with the typing, in its order.
      if (chord->as_string().starts_with("Control+"))
        x_keyboard().chord(x_keysyms(chord->as_string()), gaps_.at(gap_++ % gaps_.size()));
      else
        session_->strokes({stroke(chord_keys(chord->as_string()))});
    } else if (const json::Value* css = step.find("waitFor")) {
      ASSERT_TRUE(page_holds("document.querySelector(" + js_string(css->as_string()) + ")"))
          << "the page never held " << css->as_string();
    } else if (const json::Value* xpath = step.find("click")) {
      // The element is waited for first, since the step before may have left the page still
      // drawing it.
      ASSERT_TRUE(page_holds("document.evaluate(" + js_string(xpath->as_string()) +
                             ", document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue"))
          << "the page never showed " << xpath->as_string();
      session_->click_xpath(xpath->as_string());
    } else if (step.find("reload")) {
      load_at(session_->execute("return location.pathname;").as_string());
    } else if (const json::Value* expected = step.find("expect")) {
      ASSERT_TRUE(holds(*expected));
    } else {
      // A misspelt step fails the case here instead of being passed over.
      FAIL() << "a step of no known kind: " << json::to_text(step);
    }
  }

  // Members are destroyed in reverse order, so the keyboard, session and driver go before the
  // launcher and the temporary home that the program was given.
  testing_support::TempDir home_;
  testing_support::RecordingLauncher launcher_{false};
  std::unique_ptr<DesktopDriver> driver_;
  std::unique_ptr<DriverSession> session_;
  std::vector<std::chrono::milliseconds> gaps_;
  std::size_t gap_ = 0;
  std::unique_ptr<testing_support::XKeyboard> keyboard_;
};

TEST_P(DesktopTyping, KeepsWhatIsTyped) {
  const json::Value& spec = GetParam().spec;
  SCOPED_TRACE(spec.find("name")->as_string());
  // The page must have drawn before sign_in() makes the first bridge call. The root is tested for
  // null first because the expression may run before that element exists.
  ASSERT_TRUE(page_holds("document.getElementById('root') && document.getElementById('root').textContent.trim()"));
  sign_in();
  // These notes are made before the page is loaded again below, so the new document starts with
  // them already stored.
  if (const json::Value* notes = spec.find("notes"))
    for (const json::Value& title : notes->as_array()) made_note(title.as_string());
  const json::Value& open = *spec.find("open");
  if (const json::Value* path = open.find("path")) {
    load_at(path->as_string());
  } else {
    const auto [id, rows] = make_note(open);
    load_at("/documents/" + id);
    // The title field is asked for as well because a note with no rows would meet the count of
    // zero before anything is drawn.
    ASSERT_TRUE(page_holds("document.querySelectorAll('[id^=\"block-\"]').length === " + std::to_string(rows) +
                           " && document.querySelector('textarea[aria-label=\"Title\"]')"))
        << "the note's rows did not show";
  }
  if (const json::Value* focus = spec.find("focus")) {
    ASSERT_TRUE(focus_for(*focus));
  }
  for (const json::Value& step : spec.find("steps")->as_array()) {
    // An ASSERT inside run_step() leaves only that function. This wrapper ends the case too, so
    // later steps do not type into a page in the wrong state.
    ASSERT_NO_FATAL_FAILURE(run_step(step)) << "at the step " << json::to_text(step);
  }
  EXPECT_TRUE(holds(*spec.find("expect")));
}

INSTANTIATE_TEST_SUITE_P(Table, DesktopTyping, ::testing::ValuesIn(typing_cases()), case_name);

}  // namespace
}  // namespace shell
