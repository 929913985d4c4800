#pragma once

#include <cstdlib>

namespace brax {

// The one line walk of the screen (Bresenham): every pixel from (x1, y1) to
// (x2, y2), both end points included, whatever the direction. The plain
// lines and the draw memo's cached lines both walk with it, so a replayed
// line cannot come out other than the line drawn.
template <typename Plot>
void WalkLine(int x1, int y1, int x2, int y2, Plot&& plot) {
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  int x = x1, y = y1;
  for (;;) {
    plot(x, y);
    if (x == x2 && y == y2) break;
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y += sy;
    }
  }
}

}  // namespace brax
