#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace brax {

// A file descriptor that is closed when it goes.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  int fd() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

  struct ReadResult {
    std::size_t bytes = 0;  // how many arrived at the start of the buffer
    bool failed = false;    // a read error stopped it before the buffer or the file ended
  };
  // Reads until the buffer is full or the file ends.
  ReadResult Read(std::span<std::uint8_t> buffer);

 private:
  int fd_ = -1;
};

enum class OpenStatus {
  Opened,
  Missing,      // nothing of that name (or the name resolved to no path)
  NotReadable,  // something is there, but not a regular file that can be read
};

struct OpenedFile {
  OpenStatus status = OpenStatus::Missing;
  FileHandle file;          // open only when Opened
  std::uintmax_t size = 0;  // the file's length when Opened
};

// Opens a regular file for reading without ever waiting: a FIFO, a device or a
// directory in its place is refused before anything reads from it, and a
// terminal never becomes the controlling one. An empty path counts as missing.
OpenedFile OpenForReading(const std::filesystem::path& path);

}  // namespace brax
