#pragma once

#include <cstdint>
#include <vector>

#include "backends/sdl/scaling.hpp"
#include "platform/platform.hpp"

namespace brax::sdl {

// Where one pixel of the shown picture takes its colour from along one axis:
// source pixel `from`, mixed with `weight`/256 of pixel `to`.
struct Tap {
  int from = 0, to = 0;
  int weight = 0;  // 0..255; 0 is `from` alone
  bool operator==(const Tap&) const = default;
};

// The taps for `shown` pixels made from `source` pixels enlarged by the whole
// number `factor` and then resampled bilinearly, as a graphics card samples
// a texture (pixel centres, 1/256 steps, edges clamped). At a whole-number
// scale every tap is a single source pixel.
std::vector<Tap> SharpTaps(int source, int factor, int shown);

// Two shown pixels in one word, made once a frame for the 1.5-times loop,
// which stores a row eight bytes at a time; by the pair of attributes
// a * 16 + b.
struct PairWords {
  std::uint64_t pair[256] = {};         // a, b
  std::uint64_t first_mixed[256] = {};  // a, a and b mixed
  std::uint64_t mixed_last[256] = {};   // a and b mixed, b
};

// The frame coloured and scaled in one pass into `out` (`shown` pixels,
// `pitch` words a row, 0xAARRGGBB): the picture the renderer's two passes
// (whole-number enlargement, then smooth scaling) would give, for the
// software renderer, where those passes cost more than the rest of a frame.
// Rows of `out` already made are read back (copied, mixed), so it is to be
// ordinary memory, as a locked software texture is.
class SharpScaler {
 public:
  void Scale(const FrameView& frame, Prescale factors, Size shown, std::uint32_t* out, int pitch);

 private:
  // How a source row is widened: the common enlargements have loops of
  // their own; the rest of the row, or any other width, goes pixel by pixel.
  enum class Widening { kPixels, kWhole, kThreeHalves };

  void Plan(Size source, Prescale factors, Size shown);
  void Widen(const std::uint8_t* pixels, std::uint32_t* line) const;
  const std::uint32_t* KeptRow(const FrameView& frame, int row, int slot);

  Size source_{}, shown_{};
  Prescale factors_{};
  std::vector<Tap> columns_, rows_;
  Widening widening_ = Widening::kPixels;
  int whole_ = 1;      // kWhole: shown pixels a source pixel
  int patterned_ = 0;  // shown pixels at the start of a row that the loop makes
  // Each column's mix of two colours comes from a table made for its weight
  // (-1: one colour, or no table: too many weights), 256 pairs a table.
  std::vector<int> column_table_;
  std::vector<int> table_weights_;
  std::vector<std::uint32_t> tables_;
  // Each column's source pixels and table (where in tables_), when every
  // weight has one; the row is then made without a branch.
  struct Lookup {
    std::uint16_t from = 0, to = 0;
    unsigned table = 0;
  };
  std::vector<Lookup> lookups_;
  PairWords words_;
  // The first shown row that is one source row alone, for each source row
  // (-1: none). Widened once there, it is copied to the others and mixed
  // from; a source row with no such row is widened into a kept line.
  std::vector<int> home_;
  std::vector<std::uint8_t> home_written_;
  std::vector<std::uint32_t> lines_[2];
  int line_row_[2] = {-1, -1};
  std::uint32_t colours_[16] = {};
};

}  // namespace brax::sdl
