#include "shows/line_animation.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include "shows_fixture.hpp"

namespace brax {
namespace {

using testing::Rig;

struct SetCase {
  const char* name;
  const LineSet* set;
  std::size_t data_bytes;
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class LineSetSizes : public ::testing::TestWithParam<SetCase> {};

// The data length of each file is 2 x F x L, and the last value of the last
// line sits in its final two bytes.
TEST_P(LineSetSizes, LastValueEndsTheFile) {
  const LineSet& set = *GetParam().set;
  EXPECT_EQ(CoordinateOffset(set.frames, set.frames - 1, set.lines - 1) + 2, GetParam().data_bytes);
  EXPECT_EQ(CoordinateOffset(set.frames, 0, 1), 2u * set.frames);
  EXPECT_EQ(CoordinateOffset(set.frames, 1, 0), 2u);
}

INSTANTIATE_TEST_SUITE_P(Sets, LineSetSizes,
                         ::testing::Values(SetCase{"K", &kLetterK, 16006},
                                           SetCase{"P", &kLetterP, 5760},
                                           SetCase{"Z", &kLetterZ, 8700},
                                           SetCase{"R", &kLetterR, 18662}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Distinct values for every array, frame and line, so a swapped file, array
// or index shows.
std::int16_t Marked(CoordinateArray array, int f, int l) {
  return static_cast<std::int16_t>(static_cast<int>(array) * 16384 - 32768 + l * 301 + f);
}

TEST(CoordinateFiles, EveryValueComesFromItsOwnFileAndOffset) {
  for (const LineSet* set : {&kLetterK, &kLetterP, &kLetterZ, &kLetterR}) {
    Rig rig;
    testing::WriteLineSet(rig.dir.path(), *set, Marked);
    LineAnimation animation;
    LoadLineSet(rig.game, *set, animation);
    ASSERT_EQ(animation.F, set->frames);
    ASSERT_EQ(animation.L, set->lines);
    for (int l = 0; l < set->lines; ++l) {
      for (int f = 0; f < set->frames; ++f) {
        ASSERT_EQ(animation.At(animation.XS, f, l), Marked(CoordinateArray::XS, f, l));
        ASSERT_EQ(animation.At(animation.YS, f, l), Marked(CoordinateArray::YS, f, l));
        ASSERT_EQ(animation.At(animation.XE, f, l), Marked(CoordinateArray::XE, f, l));
        ASSERT_EQ(animation.At(animation.YE, f, l), Marked(CoordinateArray::YE, f, l));
      }
    }
  }
}

TEST(CoordinateFiles, ShortFileLeavesTheRestAtZero) {
  Rig rig;
  // 100 frames of each of the 53 lines' worth of bytes: the data simply stops.
  testing::WriteLineSet(rig.dir.path(), kLetterK, Marked, 100);
  LineAnimation k;
  LoadLineSet(rig.game, kLetterK, k);
  const std::size_t written = 53 * 100;
  for (std::size_t i = 0; i < k.XS.size(); ++i) {
    const int f = static_cast<int>(i % 151), l = static_cast<int>(i / 151);
    if (i < written) {
      // Value i of the file is the (i % 100)-th frame of line i / 100 as written.
      ASSERT_EQ(k.XS[i],
                Marked(CoordinateArray::XS, static_cast<int>(i % 100), static_cast<int>(i / 100)));
    } else {
      ASSERT_EQ(k.At(k.XS, f, l), 0) << "frame " << f << " line " << l;
    }
  }
}

TEST(CoordinateFiles, LongFileIsReadOnlyAsFarAsTheArrayHolds) {
  Rig rig;
  // The Z files of a 290-frame set: twice as long as Z needs.
  const LineSet longer{290, 30, kLetterZ.files};
  testing::WriteLineSet(rig.dir.path(), longer, Marked);
  LineAnimation z;
  LoadLineSet(rig.game, kLetterZ, z);
  ASSERT_EQ(z.XS.size(), 145u * 30u);
  // The first 145 x 30 values of the long file, in file order.
  for (std::size_t i = 0; i < z.XS.size(); ++i) {
    ASSERT_EQ(z.XS[i],
              Marked(CoordinateArray::XS, static_cast<int>(i % 290), static_cast<int>(i / 290)));
  }
}

TEST(CoordinateFiles, ReleaseFreesTheArrays) {
  LineAnimation k;
  k.Create(151, 53);
  EXPECT_EQ(k.YE.size(), 151u * 53u);
  k.Release();
  for (const auto* array : {&k.XS, &k.YS, &k.XE, &k.YE}) {
    EXPECT_TRUE(array->empty());
    EXPECT_EQ(array->capacity(), 0u);
  }
}

TEST(FrameComposition, DrawsTheFramesLinesOverTheBackgroundAndShowsThem) {
  Rig rig;
  ScreenOps& screen = rig.game.screen;
  screen.SetScreen(7, 2, 0);
  screen.PlotPixel(200, 150, 9);  // the background
  screen.SetScreen(7, 1, 0);
  screen.PlotPixel(250, 20, 3);  // left over on the work page from before

  LineAnimation a;
  a.Create(3, 2);
  // Frame 1: line 0 across row 10 from x 20 to 30, line 1 down column 40.
  a.XS[0 * 3 + 1] = 20, a.YS[0 * 3 + 1] = 10, a.XE[0 * 3 + 1] = 30, a.YE[0 * 3 + 1] = 10;
  a.XS[1 * 3 + 1] = 40, a.YS[1 * 3 + 1] = 50, a.XE[1 * 3 + 1] = 40, a.YE[1 * 3 + 1] = 60;

  ComposeFrame(rig.game, a, 1, 1, 14);  // only line 0
  for (int page : {0, 1}) {
    EXPECT_EQ(screen.PixelAt(20, 10, page), 14);
    EXPECT_EQ(screen.PixelAt(30, 10, page), 14);
    EXPECT_EQ(screen.PixelAt(40, 55, page), 0) << "line 1 is not among the lines drawn";
    EXPECT_EQ(screen.PixelAt(200, 150, page), 9);
    EXPECT_EQ(screen.PixelAt(250, 20, page), 0) << "the work page starts from the background";
  }
  EXPECT_EQ(screen.PixelAt(20, 10, 2), 0) << "the background stays clean";

  ComposeFrame(rig.game, a, 1, 2, 14);
  EXPECT_EQ(screen.PixelAt(40, 55, 0), 14);
  EXPECT_EQ(screen.active_page(), 1);
  EXPECT_EQ(screen.visible_page(), 0);
}

}  // namespace
}  // namespace brax
