#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace brax {

// A data file as one operation sees it: read whole at its start, replaced whole
// at its end, closed in between.
struct FileImage {
  std::vector<std::uint8_t> bytes;  // what could be read (empty when missing)
  // False when the file exists but could not be read to its end. Such a file
  // is read as far as it goes and never replaced: its unread part may hold
  // someone's account.
  bool complete = true;
};

// Files larger than this are read only this far (and therefore never replaced).
inline constexpr std::size_t kMaxDataFileBytes = 16u << 20;

// Reads the file `name` (matched without regard to case) in `dir`. A missing
// file reads as complete and empty.
FileImage LoadDataFile(const std::filesystem::path& dir, std::string_view name);

enum class FileAccess {
  OwnerOnly,  // mode 0600: the file holds passwords
  Shared,     // the old file's mode, or the usual default for a new one
};

// Replaces the file with `bytes` so that a crash at any moment leaves either
// the old or the new file whole: a temporary file in the same directory is
// written, flushed to disk and renamed over the old one. False when that fails;
// the old file is then untouched.
bool ReplaceDataFile(const std::filesystem::path& dir, std::string_view name,
                     std::span<const std::uint8_t> bytes, FileAccess access);

}  // namespace brax
