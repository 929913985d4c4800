#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

namespace brax {

// A data file as one operation sees it: read whole at its start, replaced whole
// at its end, closed in between.
struct FileImage {
  std::vector<std::uint8_t> bytes;  // what could be read (empty when missing)
  // False when the file exists but could not be read to its end, or is not a
  // plain file. Such a file is read as far as it goes and never replaced: its
  // unread part may hold someone's account.
  bool complete = true;
};

// Files larger than this are read only this far (and therefore never replaced).
inline constexpr std::size_t kMaxDataFileBytes = 16u << 20;

// Reads the file `name` (matched without regard to case) in `dir`. A missing
// file reads as complete and empty. Only a regular file is read, and opening
// never blocks (a FIFO in its place is "can't be read").
FileImage LoadDataFile(const std::filesystem::path& dir, std::string_view name);
// The same for a file named exactly (an empty path counts as missing).
FileImage LoadFileAt(const std::filesystem::path& file);

enum class FileAccess {
  // It holds passwords: a new file gets mode 0600, and a replaced one never
  // keeps a bit for others (owner and group keep theirs, so a group-shared
  // file stays shared with its group).
  OwnerOnly,
  Shared,  // a new file gets the usual default; a replaced one keeps its mode
};

// The file a replacement of `name` in `dir` writes: the file itself, or the
// target of a symbolic link that may be followed (see ReplaceDataFile). Empty
// when neither. Its lock (LockFileFor) guards exactly that file, so games
// reaching one file through different links exclude each other.
std::filesystem::path SaveTargetFor(const std::filesystem::path& dir, std::string_view name);

// Replaces the file with `bytes` so that a crash at any moment leaves either
// the old or the new file whole: a temporary file beside it is written, synced
// and renamed over it. The replacement keeps the old file's mode and, where
// the process may set them, its owner and group. A symbolic link is followed
// and its target replaced, but only when the player owns the link or nobody
// else can write its folder. A file whose mode bits give the writer no write
// permission is left alone. False when any of that fails; the old file is then
// untouched. Call it holding the file's lock: it also clears temporary files a
// killed run left behind.
bool ReplaceDataFile(const std::filesystem::path& dir, std::string_view name,
                     std::span<const std::uint8_t> bytes, FileAccess access,
                     const std::function<void(SaveStep)>& step_reached = {});
// The same for a target SaveTargetFor found (the one whose lock is held).
bool ReplaceFileAt(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                   FileAccess access, const std::function<void(SaveStep)>& step_reached = {});

// Temporary files are named after their file: NAME.tmp-XXXXXX.
bool IsTemporaryFileOf(std::string_view temp_name, std::string_view file_name);

}  // namespace brax
