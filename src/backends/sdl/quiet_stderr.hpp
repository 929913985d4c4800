#pragma once

namespace brax::sdl {

// Sends standard error to /dev/null while it lives. The sound and display
// libraries that SDL loads print lines of their own when there is no device
// (ALSA eight of them); the game says it once, in its own words, instead.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace brax::sdl
