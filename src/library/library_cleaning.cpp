/*
 * Builds a cleaned copy of a book and leaves the input untouched. Most texts share one path of
 * trimming, NUL removal and fallback; the id takes the first two steps without a fallback, so it
 * can come out empty and the caller has to check for that.
 */
#include "library/library_cleaning.h"

#include "base/format.h"
#include "text/case.h"
#include "text/whitespace.h"

namespace library {
namespace {

// Text without its NUL characters.
std::string without_nul(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\0') out.push_back(c);
  }
  return out;
}

}  // namespace

std::string clean_book_text(std::string_view text, std::string_view fallback) {
  std::string cleaned = without_nul(text::trim(text));
  // Tested only after the NULs are gone, so a text of nothing but NULs gets the fallback as well.
  if (cleaned.empty()) return std::string(fallback);
  return cleaned;
}

namespace {

// Each chapter's title cleaned, "Chapter n" (1-based position in the list)
// when empty; content and order exactly as given.
std::vector<LibraryChapter> clean_book_chapters(const std::vector<LibraryChapter>& chapters) {
  std::vector<LibraryChapter> cleaned;
  cleaned.reserve(chapters.size());
  for (std::size_t n = 1; n <= chapters.size(); ++n) {
    const auto& chapter = chapters[n - 1];
    cleaned.push_back(
        LibraryChapter{clean_book_text(chapter.title, ov::format("Chapter {}", n)), chapter.content, chapter.order});
  }
  return cleaned;
}

}  // namespace

LibraryBook clean_library_book(const LibraryBook& book) {
  LibraryBook cleaned;
  cleaned.id = without_nul(text::trim(book.id));
  cleaned.title = clean_book_text(book.title, "Untitled book");
  cleaned.author = clean_book_text(book.author, "Unknown author");
  cleaned.file_type = clean_book_text(text::to_lower(book.file_type), "txt");
  cleaned.color = std::string(text::trim(book.color));
  cleaned.chapters = clean_book_chapters(book.chapters);
  // A blank time passes through here; save_library_book fills it in.
  cleaned.created_at = book.created_at;
  return cleaned;
}

}  // namespace library
