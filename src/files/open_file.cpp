#include "files/open_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace brax {

FileHandle::FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (fd_ >= 0) ::close(fd_);
}

FileHandle::ReadResult FileHandle::Read(std::span<std::uint8_t> buffer) {
  ReadResult result;
  while (result.bytes < buffer.size()) {
    const ssize_t n = ::read(fd_, buffer.data() + result.bytes, buffer.size() - result.bytes);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.failed = true;
      break;
    }
    if (n == 0) break;
    result.bytes += static_cast<std::size_t>(n);
  }
  return result;
}

OpenedFile OpenForReading(const std::filesystem::path& path) {
  OpenedFile opened;
  if (path.empty()) return opened;
  // O_NONBLOCK keeps the open itself from waiting: for a FIFO until a writer
  // comes, for some devices until a line is up.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    opened.status = errno == ENOENT ? OpenStatus::Missing : OpenStatus::NotReadable;
    return opened;
  }
  FileHandle file(fd);
  opened.status = OpenStatus::NotReadable;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return opened;
  // A regular file reads the same either way; the reads just should not be
  // told to give up early.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return opened;
  opened.status = OpenStatus::Opened;
  opened.size = static_cast<std::uintmax_t>(info.st_size);
  opened.file = std::move(file);
  return opened;
}

}  // namespace brax
