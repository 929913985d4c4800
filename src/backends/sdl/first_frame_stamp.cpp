#include "backends/sdl/first_frame_stamp.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace brax::sdl {
namespace {

// Seconds since this process started, or -1 when the kernel does not say.
double SecondsSinceStart() {
  std::FILE* stat = std::fopen("/proc/self/stat", "re");
  if (!stat) return -1;
  char text[1024] = {};
  const std::size_t got = std::fread(text, 1, sizeof text - 1, stat);
  std::fclose(stat);
  text[got] = '\0';
  // The name in parentheses may hold blanks; the fields count from its end.
  const char* at = std::strrchr(text, ')');
  if (!at) return -1;
  unsigned long long start_ticks = 0;
  // Field 22 is the start time; after ')' come fields 3 to 21.
  if (std::sscanf(at + 1,
                  " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d "
                  "%*d %llu",
                  &start_ticks) != 1) {
    return -1;
  }
  const long ticks = ::sysconf(_SC_CLK_TCK);
  timespec boot{};
  if (ticks <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return -1;
  return static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9 -
         static_cast<double>(start_ticks) / static_cast<double>(ticks);
}

}  // namespace

bool WriteFirstFrameStamp(const std::string& path) {
  timespec wall{};
  ::clock_gettime(CLOCK_REALTIME, &wall);
  const double since_start = SecondsSinceStart();
  char line[96];
  const int length =
      std::snprintf(line, sizeof line, "%lld.%06ld %.3f\n", static_cast<long long>(wall.tv_sec),
                    wall.tv_nsec / 1000, since_start);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof line) return false;
  // A link in its place is not followed.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  const bool written = ::write(fd, line, static_cast<std::size_t>(length)) == length;
  return ::close(fd) == 0 && written;
}

}  // namespace brax::sdl
