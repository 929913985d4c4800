/*
 * Tests the arithmetic that fits a picture to an output: the centred 4:3 rectangle, the
 * whole-number enlargement before a smooth resize, the first window's size and place, scaling by
 * whole factors only, and the screenshot size. Tables pin exact results, while loops over many
 * sizes check rules such as staying inside the output and being centred. Several prescale tests
 * pass the size from LetterboxRect on to PrescaleFactors.
 */
#include "output/scaling.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace brax {
namespace {

TEST(Letterbox, LargestCentredFourByThree) {
  struct Case {
    Size output;
    Rect rect;
  };
  // The tighter side decides. In 1280 x 720 the height allows 960 columns, and the 320 left over
  // make bars of 160. In 700 x 900 the width allows 525 rows; of the 375 left over, 187 go above
  // and the odd one below. The derived side is rounded to the nearest pixel: 1001 columns call for
  // 750.75 rows and get 751.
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
      // A height one pixel off shifts this difference by 4 and a width one pixel off by 3, so 4
      // allows for rounding and no more.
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
  // Each factor is the quotient rounded up: 960 / 640 is 1.5 and gives 2, 720 / 200 is 3.6 and
  // gives 4. The texture limit then caps it: 2048 holds 640 three times and 200 ten times, so 5
  // and 11 become 3 and 10. A factor never drops below 1, even when the source itself exceeds the
  // limit.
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
      // Twice as wide as high, so the height always limits the picture.
      const Rect r = LetterboxRect({h * 2, h});
      const Prescale p = PrescaleFactors(m, {r.width, r.height}, {16384, 16384});
      ASSERT_GE(m.width * p.x, r.width);
      ASSERT_GE(m.height * p.y, r.height);
      // One step less would fall short of the picture. From a factor of 2 on, the smooth step
      // therefore keeps more than (p - 1) / p of the size, which is at least half.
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
      // The division drops fractions, so the 50 spare columns make sure that the height stays the
      // limiting side.
      const Rect r = LetterboxRect({height * 4 / 3 + 50, height});
      ASSERT_EQ(r.height, height);
      const Prescale p = PrescaleFactors(m, {r.width, r.height}, {16384, 16384});
      EXPECT_EQ(p.y, rows_each);
      EXPECT_EQ(m.height * p.y, r.height);
    }
  }
}

TEST(InitialWindow, WholeStepsOfTheModeWithinMostOfTheScreen) {
  struct Case {
    Size usable, window;
  };
  // The larger results are whole steps of 320 x 240 within 85 % of the usable area: 85 % of 1440
  // rows is 1224, which holds five steps and gives 1600 x 1200. With 570 rows, 484 still hold two
  // steps. With 480 rows only 408 remain, less than two, so the window becomes 544 x 408 instead.
  const Case cases[] = {
      {{1920, 1050}, {960, 720}},    // a desktop with a panel
      {{1280, 1024}, {960, 720}},    // the tests' Xvfb screen
      {{3840, 2160}, {2240, 1680}},  // never a quarter of a 4K screen
      {{3840, 2112}, {2240, 1680}},  //
      {{2560, 1440}, {1600, 1200}},  //
      {{1366, 738}, {640, 480}},     // a small laptop: the two-step size
      {{800, 570}, {640, 480}},      //
      {{640, 480}, {544, 408}},      // too small for 640 x 480: 4:3 within 85 %
      {{300, 200}, {320, 240}},      // never below the smallest window
      {{0, 0}, {960, 720}},          // the screen is unknown
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InitialWindowSize(c.usable), c.window) << c.usable.width << "x" << c.usable.height;
  }
}

TEST(InitialWindow, AskedSizeStaysOnTheScreenAndAboveTheSmallest) {
  struct Case {
    Size asked, usable, window;
  };
  // Each side is limited on its own, with no regard to 4:3: 1000 x 100 on 640 x 480 is cut to 640
  // columns and raised to 240 rows. An unknown screen sets no upper limit.
  const Case cases[] = {
      {{800, 600}, {1280, 1024}, {800, 600}}, {{3000, 2000}, {1920, 1050}, {1920, 1050}},
      {{100, 100}, {1920, 1050}, {320, 240}}, {{800, 600}, {0, 0}, {800, 600}},
      {{1000, 100}, {640, 480}, {640, 240}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AskedWindowSize(c.asked, c.usable), c.window)
        << c.asked.width << "x" << c.asked.height;
  }
}

TEST(InitialWindow, SavedPlaceOnlyWhereItCanBeTakenHoldOf) {
  const std::vector<Rect> one{{0, 0, 1920, 1080}};
  const std::vector<Rect> two{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    int x, y;
    const std::vector<Rect>& displays;
    bool reachable;
  };
  // The window is 800 x 600. At x = -700 it still shows 100 columns, which is enough; at -760 it
  // shows 40, and at 3150 on two displays 50, which is not. At y = 1050 only 30 rows remain, and
  // at y = -5 the top edge is off the screen.
  const Case cases[] = {
      {100, 100, one, true},   {-700, 100, one, true},  {-760, 100, one, false},
      {100, 1050, one, false}, {100, -5, one, false},   {2000, 100, one, false},
      {2000, 100, two, true},  {3150, 100, two, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceIsReachable(c.x, c.y, {800, 600}, c.displays), c.reachable)
        << c.x << "," << c.y << " on " << c.displays.size();
  }
  // With no displays known, no place counts as reachable.
  EXPECT_FALSE(PlaceIsReachable(0, 0, {800, 600}, {}));
}

// Each case: the factors, and the picture centred in the output.
TEST(WholeScaling, SameBlocksForEveryPixelNearestToFourByThree) {
  struct Case {
    Size source, output;
    WholeFit fit;
  };
  // Factors of equal shape are settled by size: 320 x 200 in 960 x 720 is 1.6 at both 2 x 2 and 3
  // x 3, and 3 x 3 is taken.
  const Case cases[] = {
      {{640, 480}, {960, 720}, {{1, 1}, {160, 120, 640, 480}}},
      {{640, 480}, {1920, 1440}, {{3, 3}, {0, 0, 1920, 1440}}},
      {{640, 480}, {1920, 1080}, {{2, 2}, {320, 60, 1280, 960}}},
      // 640 x 200 in 960 x 720: 640 x 400 (1.6) beats 640 x 600 (1.07).
      {{640, 200}, {960, 720}, {{1, 2}, {160, 160, 640, 400}}},
      // Within an eighth of 4:3 the largest wins: 1920 x 1400 over 1280 x 1000.
      {{640, 200}, {1920, 1440}, {{3, 7}, {0, 20, 1920, 1400}}},
      {{320, 200}, {960, 720}, {{3, 3}, {0, 60, 960, 600}}},
      {{320, 200}, {1280, 960}, {{3, 4}, {160, 80, 960, 800}}},
      {{320, 200}, {1920, 1080}, {{4, 5}, {320, 40, 1280, 1000}}},
      {{320, 200}, {1600, 1200}, {{5, 6}, {0, 0, 1600, 1200}}},
  };
  for (const Case& c : cases) {
    const std::optional<WholeFit> fit = WholeScale(c.source, c.output);
    // Leaves the test here, so an empty result is never dereferenced below.
    ASSERT_TRUE(fit.has_value());
    EXPECT_EQ(*fit, c.fit) << c.source.width << "x" << c.source.height << " in " << c.output.width
                           << "x" << c.output.height << ": got " << fit->factors.x << "x"
                           << fit->factors.y;
  }
}

TEST(WholeScaling, NothingWhenOnePixelAPixelDoesNotFit) {
  // One column short is enough to rule out a fit, though the rows have room to spare.
  EXPECT_FALSE(WholeScale({640, 480}, {639, 720}).has_value());
  EXPECT_FALSE(WholeScale({640, 200}, {320, 240}).has_value());
  EXPECT_FALSE(WholeScale({0, 0}, {960, 720}).has_value());
}

TEST(WholeScaling, AlwaysInsideTheOutputAndCentred) {
  const Size modes[] = {{320, 200}, {640, 200}, {640, 480}};
  for (const Size m : modes) {
    // The sizes start at 640 x 480, the largest mode, so a factor of 1 always fits and a result is
    // required.
    for (int w = 640; w <= 3840; w += 97) {
      for (int h = 480; h <= 2160; h += 89) {
        const std::optional<WholeFit> fit = WholeScale(m, {w, h});
        ASSERT_TRUE(fit.has_value());
        const Rect r = fit->rect;
        ASSERT_EQ(r.width, m.width * fit->factors.x);
        ASSERT_EQ(r.height, m.height * fit->factors.y);
        ASSERT_GE(r.x, 0);
        ASSERT_GE(r.y, 0);
        ASSERT_LE(r.x + r.width, w);
        ASSERT_LE(r.y + r.height, h);
        ASSERT_LE(std::abs((w - r.width - r.x) - r.x), 1);
        ASSERT_LE(std::abs((h - r.height - r.y) - r.y), 1);
      }
    }
  }
}

TEST(ScreenshotShape, WholeRowsAtFourByThree) {
  EXPECT_EQ(ScreenshotSize43({640, 480}), (Size{640, 480}));
  // 600 is three times 200 rows, and 800 is 4:3 of it. Twice 200 would give only about 533
  // columns, fewer than the mode's 640.
  EXPECT_EQ(ScreenshotSize43({640, 200}), (Size{800, 600}));
  EXPECT_EQ(ScreenshotSize43({320, 200}), (Size{800, 600}));
}

}  // namespace
}  // namespace brax
