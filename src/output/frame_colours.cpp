/*
 * Converts frames of palette attributes to 32-bit colours and keeps a copy of a frame for
 * comparison. A frame without pixels counts as zero pixels and one without a palette as all black,
 * and both the conversion and the copy rely on these same two rules.
 */
#include "output/frame_colours.hpp"

#include <algorithm>
#include <cstring>

namespace brax {
namespace {

std::size_t PixelCount(const FrameView& frame) {
  if (!frame.pixels || frame.width <= 0 || frame.height <= 0) return 0;
  return static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
}

const Palette& PaletteOf(const FrameView& frame) {
  // Static, because the function returns a reference that must outlive the call.
  static constexpr Palette kBlack{};
  return frame.palette ? *frame.palette : kBlack;
}

}  // namespace

std::uint8_t LevelTo8Bit(std::uint8_t level) {
  const unsigned l = level & 63u;
  // Adding 31, half the divisor, rounds to the nearest: level 32 gives 8191 / 63 = 130.
  return static_cast<std::uint8_t>((l * 255u + 31u) / 63u);
}

std::array<std::uint32_t, 16> PaletteToArgb(const Palette& palette) {
  std::array<std::uint32_t, 16> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const Rgb& c = palette[i];
    out[i] = 0xFF000000u | (std::uint32_t{LevelTo8Bit(c.r)} << 16) |
             (std::uint32_t{LevelTo8Bit(c.g)} << 8) | std::uint32_t{LevelTo8Bit(c.b)};
  }
  return out;
}

void FrameToArgb(const FrameView& frame, std::vector<std::uint32_t>& out) {
  const std::size_t count = PixelCount(frame);
  out.resize(count);
  const std::array<std::uint32_t, 16> colours = PaletteToArgb(PaletteOf(frame));
  for (std::size_t i = 0; i < count; ++i) out[i] = colours[frame.pixels[i] & 15u];
}

bool FrameCopy::Matches(const FrameView& frame) const {
  // Without the flag, a copy never assigned would equal an empty black frame of mode 0.
  if (!valid_ || frame.mode != mode_) return false;
  const std::size_t count = PixelCount(frame);
  if (count != pixels_.size()) return false;
  // Equal counts don't prove equal shapes: 320 x 200 and 200 x 320 hold as many pixels.
  if (count != 0 && (frame.width != width_ || frame.height != height_)) return false;
  if (PaletteOf(frame) != palette_) return false;
  return count == 0 || std::memcmp(frame.pixels, pixels_.data(), count) == 0;
}

void FrameCopy::Assign(const FrameView& frame) {
  valid_ = true;
  mode_ = frame.mode;
  const std::size_t count = PixelCount(frame);
  width_ = count ? frame.width : 0;
  height_ = count ? frame.height : 0;
  pixels_.assign(frame.pixels, frame.pixels + count);
  palette_ = PaletteOf(frame);
}

FrameView FrameCopy::View() const {
  FrameView view;
  view.mode = mode_;
  view.width = width_;
  view.height = height_;
  // The view borrows this object's pixels and palette, so it must not be used after the next
  // Assign or the copy's end.
  view.pixels = pixels_.empty() ? nullptr : pixels_.data();
  view.palette = &palette_;
  return view;
}

}  // namespace brax
