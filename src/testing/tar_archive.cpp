/*
 * Builds archives in memory: libarchive's writer streams its output into a std::string through a
 * callback. Both tar functions share one routine and differ only in the gzip filter, while `gzip`
 * uses the raw format to compress bytes as they are. The order of calls matters throughout: format
 * and filter before open, an entry's header before its data, and close before the string is read.
 */
#include "testing/tar_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <stdexcept>

namespace testing_support {
namespace {

// `out` is the string whose address was given to archive_write_open. Returning the full size tells
// libarchive that the whole block was taken.
la_ssize_t append_bytes(struct archive*, void* out, const void* bytes, size_t size) {
  static_cast<std::string*>(out)->append(static_cast<const char*>(bytes), size);
  return static_cast<la_ssize_t>(size);
}

// Throws on any count other than the full size, so a short write fails just as a negative error
// code does.
void write_or_throw(struct archive* writer, const void* bytes, std::size_t size) {
  if (archive_write_data(writer, bytes, size) != static_cast<la_ssize_t>(size)) {
    throw std::runtime_error(archive_error_string(writer));
  }
}

// The entries through a writer of the given format and filter.
std::string written(const std::vector<TarEntry>& entries, bool compressed) {
  std::string bytes;
  struct archive* writer = archive_write_new();
  archive_write_set_format_pax_restricted(writer);
  if (compressed) {
    archive_write_add_filter_gzip(writer);
    // Fast, so that a file of many zeros is made quickly.
    archive_write_set_filter_option(writer, "gzip", "compression-level", "1");
  } else {
    archive_write_add_filter_none(writer);
  }
  if (archive_write_open(writer, &bytes, nullptr, append_bytes, nullptr) != ARCHIVE_OK) {
    throw std::runtime_error(archive_error_string(writer));
  }
  for (const TarEntry& item : entries) {
    struct archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, item.path.c_str());
    archive_entry_set_perm(entry, item.mode);
    switch (item.kind) {
      case TarEntry::Kind::File:
        archive_entry_set_filetype(entry, AE_IFREG);
        // The header goes out before the data and carries the length, so the zeros written later
        // are counted now: data "ab" with 3 zeros declares 5.
        archive_entry_set_size(entry, static_cast<la_int64_t>(item.data.size() + item.zeros));
        break;
      case TarEntry::Kind::Folder:
        archive_entry_set_filetype(entry, AE_IFDIR);
        break;
      case TarEntry::Kind::Symlink:
        archive_entry_set_filetype(entry, AE_IFLNK);
        archive_entry_set_symlink(entry, item.data.c_str());
        break;
      case TarEntry::Kind::Hardlink:
        // A hard link is a regular-file entry that names its target; no size is set and no data
        // follows.
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_hardlink(entry, item.data.c_str());
        break;
    }
    if (archive_write_header(writer, entry) != ARCHIVE_OK) throw std::runtime_error(archive_error_string(writer));
    if (item.kind == TarEntry::Kind::File) {
      if (!item.data.empty()) write_or_throw(writer, item.data.data(), item.data.size());
      const std::string nuls(1 << 20, '\0');
      for (std::uint64_t left = item.zeros; left > 0;) {
        // One block of 1,048,576 NULs is reused: 2,500,000 zeros go out as two full blocks and a
        // last piece of 402,848.
        const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, nuls.size()));
        write_or_throw(writer, nuls.data(), piece);
        left -= piece;
      }
    }
    archive_entry_free(entry);
  }
  // Closing writes the end of the archive and flushes the filter into `bytes`, so the string is
  // complete only after this.
  archive_write_close(writer);
  archive_write_free(writer);
  return bytes;
}

}  // namespace

std::string make_tar_gz(const std::vector<TarEntry>& entries) { return written(entries, true); }

std::string make_tar(const std::vector<TarEntry>& entries) { return written(entries, false); }

std::string gzip(std::string_view bytes) {
  std::string out;
  struct archive* writer = archive_write_new();
  archive_write_set_format_raw(writer);
  archive_write_add_filter_gzip(writer);
  if (archive_write_open(writer, &out, nullptr, append_bytes, nullptr) != ARCHIVE_OK) {
    throw std::runtime_error(archive_error_string(writer));
  }
  struct archive_entry* entry = archive_entry_new();
  // The raw format writes only the body of a single regular file, so this name does not reach the
  // output.
  archive_entry_set_pathname(entry, "data");
  archive_entry_set_filetype(entry, AE_IFREG);
  archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
  if (archive_write_header(writer, entry) != ARCHIVE_OK) throw std::runtime_error(archive_error_string(writer));
  write_or_throw(writer, bytes.data(), bytes.size());
  archive_entry_free(entry);
  archive_write_close(writer);
  archive_write_free(writer);
  return out;
}

}  // namespace testing_support
