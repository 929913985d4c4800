#include <array>

#include "screen/screen_ops.hpp"

namespace brax {
namespace {

// Mode 0 is the character screen of start-up: text only, no pixels.
constexpr std::array<ModeInfo, 4> kModes{{
    {0, 0, 0, 80, 25, 8, 1, 1.0f},
    {7, 320, 200, 40, 25, 8, 8, 213.0f / 256.0f},
    {8, 640, 200, 80, 25, 8, 4, 107.0f / 256.0f},
    {12, 640, 480, 80, 30, 16, 1, 1.0f},
}};

}  // namespace

const ModeInfo* FindMode(int mode) {
  for (const ModeInfo& info : kModes) {
    if (info.mode == mode) return &info;
  }
  return nullptr;
}

std::size_t ImageBufferBytes(int width, int height) {
  return 4 + static_cast<std::size_t>(height) * 4 * ((static_cast<std::size_t>(width) + 7) / 8);
}

}  // namespace brax
