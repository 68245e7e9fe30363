#include "speech/engine_unpack.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "base/format.h"

namespace speech {
namespace {

struct ReaderFree {
  void operator()(struct archive* a) const { archive_read_free(a); }
};
struct WriterFree {
  void operator()(struct archive* a) const { archive_write_free(a); }
};

std::string error_of(struct archive* a) {
  const char* text = archive_error_string(a);
  return text ? text : "the archive is damaged";
}

// A failed write names the entry and the system's cause ("No space left on
// device"), which libarchive keeps apart from its own words.
std::string write_failure(struct archive* writer, std::string_view name) {
  std::string cause = error_of(writer);
  if (const int code = archive_errno(writer); code > 0) cause += " (" + std::generic_category().message(code) + ")";
  return ov::format("the entry \u201c{}\u201d could not be written: {}", name, cause);
}

std::string too_large() {
  return ov::format("the archive unpacks to more than {} MiB, more than any engine release", kMaxUnpackedBytes >> 20);
}

std::string lands_outside(std::string_view name) {
  return ov::format("the entry \u201c{}\u201d would land outside the engine folder", name);
}

// How many folders deep a relative name reaches; none when a ".." climbs
// above its start or the name is absolute.
std::optional<int> depth_within(std::string_view name, int start) {
  if (name.empty() || name.front() == '/') return std::nullopt;
  int depth = start;
  std::size_t i = 0;
  while (i <= name.size()) {
    const std::size_t end = std::min(name.find('/', i), name.size());
    const std::string_view piece = name.substr(i, end - i);
    if (piece == "..") {
      if (--depth < 0) return std::nullopt;
    } else if (!piece.empty() && piece != ".") {
      ++depth;
    }
    i = end + 1;
  }
  return depth;
}

// An entry name stays inside when it is relative and holds no ".." at all.
bool name_stays_inside(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  std::size_t i = 0;
  while (i <= name.size()) {
    const std::size_t end = std::min(name.find('/', i), name.size());
    if (name.substr(i, end - i) == "..") return false;
    i = end + 1;
  }
  return true;
}

// A symbolic link stays inside when its target, read from the link's own
// folder, never climbs above the staging folder.
bool link_stays_inside(std::string_view name, std::string_view target) {
  const auto folder_end = name.rfind('/');
  const std::string_view folder =
      folder_end == std::string_view::npos ? std::string_view() : name.substr(0, folder_end);
  const auto start = folder.empty() ? std::optional<int>(0) : depth_within(folder, 0);
  return start && depth_within(target, *start).has_value();
}

}  // namespace

ov::Outcome<void> unpack_archive_into(const std::filesystem::path& archive, const std::filesystem::path& staging) {
  std::error_code error;
  // Written below a path without links, so that libarchive's refusal to
  // write through a link concerns the archive's entries alone.
  const std::filesystem::path root = std::filesystem::canonical(staging, error);
  if (error) return std::unexpected(error.message());

  std::unique_ptr<struct archive, ReaderFree> reader(archive_read_new());
  archive_read_support_filter_gzip(reader.get());
  archive_read_support_format_tar(reader.get());
  if (archive_read_open_filename(reader.get(), archive.c_str(), 64 * 1024) != ARCHIVE_OK) {
    return std::unexpected(error_of(reader.get()));
  }
  std::unique_ptr<struct archive, WriterFree> writer(archive_write_disk_new());
  // No owners and no set-id bits from the archive; modes less the umask.
  archive_write_disk_set_options(
      writer.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS);

  std::uint64_t entries = 0;
  std::uint64_t unpacked = 0;  // bytes written so far
  for (;;) {
    struct archive_entry* entry = nullptr;
    const int read = archive_read_next_header(reader.get(), &entry);
    if (read == ARCHIVE_EOF) break;
    // A damaged header is a retry to libarchive: it would hand over an
    // entry with nothing in it.
    if (read != ARCHIVE_OK && read != ARCHIVE_WARN) {
      return std::unexpected(ov::format("the header of entry {} is damaged: {}", entries + 1, error_of(reader.get())));
    }
    if (++entries > kMaxUnpackedEntries) {
      return std::unexpected(
          ov::format("the archive holds more than {} entries, more than any engine release", kMaxUnpackedEntries));
    }
    const char* raw_name = archive_entry_pathname(entry);
    const std::string name = raw_name ? raw_name : "";
    if (!name_stays_inside(name)) return std::unexpected(lands_outside(name));
    if (const char* hardlink = archive_entry_hardlink(entry)) {
      // A hard link names another entry of the archive, by the same rule.
      if (!name_stays_inside(hardlink)) return std::unexpected(lands_outside(name));
      archive_entry_set_hardlink(entry, (root / hardlink).c_str());
    } else {
      switch (archive_entry_filetype(entry)) {
        case AE_IFREG:
        case AE_IFDIR:
          break;
        case AE_IFLNK: {
          const char* target = archive_entry_symlink(entry);
          if (!target || !link_stays_inside(name, target)) return std::unexpected(lands_outside(name));
          break;
        }
        default:
          return std::unexpected(ov::format("the entry \u201c{}\u201d is not a file, folder or link", name));
      }
    }
    // What the entry announces is refused before any of it is written.
    const la_int64_t declared = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
    if (declared < 0 || static_cast<std::uint64_t>(declared) > kMaxUnpackedBytes - unpacked) {
      return std::unexpected(too_large());
    }
    archive_entry_set_pathname(entry, (root / name).c_str());
    archive_entry_set_perm(entry, archive_entry_perm(entry) & 0777);
    if (archive_write_header(writer.get(), entry) != ARCHIVE_OK) {
      return std::unexpected(write_failure(writer.get(), name));
    }
    if (declared > 0) {
      const void* block = nullptr;
      size_t size = 0;
      la_int64_t offset = 0;
      for (;;) {
        const int got = archive_read_data_block(reader.get(), &block, &size, &offset);
        if (got == ARCHIVE_EOF) break;
        if (got < ARCHIVE_WARN) return std::unexpected(error_of(reader.get()));
        if (size > kMaxUnpackedBytes - unpacked) return std::unexpected(too_large());
        unpacked += size;
        if (archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK) {
          return std::unexpected(write_failure(writer.get(), name));
        }
      }
    }
    if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK) {
      return std::unexpected(write_failure(writer.get(), name));
    }
  }
  if (archive_write_close(writer.get()) != ARCHIVE_OK) return std::unexpected(error_of(writer.get()));
  return {};
}

}  // namespace speech
