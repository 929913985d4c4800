#pragma once

#include <cstdint>
#include <vector>

#include "screen/draw_memo.hpp"

namespace brax {

// One row of a picture: columns left..right of row dy, all from its point.
struct PictureRun {
  int dy, left, right;
};

// What a drawing left on the page, taken to be put down elsewhere in place of
// drawing it again. It stands in for the drawing only if the drawing writes
// every pixel of its runs, whatever lay under them, and nothing outside them;
// the caller, who knows the drawing, vouches for that.
struct KeptPicture {
  int mode = 0;
  DrawStart start;  // the pen the drawing began with
  std::vector<PictureRun> runs;
  int top = 0, bottom = 0, left = 0, right = 0;  // the box round the runs
  std::vector<std::uint8_t> pixels;              // the runs' pixels, one run after another
  Pen pen;                                       // the pen it left, its position from the point
};

}  // namespace brax
