/*
 * Turns a per-pixel attribute function into horizontal lines, drawing only when a run ends.
 */
#include "mkdata/row_painter.hpp"

namespace brax::art {

void PaintRows(ScreenOps& screen, int x0, int y0, int x1, int y1,
               const std::function<int(int x, int y)>& attribute_at) {
  for (int y = y0; y <= y1; ++y) {
    int start = x0, attribute = attribute_at(x0, y);
    for (int x = x0 + 1; x <= x1 + 1; ++x) {
      // The -1 past the right edge forces the row's last run out.
      const int next = x <= x1 ? attribute_at(x, y) : -1;
      if (next == attribute) continue;
      if (attribute != 0) screen.DrawLine(start, y, x - 1, y, attribute);
      start = x;
      attribute = next;
    }
  }
}

}  // namespace brax::art
