/*
 * Moves books and chapters between JSON values, JSON text and database rows. The two record tables
 * describe how JSON is read, while the writers name the same keys by hand in the same order, so a
 * new field has to be added to both, and to the row mapping if it is stored. book_chapters_text
 * and parse_book_chapters are a pair: the first makes the text of the chapters column, the second
 * reads it when a row is mapped.
 */
#include "library/library_records.h"

#include "base/try.h"
#include "library/library_record_readers.h"
#include "json/list_writer.h"
#include "json/writer.h"

namespace library {

// The unnamed argument carries no data and only selects the overload for the type. The table is
// built on the first call and lives until the program ends, so the reference stays valid.
const json::Record<LibraryChapter>& json_record(std::type_identity<LibraryChapter>) {
  static const json::Record<LibraryChapter> record{"LibraryChapter",
                                                   {
                                                       json::required("title", &LibraryChapter::title),
                                                       json::required("content", &LibraryChapter::content),
                                                       json::defaulted("order", &LibraryChapter::order),
                                                   }};
  return record;
}

// The order of the entries is also the order of the values in the array form, so moving one
// changes which inputs are accepted.
const json::Record<LibraryBook>& json_record(std::type_identity<LibraryBook>) {
  static const json::Record<LibraryBook> record{"LibraryBook",
                                                {
                                                    json::required("id", &LibraryBook::id),
                                                    json::required("title", &LibraryBook::title),
                                                    json::required("author", &LibraryBook::author),
                                                    json::required("file_type", &LibraryBook::file_type),
                                                    json::required("color", &LibraryBook::color),
                                                    json::required("chapters", &LibraryBook::chapters),
                                                    json::required("created_at", &LibraryBook::created_at),
                                                }};
  return record;
}

json::Result<LibraryBook> read_library_book(const json::Value& value) { return json::from_value<LibraryBook>(value); }

void write_json(std::string& out, const LibraryChapter& chapter) {
  json::ObjectWriter(out)
      .field("title", chapter.title)
      .field("content", chapter.content)
      .field("order", chapter.order)
      .end();
}

void write_json(std::string& out, const LibraryBook& book) {
  json::ObjectWriter writer(out);
  writer.field("id", book.id)
      .field("title", book.title)
      .field("author", book.author)
      .field("file_type", book.file_type)
      .field("color", book.color);
  json::write_json_list(writer.key("chapters"), book.chapters);
  writer.field("created_at", book.created_at).end();
}

std::string book_chapters_text(const std::vector<LibraryChapter>& chapters) { return json::list_text(chapters); }

std::vector<LibraryChapter> parse_book_chapters(std::string_view text) {
  // All or nothing: one chapter that cannot be read drops them all.
  auto chapters = json::from_text<std::vector<LibraryChapter>>(text);
  // A failed read is not reported: the caller cannot tell it from a stored "[]".
  return chapters ? std::move(*chapters) : std::vector<LibraryChapter>{};
}

db::StorageResult<LibraryBook> map_library_book_row(const db::Row& row) {
  LibraryBook book;
  // The numbers are positions in LIBRARY_BOOK_COLUMNS and must change with it. Column 5 comes
  // first, so when several columns hold no text, the error names the chapters.
  OV_TRY(const std::string chapters, row.text(5));
  OV_TRY(book.id, row.text(0));
  OV_TRY(book.title, row.text(1));
  OV_TRY(book.author, row.text(2));
  OV_TRY(book.file_type, row.text(3));
  OV_TRY(book.color, row.text(4));
  // Text that is not a readable chapter list still gives a book, whereas a column of the wrong
  // type ends the mapping with an error.
  book.chapters = parse_book_chapters(chapters);
  OV_TRY(book.created_at, row.text(6));
  return book;
}

}  // namespace library
