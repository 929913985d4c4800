#pragma once

#include <functional>

#include "screen/screen_ops.hpp"

namespace brax::art {

// Paints the rectangle (x0, y0)-(x1, y1) of the active page row by row: each
// run of pixels with the same attribute (0 is left alone) becomes one line.
void PaintRows(ScreenOps& screen, int x0, int y0, int x1, int y1,
               const std::function<int(int x, int y)>& attribute_at);

}  // namespace brax::art
