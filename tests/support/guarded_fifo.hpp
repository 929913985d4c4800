#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

namespace brax::testing {

// A FIFO where a file is expected. Opening one for reading waits for a writer;
// should a reader still be waiting after `patience`, the guard opens the
// writing end to let it go (it then reads an empty file), so that code which
// blocks on it fails the test through Released() instead of hanging it.
class GuardedFifo {
 public:
  explicit GuardedFifo(std::filesystem::path path,
                       std::chrono::milliseconds patience = std::chrono::seconds(10))
      : path_(std::move(path)), created_(::mkfifo(path_.c_str(), 0644) == 0) {
    watch_ = std::thread([this, patience] { Watch(patience); });
  }
  ~GuardedFifo() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    watch_.join();
  }
  GuardedFifo(const GuardedFifo&) = delete;
  GuardedFifo& operator=(const GuardedFifo&) = delete;

  bool created() const { return created_; }
  // True when a reader had been left waiting and was let go.
  bool Released() const { return released_; }

 private:
  void Watch(std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    if (wake_.wait_for(lock, patience, [this] { return stop_; })) return;
    while (!wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stop_; })) {
      // Opening the writing end succeeds only while someone reads.
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        released_ = true;
        ::close(fd);
      }
    }
  }

  std::filesystem::path path_;
  bool created_;
  std::atomic<bool> released_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread watch_;
};

}  // namespace brax::testing
