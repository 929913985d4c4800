#pragma once

#include <cstdint>
#include <vector>

#include "output/scaling.hpp"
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

// Columns that repeat: from shown pixel `period` on, each tap is the tap
// `period` pixels before it moved on by `step` source pixels, as far as
// `covered` (whole periods from the row's start; 0: no pattern, or none
// short enough to pay). Any scale that is a ratio of small numbers repeats
// so (640 in 800: five shown pixels from four), up to the clamped edge.
struct ColumnPattern {
  int period = 0, step = 0, covered = 0;
  bool operator==(const ColumnPattern&) const = default;
};
inline constexpr int kLongestPattern = 16;
ColumnPattern FindColumnPattern(const std::vector<Tap>& columns);

// A repeating row's period is stored in pieces of one or two shown pixels,
// each made from a source pixel and its right neighbour.
struct PatternPiece {
  int at = 0;        // shown pixel, from the period's start
  int first = 0;     // source pixel, from the period's start
  bool two = false;  // both shown pixels its own
};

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
  // kPattern is any other scale whose columns repeat (ColumnPattern).
  enum class Widening { kPixels, kWhole, kThreeHalves, kPattern };

  void Plan(Size source, Prescale factors, Size shown);
  void PlanPattern();
  void MakePieceWords();
  void Widen(const std::uint8_t* pixels, std::uint32_t* line);
  void WidenPattern(const std::uint8_t* pixels, std::uint32_t* line);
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
  // kPattern: a period made of pieces of one or two shown pixels, each
  // stored as a word looked up by the two source pixels it is made from (a
  // piece of one pixel stores a second that the next piece overwrites).
  ColumnPattern pattern_;
  std::vector<PatternPiece> pieces_;
  std::vector<std::uint64_t> piece_words_;  // 256 a piece, by its pixels' attributes a * 16 + b
  std::vector<std::uint8_t> pairs_;         // the row being widened, pixels paired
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
