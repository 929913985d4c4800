#include "shows/line_animation.hpp"

#include <span>

#include "records/le_bytes.hpp"

namespace brax {

void LineAnimation::Create(int frames, int lines) {
  F = frames;
  L = lines;
  const std::size_t size = static_cast<std::size_t>(frames) * lines;
  for (auto* array : {&XS, &YS, &XE, &YE}) array->assign(size, 0);
}

void LineAnimation::Release() {
  for (auto* array : {&XS, &YS, &XE, &YE}) std::vector<std::int16_t>().swap(*array);
  F = 0;
  L = 0;
}

namespace {

std::vector<std::int16_t>& ArrayOf(LineAnimation& animation, CoordinateArray array) {
  switch (array) {
    case CoordinateArray::XS:
      return animation.XS;
    case CoordinateArray::YS:
      return animation.YS;
    case CoordinateArray::XE:
      return animation.XE;
    case CoordinateArray::YE:
      break;
  }
  return animation.YE;
}

}  // namespace

void LoadCoordinates(Game& game, std::string_view name, LineAnimation& animation,
                     CoordinateArray array) {
  std::vector<std::int16_t>& values = ArrayOf(animation, array);
  std::vector<std::uint8_t> bytes(values.size() * 2, 0);
  game.screen.LoadBlock(name, bytes);
  const std::span<const std::uint8_t> data(bytes);
  for (int l = 0; l < animation.L; ++l) {
    for (int f = 0; f < animation.F; ++f) {
      values[static_cast<std::size_t>(l) * animation.F + f] =
          GetI16(data, CoordinateOffset(animation.F, f, l));
    }
  }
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

void ComposeFrame(Game& game, const LineAnimation& animation, int f, int lines, int colour) {
  game.screen.CopyPage(2, 1);
  DrawFrameLines(game, animation, f, lines, colour);
  game.screen.CopyPage(1, 0);
}

}  // namespace brax
