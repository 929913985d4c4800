#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.hpp"

namespace brax {

// A palette level 0..63 on the 0..255 scale of the screen (63 is full).
std::uint8_t LevelTo8Bit(std::uint8_t level);

// The palette as 0xAARRGGBB words, opaque, one per attribute.
std::array<std::uint32_t, 16> PaletteToArgb(const Palette& palette);

// The frame's attributes coloured by its palette, row by row, into `out`
// (resized to width * height).
void FrameToArgb(const FrameView& frame, std::vector<std::uint32_t>& out);

// A copy of the last frame shown, so that an unchanged frame is not shown
// again and a resized window can be redrawn.
class FrameCopy {
 public:
  bool Matches(const FrameView& frame) const;
  void Assign(const FrameView& frame);
  FrameView View() const;
  int mode() const { return mode_; }

 private:
  bool valid_ = false;
  int mode_ = 0, width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
  Palette palette_{};
};

}  // namespace brax
