/*
 * Loads a line animation from its four coordinate files and draws its frames. LoadLineSet sizes
 * the arrays before filling them, because LoadCoordinates takes its byte count from the array's
 * length.
 */
#include "shows/line_animation.hpp"

#include <cstdint>
#include <vector>

namespace brax {

void LoadCoordinates(Game& game, std::string_view name, LineAnimation& animation,
                     CoordinateArray array) {
  std::vector<std::int16_t>& values = animation.Array(array);
  std::vector<std::uint8_t> bytes(values.size() * 2, 0);
  game.screen.LoadBlock(name, bytes);
  ReadCoordinates(bytes, values);
}

void LoadLineSet(Game& game, const LineSet& set, LineAnimation& animation) {
  animation.Create(set.frames, set.lines);
  for (const CoordinateFile& file : set.files) {
    LoadCoordinates(game, file.name, animation, file.array);
  }
}

void DrawFrameLines(Game& game, const LineAnimation& animation, int f, int lines, int colour) {
  for (int l = 0; l < lines; ++l) {
    game.screen.DrawLine(animation.At(animation.XS, f, l), animation.At(animation.YS, f, l),
                         animation.At(animation.XE, f, l), animation.At(animation.YE, f, l), colour,
                         LineKind::Line);
  }
}

// Page 1 must be the active page, or the lines miss the copy that goes on view. It still holds the
// finished frame afterwards, so a caller can wipe the lines by drawing them again in black.
void ComposeFrame(Game& game, const LineAnimation& animation, int f, int lines, int colour) {
  game.screen.CopyPage(2, 1);
  DrawFrameLines(game, animation, f, lines, colour);
  game.screen.CopyPage(1, 0);
}

}  // namespace brax
