/*
 * Integer arithmetic that sizes the 4:3 picture, its enlargement factors and the first window; no
 * state is kept, and letterbox and window share one fitting step.
 */
#include "backends/sdl/scaling.hpp"

#include <algorithm>

namespace brax::sdl {
namespace {

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// The largest 4:3 size inside `box`.
Size Fit43(Size box) {
  const long long w = box.width, h = box.height;
  if (w * kAspectHeight >= h * kAspectWidth) {
    // Rounds to the nearest pixel: a height of 101 gives 811 / 6 = 135, for an exact 134.67.
    const long long fitted = (h * kAspectWidth * 2 + kAspectHeight) / (kAspectHeight * 2);
    return {static_cast<int>(std::min(w, fitted)), box.height};
  }
  const long long fitted = (w * kAspectHeight * 2 + kAspectWidth) / (kAspectWidth * 2);
  return {box.width, static_cast<int>(std::min(h, fitted))};
}

}  // namespace

Rect LetterboxRect(Size output) {
  if (output.width <= 0 || output.height <= 0) return {};
  const Size fitted = Fit43(output);
  return {(output.width - fitted.width) / 2, (output.height - fitted.height) / 2, fitted.width,
          fitted.height};
}

Prescale PrescaleFactors(Size source, Size shown, Size max_texture) {
  if (source.width <= 0 || source.height <= 0) return {};
  Prescale p;
  // Rounding up keeps the enlarged frame from falling short: 320x200 shown at 1440x1080 gives 5
  // and 6.
  p.x = std::max(1, CeilDiv(std::max(shown.width, 1), source.width));
  p.y = std::max(1, CeilDiv(std::max(shown.height, 1), source.height));
  // Zero means no limit. The factor is already at least 1, as clamp's bounds require; a source
  // wider than the limit still gets 1.
  if (max_texture.width > 0) p.x = std::clamp(max_texture.width / source.width, 1, p.x);
  if (max_texture.height > 0) p.y = std::clamp(max_texture.height / source.height, 1, p.y);
  return p;
}

Size InitialWindowSize(Size usable) {
  if (usable.width <= 0 || usable.height <= 0) return kPreferredWindow;
  const Size room{usable.width * 9 / 10, usable.height * 9 / 10};
  if (room.width >= kPreferredWindow.width && room.height >= kPreferredWindow.height) {
    return kPreferredWindow;
  }
  const Size fitted = Fit43(room);
  // This minimum holds even where the usable area is smaller.
  if (fitted.width < kSmallestWindow.width || fitted.height < kSmallestWindow.height) {
    return kSmallestWindow;
  }
  return fitted;
}

}  // namespace brax::sdl
