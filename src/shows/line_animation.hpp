#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "table/game.hpp"

namespace brax {

// The four coordinate arrays of one line-morph animation: line l of frame f
// runs from (XS, YS) to (XE, YE), each stored at index l * F + f, the order of
// the coordinate files.
struct LineAnimation {
  int F = 0;  // frames
  int L = 0;  // lines stored per frame
  std::vector<std::int16_t> XS, YS, XE, YE;

  // All four arrays, filled with 0.
  void Create(int frames, int lines);
  // Frees the arrays at once rather than when the owner goes.
  void Release();

  std::int16_t At(const std::vector<std::int16_t>& array, int f, int l) const {
    return array[static_cast<std::size_t>(l) * F + f];
  }
};

enum class CoordinateArray { XS, YS, XE, YE };

struct CoordinateFile {
  std::string_view name;  // as handed to LoadBlock, which adds ".BAS"
  CoordinateArray array;
};

// One animation's sizes and its files in loading order.
struct LineSet {
  int frames;
  int lines;
  std::array<CoordinateFile, 4> files;
};

inline constexpr LineSet kLetterK{151,
                                  53,
                                  {{{"KXS", CoordinateArray::XS},
                                    {"KXE", CoordinateArray::XE},
                                    {"KYS", CoordinateArray::YS},
                                    {"KYE", CoordinateArray::YE}}}};
inline constexpr LineSet kLetterP{360,
                                  8,
                                  {{{"PXs", CoordinateArray::XS},
                                    {"PXe", CoordinateArray::XE},
                                    {"PYS", CoordinateArray::YS},
                                    {"PYE", CoordinateArray::YE}}}};
inline constexpr LineSet kLetterZ{145,
                                  30,
                                  {{{"ZXs", CoordinateArray::XS},
                                    {"ZYs", CoordinateArray::YS},
                                    {"ZXe", CoordinateArray::XE},
                                    {"Zye", CoordinateArray::YE}}}};
// R stores 31 lines a frame; the last one is never drawn.
inline constexpr LineSet kLetterR{301,
                                  31,
                                  {{{"RXs", CoordinateArray::XS},
                                    {"RYs", CoordinateArray::YS},
                                    {"RXe", CoordinateArray::XE},
                                    {"Rye", CoordinateArray::YE}}}};
inline constexpr int kLetterRLinesDrawn = 30;

// Where frame f, line l sits in a coordinate file's data (frames vary fastest).
constexpr std::size_t CoordinateOffset(int frames, int f, int l) {
  return 2 * (static_cast<std::size_t>(l) * frames + static_cast<std::size_t>(f));
}

// Reads one coordinate file into one array of an already created animation.
// A short file leaves the rest at 0; a long one is read only as far as the
// array holds.
void LoadCoordinates(Game& game, std::string_view name, LineAnimation& animation,
                     CoordinateArray array);
// Creates the set's arrays and loads its four files in order.
void LoadLineSet(Game& game, const LineSet& set, LineAnimation& animation);

// Lines 0..lines-1 of frame f on the active page.
void DrawFrameLines(Game& game, const LineAnimation& animation, int f, int lines, int colour);
// One frame: background (page 2) to the work page 1, the lines, then page 1
// on view in one copy so no half-drawn frame is ever seen.
void ComposeFrame(Game& game, const LineAnimation& animation, int f, int lines, int colour);

}  // namespace brax
