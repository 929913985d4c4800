#pragma once

#include <optional>
#include <vector>

namespace brax {

struct Size {
  int width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// Every mode is shown at 4:3, as on the PC's monitor.
inline constexpr int kAspectWidth = 4, kAspectHeight = 3;
// The window's size steps: 320 x 240 is 4:3 and a whole multiple of mode 7's
// width; two steps make mode 12's 640 x 480.
inline constexpr Size kWindowStep{320, 240};
inline constexpr Size kSmallestWindow{320, 240};

// The largest 4:3 rectangle that fits the output, centred; the rest is black.
Rect LetterboxRect(Size output);

// The frame is first enlarged by whole numbers (each source pixel becomes the
// same block of texels, so all rows keep one height) to at least the size of
// the picture on screen, then smoothly shrunk into it. The factors stay within
// the largest texture the renderer takes.
struct Prescale {
  int x = 1, y = 1;
  bool operator==(const Prescale&) const = default;
};
Prescale PrescaleFactors(Size source, Size shown, Size max_texture);

// Whole scaling: every pixel of the mode becomes the same block of whole
// screen pixels, so no edge is ever smoothed. The 200-line modes have pixels
// taller than wide, which whole blocks can match only roughly: the blocks are
// the largest that fit while the picture stays within an eighth of 4:3, or,
// when no such size fits, those giving the shape nearest 4:3. Nothing when
// not even one pixel a pixel fits.
struct WholeFit {
  Prescale factors;
  Rect rect;  // centred in the output
  bool operator==(const WholeFit&) const = default;
};
std::optional<WholeFit> WholeScale(Size source, Size output);

// The window's first size when none was asked for: the largest multiple of
// kWindowStep, from 640 x 480 up, that fits in 85 % of the screen's usable
// area; on a screen too small for that, the largest 4:3 size that fits there,
// and never below the smallest window.
Size InitialWindowSize(Size usable);

// A size asked for (settings.ini or --window), kept on the screen and above
// the smallest window.
Size AskedWindowSize(Size asked, Size usable);

// Whether a window of `size` at (x, y) would show enough of its top edge on
// one of the displays to be grabbed and moved; a position saved on a screen
// that is gone is not used.
bool PlaceIsReachable(int x, int y, Size size, const std::vector<Rect>& displays);

// The 4:3 picture of a screenshot: the 200-line modes at 800 x 600, where
// every row is three pixels tall; 4:3 modes as they are.
Size ScreenshotSize43(Size source);

}  // namespace brax
