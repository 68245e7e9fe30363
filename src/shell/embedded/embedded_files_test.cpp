/*
 * Checks path lookup, content types and percent-decoding on small tables compressed on the spot.
 * Table builds the entries, so serve_embedded runs its real search and decompression on them. The
 * lookup and type tests walk rows of input and expected answer, and print the request or path of a
 * row that fails.
 */
#include "shell/embedded/embedded_files.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <deque>

#include "shell/embedded/content_type.h"

namespace shell {
namespace {

// A small table of real Brotli blobs.
class Table {
 public:
  // Entries must be added in byte order of path, as the lookup is a binary search. `size` goes in
  // as the blob's capacity and comes out as the compressed length, to which the blob is then cut.
  void add(std::string_view path, std::string bytes) {
    std::string& blob = blobs_.emplace_back(BrotliEncoderMaxCompressedSize(bytes.size()) + 16, '\0');
    std::size_t size = blob.size();
    BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                          reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                          reinterpret_cast<std::uint8_t*>(blob.data()));
    blob.resize(size);
    paths_.emplace_back(path);
    files_.push_back({paths_.back(), reinterpret_cast<const unsigned char*>(blob.data()), blob.size(), bytes.size()});
  }
  std::span<const EmbeddedFile> files() const { return files_; }

 private:
  // Deques, because the entries point into these strings and appending to a deque leaves its
  // elements where they are. A growing vector would move them, and a short string's characters can
  // lie inside the moved object.
  std::deque<std::string> blobs_;
  std::deque<std::string> paths_;
  std::vector<EmbeddedFile> files_;  // added in byte order by the test
};

// The lengths are given because the second part begins with zero bytes, where a plain C string
// would end.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\rIHDR", 8);

TEST(EmbeddedFiles, LookupRulesAndFallBacks) {
  Table table;
  // A space (0x20) sorts before "b" (0x62), so this entry comes ahead of "/about.html".
  table.add("/a b.txt", "spaced");
  table.add("/about.html", "about page");
  table.add("/assets/app.js", "console.log(1)");
  table.add("/docs/index.html", "docs index");
  table.add("/index.html", "<html>root</html>");
  table.add("/logo", kPng);
  const struct {
    const char* request;
    const char* answered_by;
  } cases[] = {
      {"", "/index.html"},
      {"/", "/index.html"},
      {"/index.html", "/index.html"},
      {"/assets/app.js", "/assets/app.js"},
      {"/assets/app.js/", "/assets/app.js"},
      {"/assets/app%2Ejs", "/assets/app.js"},
      {"/assets%2fapp.js", "/assets/app.js"},
      {"/a%20b.txt", "/a b.txt"},
      {"/about", "/about.html"},
      {"/docs", "/docs/index.html"},
      {"/docs/", "/docs/index.html"},
      {"/notes/123", "/index.html"},
      {"/assets/app.js//", "/index.html"},  // only one trailing "/" goes
      {"/%zz", "/index.html"},
      {"assets/app.js", "/assets/app.js"},
  };
  // For example, "/docs/" loses its slash, misses "/docs" and "/docs.html" and is answered by the
  // third candidate, "/docs/index.html".
  for (const auto& c : cases) {
    auto file = serve_embedded(table.files(), c.request);
    ASSERT_TRUE(file) << c.request;
    EXPECT_EQ(file->path, c.answered_by) << c.request;
  }
  auto page = serve_embedded(table.files(), "/anything");
  EXPECT_EQ(page->bytes, "<html>root</html>");
  EXPECT_EQ(page->content_type, "text/html");
}

// Without "/index.html" the last candidate fails too, while an exact path is still served.
TEST(EmbeddedFiles, NoIndexMeansNothingToServe) {
  Table table;
  table.add("/a.js", "x");
  EXPECT_FALSE(serve_embedded(table.files(), "/missing"));
  EXPECT_EQ(serve_embedded(table.files(), "/a.js")->bytes, "x");
}

// "/logo" has no extension, so its type can come only from its bytes. "/.htaccess" counts as
// having the unknown extension "htaccess", while "/LICENSE" has no "." at all, which gives the two
// different fallbacks.
TEST(ContentType, SniffedFirstThenTheExtension) {
  const struct {
    const char* path;
    std::string bytes;
    const char* type;
  } cases[] = {
      {"/assets/index-1.js", "export const a = 1;", "text/javascript"},
      {"/pdf/pdf.worker.min.mjs", "self.onmessage = () => {};", "text/javascript"},
      {"/assets/index.css", "body{margin:0}", "text/css"},
      {"/index.html", "<!doctype html>", "text/html"},
      {"/data.json", "{}", "application/json"},
      {"/icon.ico", std::string("\0\0\1\0\1\0", 6), "image/vnd.microsoft.icon"},
      {"/Tarrowen1.png", kPng, "image/png"},
      {"/logo", kPng, "image/png"},
      {"/picture.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "image/svg+xml"},
      {"/.htaccess", "Options -Indexes", "text/html"},
      {"/LICENSE", "MIT", "application/octet-stream"},
      {"/empty.js", "", "text/javascript"},
  };
  for (const auto& c : cases) EXPECT_EQ(content_type_for(c.path, c.bytes), c.type) << c.path;
}

// Three escapes in a row give three separate bytes, here one UTF-8 character, and "+" does not
// become a space.
TEST(PercentDecode, EscapesAndLeftovers) {
  EXPECT_EQ(percent_decode("a%20b%2Fc"), "a b/c");
  EXPECT_EQ(percent_decode("%e2%82%ac"), "\xe2\x82\xac");
  EXPECT_EQ(percent_decode("100%"), "100%");
  EXPECT_EQ(percent_decode("%4"), "%4");
  EXPECT_EQ(percent_decode("%g1"), "%g1");
  EXPECT_EQ(percent_decode("a+b"), "a+b");
}

}  // namespace
}  // namespace shell
