/*
 * Checks the arithmetic that places a 4:3 picture in an output, picks whole enlargement factors
 * for a mode and sizes the first window. Tables fix exact results, including empty and tiny sizes,
 * and sweeps check the rules over many sizes. The prescale sweeps feed the letterbox result into
 * the factors, so they depend on both functions agreeing.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "backends/sdl/scaling.hpp"

namespace brax::sdl {
namespace {

TEST(Letterbox, LargestCentredFourByThree) {
  struct Case {
    Size output;
    Rect rect;
  };
  // 1280 by 720 is limited by its height: 720 * 4 / 3 = 960, and the spare 320 splits into 160 a
  // side. 700 by 900 is limited by its width: the height is 525, and half of the spare 375 is
  // rounded down to 187.
  const Case cases[] = {
      {{960, 720}, {0, 0, 960, 720}},
      {{1280, 720}, {160, 0, 960, 720}},
      {{700, 900}, {0, 187, 700, 525}},
      {{1121, 600}, {160, 0, 800, 600}},
      {{3840, 2160}, {480, 0, 2880, 2160}},
      {{1001, 751}, {0, 0, 1001, 751}},
      {{0, 0}, {0, 0, 0, 0}},
      {{1, 1}, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LetterboxRect(c.output), c.rect) << c.output.width << "x" << c.output.height;
  }
}

TEST(Letterbox, FitsAndKeepsTheShapeAtEverySize) {
  for (int w = 100; w <= 2000; w += 37) {
    for (int h = 100; h <= 2000; h += 41) {
      const Rect r = LetterboxRect({w, h});
      ASSERT_GE(r.x, 0);
      ASSERT_GE(r.y, 0);
      ASSERT_LE(r.x + r.width, w);
      ASSERT_LE(r.y + r.height, h);
      // One side fills the output; the other is 4:3 of it to the pixel.
      ASSERT_TRUE(r.width == w || r.height == h) << w << "x" << h;
      // A height one pixel off moves this difference by 4 and a width one pixel off by 3, so 4
      // allows a single rounding.
      ASSERT_LE(std::abs(r.width * 3 - r.height * 4), 4) << w << "x" << h;
      // Centred: the bars on either side differ by at most a pixel.
      ASSERT_LE(std::abs((w - r.width - r.x) - r.x), 1);
      ASSERT_LE(std::abs((h - r.height - r.y) - r.y), 1);
    }
  }
}

TEST(Prescale, WholeFactorsReachingThePicture) {
  struct Case {
    Size source, shown, max_texture;
    Prescale factors;
  };
  const Size big{16384, 16384};
  // Each factor is the quotient rounded up: 960 / 640 = 1.5 gives 2, and 720 / 200 = 3.6 gives 4.
  // With a 2048 texture, 5 * 640 would be too wide, so x drops to 3. A factor stays at least 1
  // even when the source alone exceeds the limit.
  const Case cases[] = {
      {{640, 200}, {960, 720}, big, {2, 4}},
      {{320, 200}, {960, 720}, big, {3, 4}},
      {{640, 480}, {960, 720}, big, {2, 2}},
      {{640, 480}, {640, 480}, big, {1, 1}},
      {{640, 200}, {800, 600}, big, {2, 3}},
      {{640, 200}, {320, 240}, big, {1, 2}},
      {{320, 200}, {2880, 2160}, big, {9, 11}},
      // Held within the renderer's largest texture.
      {{640, 200}, {2880, 2160}, {2048, 2048}, {3, 10}},
      {{640, 480}, {2880, 2160}, {512, 512}, {1, 1}},
      // No limit known.
      {{640, 200}, {960, 720}, {0, 0}, {2, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrescaleFactors(c.source, c.shown, c.max_texture), c.factors)
        << c.source.width << "x" << c.source.height << " into " << c.shown.width << "x"
        << c.shown.height;
  }
}

TEST(Prescale, SmoothStepOnlyShrinksAndLessThanHalf) {
  const Size modes[] = {{320, 200}, {640, 200}, {640, 480}};
  for (const Size m : modes) {
    for (int h = 240; h <= 2160; h += 7) {
      const Rect r = LetterboxRect({h * 2, h});
      const Prescale p = PrescaleFactors(m, {r.width, r.height}, {16384, 16384});
      ASSERT_GE(m.width * p.x, r.width);
      ASSERT_GE(m.height * p.y, r.height);
      // One factor less would fall short of the picture, so the factor is the smallest that covers
      // it.
      ASSERT_LT(m.width * (p.x - 1), r.width);
      ASSERT_LT(m.height * (p.y - 1), r.height);
    }
  }
}

// When the picture's height is a whole multiple of the mode's rows, the smooth
// step has nothing to do vertically: every row is the same number of pixels.
TEST(Prescale, EvenRowsWhenThePictureHeightAllowsIt) {
  const Size modes[] = {{320, 200}, {640, 200}};
  for (const Size m : modes) {
    for (int rows_each = 1; rows_each <= 10; ++rows_each) {
      const int height = m.height * rows_each;
      // The 50 extra pixels make sure that the height is the limiting side, in spite of the
      // rounded division.
      const Rect r = LetterboxRect({height * 4 / 3 + 50, height});
      ASSERT_EQ(r.height, height);
      const Prescale p = PrescaleFactors(m, {r.width, r.height}, {16384, 16384});
      EXPECT_EQ(p.y, rows_each);
      EXPECT_EQ(m.height * p.y, r.height);
    }
  }
}

TEST(InitialWindow, PreferredOrFittedToTheScreen) {
  struct Case {
    Size usable, window;
  };
  // A small screen gets nine tenths of its height: 570 gives 513, and 513 * 4 / 3 = 684. The
  // window does not go below 320 by 240, even on a smaller screen, and an unknown size of 0 gives
  // the preferred 960 by 720.
  const Case cases[] = {
      {{1920, 1050}, {960, 720}}, {{1280, 800}, {960, 720}}, {{1024, 738}, {885, 664}},
      {{800, 570}, {684, 513}},   {{300, 200}, {320, 240}},  {{0, 0}, {960, 720}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InitialWindowSize(c.usable), c.window) << c.usable.width << "x" << c.usable.height;
  }
}

}  // namespace
}  // namespace brax::sdl
