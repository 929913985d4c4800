#include "files/data_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "files/file_names.hpp"
#include "files/open_file.hpp"

namespace brax {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempSuffix = 6;
constexpr std::string_view kTempLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the rename itself survive a crash. Failure here is harmless: the new
// file is already whole on disk.
void SyncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool InGroup(gid_t gid) {
  if (gid == ::getegid()) return true;
  const int n = ::getgroups(0, nullptr);
  if (n <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(n));
  const int got = ::getgroups(n, groups.data());
  for (int i = 0; i < got; ++i) {
    if (groups[static_cast<std::size_t>(i)] == gid) return true;
  }
  return false;
}

// Judged from the mode bits alone, so that a game run as root keeps a
// read-only file read-only too.
bool ModeLetsUsWrite(const struct stat& st) {
  if (st.st_uid == ::geteuid()) return (st.st_mode & S_IWUSR) != 0;
  if (InGroup(st.st_gid)) return (st.st_mode & S_IWGRP) != 0;
  return (st.st_mode & S_IWOTH) != 0;
}

// Where a replacement of `path` goes: the file itself or a link's target. None
// when it is neither a regular file nor a link that may be followed.
std::optional<fs::path> ReplacementTarget(const fs::path& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return path;
    return std::nullopt;
  }
  if (S_ISREG(st.st_mode)) return path;
  if (!S_ISLNK(st.st_mode)) return std::nullopt;
  // In a folder others may write, a link someone else planted must not let
  // this player's save overwrite a file of theirs.
  if (st.st_uid != ::geteuid()) {
    struct stat folder;
    if (::stat(path.parent_path().c_str(), &folder) != 0) return std::nullopt;
    if ((folder.st_mode & (S_IWGRP | S_IWOTH)) != 0) return std::nullopt;
    if (folder.st_uid != ::geteuid() && folder.st_uid != 0) return std::nullopt;
  }
  std::error_code ec;
  fs::path target = fs::weakly_canonical(path, ec);
  if (ec) return std::nullopt;
  struct stat end;
  if (::lstat(target.c_str(), &end) == 0 && !S_ISREG(end.st_mode)) return std::nullopt;
  return target;
}

// A fresh temporary file beside `target`, opened for writing; -1 on failure.
int CreateTemporary(const fs::path& target, mode_t mode, fs::path& temp) {
  std::random_device seed;
  std::minstd_rand pick(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = target.filename().string() + std::string(kTempMark);
    for (std::size_t i = 0; i < kTempSuffix; ++i)
      name += kTempLetters[pick() % kTempLetters.size()];
    temp = target.parent_path() / name;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// A run killed during a save leaves its temporary file; the lock held now
// means no live game is writing one.
void RemoveStaleTemporaries(const fs::path& target) {
  std::error_code ec;
  const std::string own = target.filename().string();
  for (const auto& entry : fs::directory_iterator(target.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    std::error_code type_ec;
    if (IsTemporaryFileOf(name, own) && entry.is_regular_file(type_ec) &&
        !entry.is_symlink(type_ec)) {
      ::unlink(entry.path().c_str());
    }
  }
}

}  // namespace

FileImage LoadDataFile(const fs::path& dir, std::string_view name) {
  const fs::path path = ResolveFileName(dir, name);
  if (path.empty()) {
    FileImage refused;
    refused.complete = false;
    return refused;
  }
  return LoadFileAt(path);
}

FileImage LoadFileAt(const fs::path& path) {
  FileImage image;
  if (path.empty()) {
    image.complete = false;
    return image;
  }
  OpenedFile opened = OpenForReading(path);
  if (opened.status != OpenStatus::Opened) {
    image.complete = opened.status == OpenStatus::Missing;
    return image;
  }
  // One byte more than expected tells a file of exactly the cap from a longer
  // one, and a file that grew since it was opened is not taken for whole.
  image.bytes.resize(
      static_cast<std::size_t>(std::min<std::uintmax_t>(opened.size, kMaxDataFileBytes)) + 1);
  const FileHandle::ReadResult read = opened.file.Read(image.bytes);
  image.complete = !read.failed && read.bytes < image.bytes.size();
  image.bytes.resize(std::min(read.bytes, kMaxDataFileBytes));
  return image;
}

fs::path SaveTargetFor(const fs::path& dir, std::string_view name) {
  const fs::path path = ResolveFileName(dir, name);
  if (path.empty()) return {};
  return ReplacementTarget(path).value_or(fs::path());
}

bool IsTemporaryFileOf(std::string_view temp_name, std::string_view file_name) {
  if (temp_name.size() != file_name.size() + kTempMark.size() + kTempSuffix) return false;
  if (temp_name.substr(0, file_name.size()) != file_name) return false;
  if (temp_name.substr(file_name.size(), kTempMark.size()) != kTempMark) return false;
  const std::string_view suffix = temp_name.substr(file_name.size() + kTempMark.size());
  return suffix.find_first_not_of(kTempLetters) == std::string_view::npos;
}

bool ReplaceDataFile(const fs::path& dir, std::string_view name,
                     std::span<const std::uint8_t> bytes, FileAccess access,
                     const std::function<void(SaveStep)>& step_reached) {
  return ReplaceFileAt(SaveTargetFor(dir, name), bytes, access, step_reached);
}

bool ReplaceFileAt(const fs::path& target, std::span<const std::uint8_t> bytes, FileAccess access,
                   const std::function<void(SaveStep)>& step_reached) {
  if (target.empty()) return false;
  struct stat old_file;
  const bool existed = ::lstat(target.c_str(), &old_file) == 0;
  if (!existed && errno != ENOENT) return false;
  if (existed && (!S_ISREG(old_file.st_mode) || !ModeLetsUsWrite(old_file))) return false;
  RemoveStaleTemporaries(target);

  const mode_t create_mode = access == FileAccess::OwnerOnly || existed ? 0600 : 0666;
  fs::path temp;
  const int fd = CreateTemporary(target, create_mode, temp);
  if (fd < 0) return false;

  bool ok = true;
  if (existed) {
    // The owner and group first (changing them may clear set-id bits), then
    // the mode; another player's file in a shared folder keeps its group.
    if (::fchown(fd, old_file.st_uid, old_file.st_gid) != 0) {
      [[maybe_unused]] const int group_only = ::fchown(fd, static_cast<uid_t>(-1), old_file.st_gid);
    }
    mode_t mode = old_file.st_mode & 07777;
    // Someone else may have left it open to all; the passwords are not.
    if (access == FileAccess::OwnerOnly) mode &= ~static_cast<mode_t>(S_IRWXO);
    ok = ::fchmod(fd, mode) == 0;
  } else if (access == FileAccess::OwnerOnly) {
    ok = ::fchmod(fd, 0600) == 0;  // whatever the umask
  }
  ok = ok && WriteAll(fd, bytes);
  if (ok && step_reached) step_reached(SaveStep::Written);
  ok = ok && ::fsync(fd) == 0;
  if (ok && step_reached) step_reached(SaveStep::Synced);
  ok = (::close(fd) == 0) && ok;
  ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  if (step_reached) step_reached(SaveStep::Renamed);
  SyncDirectory(target.parent_path());
  return true;
}

}  // namespace brax
