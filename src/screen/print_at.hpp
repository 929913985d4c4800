#pragma once

#include <string_view>

#include "screen/screen_ops.hpp"

namespace brax {

// Most screens place each line at its own row and column.
inline void PrintAt(ScreenOps& screen, int row, int column, std::string_view text,
                    Ending ending = Ending::LineEnd) {
  screen.MoveCursor(row, column);
  screen.PrintText(text, ending);
}

}  // namespace brax
