#include "files/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

#include "files/open_file.hpp"

namespace brax {
namespace {

class FlockLock final : public HeldLock {
 public:
  explicit FlockLock(FileHandle file) : file_(std::move(file)) {}

 private:
  FileHandle file_;  // closing it drops the lock
};

// Lock waits are rare and short; a few milliseconds between tries keeps one
// idle, and flock has no wait with a deadline of its own.
constexpr auto kRetry = std::chrono::milliseconds(5);

constexpr mode_t kReadBits = S_IRUSR | S_IRGRP | S_IROTH;

// Whoever may read the guarded file may open its lock. A lock file holds
// nothing, so a file not there yet gives everyone read access.
mode_t LockFileMode(const std::filesystem::path& file) {
  struct stat st;
  if (::stat(file.c_str(), &st) != 0) return kReadBits;
  return (st.st_mode & kReadBits) | S_IRUSR;
}

// Opens the lock file for reading (flock needs no more), making it when it is
// missing. A link in its place is refused: it must not make the player create
// or lock a file elsewhere.
FileHandle OpenLockFile(const std::filesystem::path& lock_path, mode_t mode) {
  constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = ::open(lock_path.c_str(), kFlags);
    if (fd >= 0) {
      struct stat st;
      if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {};
      }
      // A lock file an older build made under a strict umask locks the
      // others out; its owner opens it up again.
      if (st.st_uid == ::geteuid() && (st.st_mode & mode) != mode) {
        [[maybe_unused]] const int opened_up = ::fchmod(fd, (st.st_mode & 07777) | mode);
      }
      return FileHandle(fd);
    }
    if (errno != ENOENT) return {};
    fd = ::open(lock_path.c_str(), kFlags | O_CREAT | O_EXCL, mode);
    if (fd >= 0) {
      ::fchmod(fd, mode);  // whatever the umask took away
      return FileHandle(fd);
    }
    if (errno != EEXIST) return {};
    // Another game made it just now: open that one.
  }
  return {};
}

}  // namespace

std::filesystem::path LockFileFor(const std::filesystem::path& file) {
  std::filesystem::path lock = file;
  lock += ".lock";
  return lock;
}

std::unique_ptr<HeldLock> LockWithFlock(const std::filesystem::path& file, double timeout_seconds,
                                        const std::function<void()>& between_tries) {
  if (file.empty()) return nullptr;
  FileHandle lock_file = OpenLockFile(LockFileFor(file), LockFileMode(file));
  if (!lock_file) return nullptr;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(timeout_seconds));
  for (;;) {
    if (::flock(lock_file.fd(), LOCK_EX | LOCK_NB) == 0)
      return std::make_unique<FlockLock>(std::move(lock_file));
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (std::chrono::steady_clock::now() >= deadline) break;
    if (between_tries) between_tries();
    std::this_thread::sleep_for(kRetry);
  }
  return nullptr;
}

}  // namespace brax
