#include "files/data_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "files/file_names.hpp"

namespace brax {
namespace {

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
void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileImage LoadDataFile(const std::filesystem::path& dir, std::string_view name) {
  FileImage image;
  const std::filesystem::path path = ResolveFileName(dir, name);
  if (path.empty()) {
    image.complete = false;
    return image;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    image.complete = (errno == ENOENT);
    return image;
  }
  std::uint8_t chunk[65536];
  for (;;) {
    if (image.bytes.size() >= kMaxDataFileBytes) {
      image.complete = false;
      break;
    }
    const std::size_t room = kMaxDataFileBytes - image.bytes.size();
    const ssize_t n = ::read(fd, chunk, room < sizeof chunk ? room : sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      image.complete = false;
      break;
    }
    if (n == 0) break;
    image.bytes.insert(image.bytes.end(), chunk, chunk + n);
  }
  // The cap was reached exactly at the end of the file: it was read whole.
  if (!image.complete && image.bytes.size() == kMaxDataFileBytes) {
    std::uint8_t probe;
    ssize_t n;
    do {
      n = ::read(fd, &probe, 1);
    } while (n < 0 && errno == EINTR);
    image.complete = (n == 0);
  }
  ::close(fd);
  return image;
}

bool ReplaceDataFile(const std::filesystem::path& dir, std::string_view name,
                     std::span<const std::uint8_t> bytes, FileAccess access) {
  const std::filesystem::path target = ResolveFileName(dir, name);
  if (target.empty()) return false;
  std::filesystem::path temp = target;
  temp += ".tmp";

  // A temporary file left by a crash is stale; O_EXCL below also refuses to
  // write through a link planted under that name.
  ::unlink(temp.c_str());
  const mode_t create_mode = access == FileAccess::OwnerOnly ? 0600 : 0666;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, create_mode);
  if (fd < 0) return false;

  bool ok = true;
  if (access == FileAccess::OwnerOnly) {
    // Whatever the umask or the old file's mode: only the owner may read it.
    ok = ::fchmod(fd, 0600) == 0;
  } else {
    struct stat old_file;
    if (::stat(target.c_str(), &old_file) == 0 && S_ISREG(old_file.st_mode))
      ok = ::fchmod(fd, old_file.st_mode & 07777) == 0;
  }
  ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncDirectory(target.parent_path());
  return true;
}

}  // namespace brax
