#pragma once

#include <cstdint>
#include <string>

namespace brax {

// Shared between the intro's animations and their once-a-second watchers.
struct IntroState {
  std::string IntroKey;              // the key the key watch read at its last tick
  std::int16_t SkipRequested = 0;    // -1 when that key ends the animation
  std::int16_t WaitNoticeShown = 0;  // -1 once "Please Wait..." is up
};

}  // namespace brax
