#pragma once

#include "files/upper_case.hpp"
#include "screen/screen_ops.hpp"

namespace brax {

// Every yes/no question waits for Y or N, either case, and passes over any
// other key without a sound.
inline char WaitYesNo(ScreenOps& screen) {
  char key = 0;
  do {
    key = UpperKey(screen.WaitKeyChar());
  } while (key != 'Y' && key != 'N');
  return key;
}

}  // namespace brax
