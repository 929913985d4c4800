#pragma once

#include <string>

#include "game/flags.hpp"

namespace brax {

// Shared between the intro's animations and their once-a-second watchers.
struct IntroState {
  std::string IntroKey;           // the key the key watch read at its last tick
  Flag SkipRequested = kFalse;    // set when that key ends the animation
  Flag WaitNoticeShown = kFalse;  // set once "Please Wait..." is up
};

}  // namespace brax
