#pragma once

namespace brax::sdl {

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
inline constexpr Size kPreferredWindow{960, 720};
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

// The window's first size: the preferred one, or the largest 4:3 size that
// fits in nine tenths of the screen's usable area (room for the frame).
Size InitialWindowSize(Size usable);

}  // namespace brax::sdl
