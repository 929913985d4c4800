#pragma once

#include <filesystem>

#include "platform/platform.hpp"

namespace brax {

// Writes the frame at the mode's own pixel size. Returns false on any error.
bool WritePng(const std::filesystem::path& path, const FrameView& frame);

// A palette level 0..63 as an 8-bit channel.
inline std::uint8_t LevelTo8Bit(std::uint8_t level) {
  return static_cast<std::uint8_t>((level * 255 + 31) / 63);
}

}  // namespace brax
