#include "screen/char_images.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace brax {
namespace {

using Rows = std::vector<std::uint8_t>;

// Each case runs for both cell heights.
class CharImagesTest : public ::testing::TestWithParam<int> {
 protected:
  int Height() const { return GetParam(); }
  Rows Image(int code) const {
    const auto c = static_cast<std::size_t>(code);
    if (Height() == 8) return Rows(kCharImages8[c].begin(), kCharImages8[c].end());
    return Rows(kCharImages16[c].begin(), kCharImages16[c].end());
  }
};

int Ink(const Rows& rows) {
  int n = 0;
  for (auto r : rows) n += std::popcount(r);
  return n;
}

// Mirrors an image left to right within the columns it uses.
Rows Mirror(const Rows& rows) {
  unsigned used = 0;
  for (auto r : rows) used |= r;
  if (used == 0) return rows;
  int lo = 0, hi = 7;  // bit numbers: bit 7 is the leftmost pixel
  while (!(used & (1u << lo))) ++lo;
  while (!(used & (1u << hi))) --hi;
  Rows out;
  for (auto r : rows) {
    unsigned m = 0;
    for (int b = lo; b <= hi; ++b) {
      if (r & (1u << b)) m |= 1u << (hi - (b - lo));
    }
    out.push_back(static_cast<std::uint8_t>(m));
  }
  return out;
}

// Shifts an image left until it touches the cell's left edge.
Rows LeftAligned(Rows rows) {
  unsigned used = 0;
  for (auto r : rows) used |= r;
  if (used == 0) return rows;
  while (!(used & 0x80u)) {
    used <<= 1;
    for (auto& r : rows) r = static_cast<std::uint8_t>(r << 1);
  }
  return rows;
}

TEST_P(CharImagesTest, BlankCodesAreEmptyAndEveryOtherCodeHasItsOwnImage) {
  std::set<Rows> seen;
  for (int code = 0; code < 256; ++code) {
    const Rows image = Image(code);
    if (code == 0 || code == 32 || code == 255) {
      EXPECT_EQ(Ink(image), 0) << "code " << code;
      continue;
    }
    EXPECT_GT(Ink(image), 0) << "code " << code;
    // A font that maps a character onto a look-alike gives two codes one image.
    EXPECT_TRUE(seen.insert(image).second) << "code " << code << " repeats an image";
  }
}

TEST_P(CharImagesTest, BlocksAndShadesFillTheCellInBitOrder) {
  const int h = Height();
  for (auto r : Image(219)) EXPECT_EQ(r, 0xFF);  // full block
  for (auto r : Image(221)) EXPECT_EQ(r, 0xF0);  // left half: bit 7 is the leftmost pixel
  for (auto r : Image(222)) EXPECT_EQ(r, 0x0F);  // right half
  const Rows lower = Image(220), upper = Image(223);
  for (int y = 0; y < h; ++y) {
    EXPECT_EQ(lower[y], y < h / 2 ? 0x00 : 0xFF) << "lower half row " << y;
    // The halves meet in the middle: one over the other fills the cell.
    EXPECT_EQ(upper[y], y < h / 2 ? 0xFF : 0x00) << "upper half row " << y;
  }
  EXPECT_LT(Ink(Image(176)), Ink(Image(177)));  // light, medium and dark shade
  EXPECT_EQ(Ink(Image(177)), 8 * h / 2);
  EXPECT_LT(Ink(Image(177)), Ink(Image(178)));
}

// The single box lines are one horizontal bar and one vertical stroke; every
// corner, tee and cross is made of the arms of those two.
TEST_P(CharImagesTest, SingleBoxLinesJoinFromOneBarAndOneStroke) {
  const Rows bar = Image(196), stroke = Image(179);
  int bar_row = -1;
  for (int y = 0; y < Height(); ++y) {
    if (bar[y] != 0) {
      EXPECT_EQ(bar_row, -1) << "the horizontal line has more than one row";
      bar_row = y;
    }
  }
  ASSERT_GE(bar_row, 0);
  EXPECT_EQ(bar[bar_row], 0xFF);
  const std::uint8_t v = stroke[0];
  for (auto r : stroke) EXPECT_EQ(r, v);
  ASSERT_NE(v, 0);
  // The bar's arms reach from the cell's edge across the whole stroke.
  int low = 0, high = 7;
  while (!(v & (1u << low))) ++low;
  while (!(v & (1u << high))) --high;
  const unsigned west_arm = 0xFFu & ~((1u << low) - 1), east_arm = (2u << high) - 1;
  struct Box {
    int code;
    bool up, down, west, east;
  };
  const Box boxes[] = {
      {197, true, true, true, true},   {195, true, true, false, true},
      {180, true, true, true, false},  {194, false, true, true, true},
      {193, true, false, true, true},  {218, false, true, false, true},
      {191, false, true, true, false}, {192, true, false, false, true},
      {217, true, false, true, false},
  };
  for (const Box& box : boxes) {
    Rows want(static_cast<std::size_t>(Height()), 0);
    for (int y = 0; y < Height(); ++y) {
      if ((y < bar_row && box.up) || (y > bar_row && box.down)) want[y] = v;
    }
    want[bar_row] =
        static_cast<std::uint8_t>((box.west ? west_arm : 0) | (box.east ? east_arm : 0));
    EXPECT_EQ(Image(box.code), want) << "code " << box.code;
  }
}

// Two characters whose lines run on across a cell edge: `first` is left of
// `second` when `beside`, above it otherwise. Every arm of the characters that
// mix single and double lines is tied to the plain line of its kind, next to
// it or through a row of frame pieces that each meet the next.
struct Meeting {
  int first, second;
  bool beside;
};

void PrintTo(const Meeting& m, std::ostream* out) {
  *out << std::hex << "0x" << m.first << (m.beside ? " left of 0x" : " above 0x") << m.second;
}

constexpr bool kBeside = true, kAbove = false;

const Meeting kMeetings[] = {
    // Single lines across.
    {0xC4, 0xD7, kBeside},
    {0xD7, 0xC4, kBeside},
    {0xC4, 0xB6, kBeside},
    {0xC7, 0xC4, kBeside},
    {0xC4, 0xB7, kBeside},
    {0xD3, 0xC4, kBeside},
    {0xC4, 0xBD, kBeside},
    {0xDA, 0xD2, kBeside},
    {0xD6, 0xD2, kBeside},
    {0xD2, 0xB7, kBeside},
    {0xD3, 0xD0, kBeside},
    {0xD0, 0xBD, kBeside},
    {0xC7, 0xD7, kBeside},
    {0xD7, 0xB6, kBeside},
    // Double lines across.
    {0xCD, 0xD8, kBeside},
    {0xD8, 0xCD, kBeside},
    {0xCD, 0xB5, kBeside},
    {0xC6, 0xCD, kBeside},
    {0xCD, 0xB8, kBeside},
    {0xD4, 0xCD, kBeside},
    {0xCD, 0xBE, kBeside},
    {0xC9, 0xD1, kBeside},
    {0xD5, 0xD1, kBeside},
    {0xD1, 0xB8, kBeside},
    {0xD4, 0xCF, kBeside},
    {0xCF, 0xBE, kBeside},
    {0xC6, 0xD8, kBeside},
    {0xD8, 0xB5, kBeside},
    // Single lines down.
    {0xB3, 0xD8, kAbove},
    {0xD8, 0xB3, kAbove},
    {0xB3, 0xB5, kAbove},
    {0xB5, 0xB3, kAbove},
    {0xB3, 0xC6, kAbove},
    {0xC6, 0xB3, kAbove},
    {0xD1, 0xB3, kAbove},
    {0xC2, 0xCF, kAbove},
    {0xD5, 0xC6, kAbove},
    {0xC6, 0xD4, kAbove},
    {0xB8, 0xB5, kAbove},
    {0xB5, 0xBE, kAbove},
    {0xD1, 0xD8, kAbove},
    {0xD8, 0xCF, kAbove},
    // Double lines down.
    {0xBA, 0xD7, kAbove},
    {0xD7, 0xBA, kAbove},
    {0xBA, 0xB6, kAbove},
    {0xB6, 0xBA, kAbove},
    {0xBA, 0xC7, kAbove},
    {0xC7, 0xBA, kAbove},
    {0xCB, 0xD0, kAbove},
    {0xD6, 0xC7, kAbove},
    {0xC7, 0xD3, kAbove},
    {0xB7, 0xB6, kAbove},
    {0xB6, 0xBD, kAbove},
    {0xD2, 0xD7, kAbove},
    {0xD7, 0xD0, kAbove},
    // Blocks: the lower half over the upper half makes one bar across the
    // edge, and so does the right half left of the left half.
    {0xDC, 0xDF, kAbove},
    {0xDE, 0xDD, kBeside},
};

// The pixels on the facing edges must be the same, or the lines step or
// break where the cells touch.
TEST_P(CharImagesTest, LinesMeetTheirNeighboursAcrossTheCellEdge) {
  auto pixel = [](unsigned row, int x) { return (row >> (7 - x)) & 1u ? '#' : '.'; };
  for (const Meeting& m : kMeetings) {
    SCOPED_TRACE(::testing::PrintToString(m));
    const Rows first = Image(m.first), second = Image(m.second);
    std::string out, in;  // the first's edge pixels and the second's, top down or left to right
    if (m.beside) {
      for (auto r : first) out += pixel(r, 7);
      for (auto r : second) in += pixel(r, 0);
    } else {
      for (int x = 0; x < 8; ++x) {
        out += pixel(first.back(), x);
        in += pixel(second.front(), x);
      }
    }
    EXPECT_EQ(out, in);
    EXPECT_NE(out.find('#'), std::string::npos) << "nothing reaches the edge";
  }
}

TEST_P(CharImagesTest, SymmetricShapesMirrorOntoThemselves) {
  for (int code : {int{'A'}, int{'H'}, int{'O'}, int{'T'}, int{'V'}, int{'X'}, int{'M'}, int{'W'},
                   int{'0'}, int{'8'}, int{'o'}, int{'v'}, 3, 4, 5, 6}) {
    EXPECT_EQ(Mirror(Image(code)), Image(code)) << "code " << code;
  }
  for (int code : {'F', 'L', 'J', 'R', 'b', 'd', 'p', 'q'}) {
    EXPECT_NE(Mirror(Image(code)), Image(code)) << "code " << code;
  }
  // The pointers face each other, the right one starting at the left edge.
  EXPECT_EQ(LeftAligned(Mirror(Image(16))), LeftAligned(Image(17)));
  for (auto r : Image(16)) {
    if (r != 0) {
      EXPECT_TRUE(r & 0x80);
    }
  }
}

// Both sizes put a letter on the same baseline: the rows below it hold only
// descenders, and in the tall cell the capitals leave their top rows blank.
TEST_P(CharImagesTest, LettersSitOnTheBaselineInBothSizes) {
  const int below = Height() == 8 ? 7 : 12;
  auto descends = [&](char c) {
    const Rows image = Image(static_cast<unsigned char>(c));
    for (int y = below; y < Height(); ++y) {
      if (image[y] != 0) return true;
    }
    return false;
  };
  for (char c : std::string("gjpqyQ")) EXPECT_TRUE(descends(c)) << c;
  for (char c : std::string("acemnorsuvwxzABCHZ")) EXPECT_FALSE(descends(c)) << c;
  if (Height() == 16) {
    for (char c = 'A'; c <= 'Z'; ++c) {
      EXPECT_EQ(Image(c)[0] | Image(c)[1], 0) << c;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, CharImagesTest, ::testing::Values(8, 16),
                         [](const ::testing::TestParamInfo<int>& param_info) {
                           return "Rows" + std::to_string(param_info.param);
                         });

}  // namespace
}  // namespace brax
