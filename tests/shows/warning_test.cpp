/*
 * Runs ShowWarning against a scripted headless platform and judges it from samples taken at the
 * waits it makes. The rig writes a small picture file, then records time, mode and palette at each
 * wait, and the tests work out from those samples when the picture was visible and when the text
 * page came up. Key steps have to be queued before ShowWarning is called, because the call returns
 * only when the text page has been ended by a key; if the script runs dry first, it ends in a
 * ProgramEnd exception.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "shows/warning_screen.hpp"
#include "shows_fixture.hpp"

namespace brax {
namespace {

using testing::Rig;

// Columns of attribute 4, 7, 2 and 14, five pixels each, ten rows.
int PictureAttribute(int x, int) {
  // Valid for x from 0 to 19 only, the width of the test picture. For example, x = 12 gives index
  // 2 and so attribute 2.
  static constexpr int kBands[] = {4, 7, 2, 14};
  return kBands[x / 5];
}

// One sample per wait. The palette is held by value, so later palette changes do not alter earlier
// samples.
struct Seen {
  double time;
  int mode;
  Palette palette;
};

struct WarningRig : Rig {
  WarningRig() {
    testing::WriteBlockFile(dir.path(), "WARNING.GRF",
                            testing::ImageBytes(20, 10, PictureAttribute));
    // The callback captures this, so a rig must stay where it was built.
    platform.on_wait = [this](const WaitRequest& request) {
      seen.push_back({platform.elapsed(), request.frame.mode, *request.frame.palette});
      // Only the first mode 8 frame is kept. Its pixels are attributes rather than colours, so the
      // picture can be checked even if the palette is all black at that moment.
      if (request.frame.mode == 8 && first_picture.empty()) {
        first_picture.assign(request.frame.pixels, request.frame.pixels + 640 * 200);
      }
    };
  }

  // Grey in attribute 7 stands for the whole picture being visible; any other value counts as
  // dark.
  static bool Shown(const Seen& s) { return s.palette[7] == (Rgb{42, 42, 42}); }

  // When each visible half ended (the picture went dark again, or the text
  // page came up).
  std::vector<double> VisibleEnds() const {
    std::vector<double> ends;
    for (std::size_t i = 1; i < seen.size(); ++i) {
      // Finds the step from a visible sample to a dark one or to another mode, and takes the time
      // of the later sample. A visible half still running at the last sample yields no end.
      if (seen[i - 1].mode == 8 && Shown(seen[i - 1]) && (seen[i].mode != 8 || !Shown(seen[i])))
        ends.push_back(seen[i].time);
    }
    return ends;
  }
  // Gives -1 when mode 12 was never sampled.
  double TextPageTime() const {
    for (const Seen& s : seen) {
      if (s.mode == 12) return s.time;
    }
    return -1;
  }
  // Gives the state in force at time t, which is the last sample not later than t. Relies on
  // samples being in time order, and is null when t lies before the first one.
  const Seen* At(double t) const {
    const Seen* last = nullptr;
    for (const Seen& s : seen) {
      if (s.time <= t) last = &s;
    }
    return last;
  }

  std::vector<Seen> seen;
  std::vector<std::uint8_t> first_picture;
};

TEST(ShowWarning, OnlyRedAndGreyEverShowAndTheyBlinkInQuarterSeconds) {
  WarningRig rig;
  rig.platform.AddSteps(
      {step::Delay{2.0}, step::Press{Key::Char('a')}, step::Press{Key::Char('b')}});

  ShowWarning(rig.game);

  int changes = 0;
  double since = 0;
  bool shown = false;
  for (const Seen& s : rig.seen) {
    // Mode 12 samples are left out, since the text page has the full default palette.
    if (s.mode != 8) continue;
    for (int a = 0; a < 16; ++a) {
      // Attributes 2 and 14 are drawn in the picture too, so this shows that they are hidden by
      // the palette and not by missing pixels.
      if (a == 4 || a == 7) continue;
      ASSERT_EQ(s.palette[a], (Rgb{0, 0, 0})) << "attribute " << a << " at " << s.time;
    }
    const bool now_shown = WarningRig::Shown(s);
    EXPECT_EQ(s.palette[4], now_shown ? (Rgb{42, 0, 0}) : (Rgb{0, 0, 0}));
    if (now_shown != shown) {
      // The first change has no earlier one to be measured from. Between later ones, four or five
      // clock ticks pass, about 0.22 or 0.27 s, which is why the limits are 0.2 and 0.3.
      if (changes > 0) {
        // A quarter second as the 18.2-a-second clock measures it.
        EXPECT_GT(s.time - since, 0.2) << s.time;
        EXPECT_LT(s.time - since, 0.3) << s.time;
      }
      ++changes;
      since = s.time;
      shown = now_shown;
    }
  }
  // Even at five ticks a half, seven changes take about 1.92 s and fit into the two-second delay.
  EXPECT_GE(changes, 7) << "two seconds of blinking";

  // The picture itself was pasted whole at (5, 35).
  ASSERT_FALSE(rig.first_picture.empty());
  // Picture pixel (12, 3), for example, lies at 38 * 640 + 17 = 24337 and must hold attribute 2.
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) {
      ASSERT_EQ(rig.first_picture[(35 + y) * 640 + 5 + x], PictureAttribute(x, y));
    }
  }
  // The column just left of the picture stays background.
  EXPECT_EQ(rig.first_picture[35 * 640 + 4], 0);
}

struct KeyCase {
  const char* name;
  double at;
  bool during_visible_half;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class WarningKeys : public ::testing::TestWithParam<KeyCase> {};

// The key is looked for only at the end of a visible half.
TEST_P(WarningKeys, NoticedAtTheEndOfTheNextVisibleHalf) {
  const KeyCase& c = GetParam();
  WarningRig rig;
  rig.platform.AddSteps(
      {step::Delay{c.at}, step::Press{Key::Char('a')}, step::Press{Key::Char('b')}});

  ShowWarning(rig.game);

  // Confirms that the key really falls in the half the case is named after; if the blink timing
  // changed, the case would otherwise test something else unnoticed.
  const Seen* then = rig.At(c.at);
  ASSERT_NE(then, nullptr);
  ASSERT_EQ(WarningRig::Shown(*then), c.during_visible_half) << "the case's premise";
  const std::vector<double> ends = rig.VisibleEnds();
  ASSERT_FALSE(ends.empty());
  // With halves of about a quarter second, dark first, a key at 1.2 s falls in a dark half and is
  // noticed at about 1.5 s, when the next visible half ends.
  const auto next_end = std::find_if(ends.begin(), ends.end(), [&](double e) { return e >= c.at; });
  ASSERT_NE(next_end, ends.end());
  EXPECT_EQ(*next_end, ends.back()) << "no visible half ended after the key without noticing it";
  EXPECT_EQ(rig.TextPageTime(), *next_end);
  // The longest wait is a whole dark half plus a whole visible one: ten ticks, or about 0.55 s.
  EXPECT_LT(rig.TextPageTime() - c.at, 0.56);
}

INSTANTIATE_TEST_SUITE_P(Halves, WarningKeys,
                         ::testing::Values(KeyCase{"EarlyInTheFirstDarkHalf", 0.05, false},
                                           KeyCase{"InTheFirstVisibleHalf", 0.4, true},
                                           KeyCase{"InALaterDarkHalf", 1.2, false},
                                           KeyCase{"InALaterVisibleHalf", 1.45, true}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ShowWarning, KeysTypedWhileItBlinksDoNotSkipTheText) {
  WarningRig rig;
  rig.platform.AddSteps({step::Delay{0.3}, step::Ahead{"abc"}});

  // Nothing more is typed: the text page waits on.
  try {
    ShowWarning(rig.game);
    FAIL() << "the text page should still be waiting for a key";
  } catch (const ProgramEnd& end) {
    // Stalled is the expected end here: the text page waits for input and the script has none
    // left.
    EXPECT_EQ(end.reason, EndReason::Stalled);
  }
  EXPECT_EQ(rig.game.screen.mode(), 12);
  EXPECT_EQ(rig.game.screen.keys_waiting(), 0u);
}

TEST(ShowWarning, TextPageWaitsForAFreshKeyAndLeavesMode12) {
  WarningRig rig;
  rig.platform.AddSteps({step::Delay{0.3}, step::Ahead{"abc"}, step::Press{Key::Char('x')}});

  ShowWarning(rig.game);

  EXPECT_TRUE(rig.platform.script_done());
  EXPECT_EQ(rig.observer.keys.size(), 4u)
      << "a ends the blinking, b and c are thrown away, x ends it";
  const ScreenOps& screen = rig.game.screen;
  EXPECT_EQ(testing::TextAt(rig.observer, 0, 15, 6, 68),
            "This program contains material which may be offensive to some users.");
  EXPECT_EQ(testing::TextAt(rig.observer, 0, 17, 30, 20), "Thank You Very Much.");
  EXPECT_EQ(testing::TextAt(rig.observer, 0, 18, 1, 80), std::string(80, ' '));
  EXPECT_EQ(testing::TextAt(rig.observer, 0, 19, 1, 44), std::string(34, ' ') + "Brax & Dex");
  const testing::TextRun* thanks = rig.observer.Find("Thank You");
  ASSERT_NE(thanks, nullptr);
  EXPECT_EQ(thanks->colour, 15);

  EXPECT_EQ(screen.mode(), 12);
  EXPECT_EQ(screen.ScreenMode, 12);
  EXPECT_EQ(screen.text_colour(), 15);
  // A second screen put into mode 12 supplies the expected palette, so no colour values need
  // repeating here.
  HeadlessPlatform fresh;
  ScreenOps reference(fresh);
  reference.SetScreen(12, 0, 0);
  EXPECT_EQ(screen.palette(), reference.palette()) << "the default palette";
  // The words are on the page itself.
  int lit = 0;
  // Text row 15 covers pixel rows 224 to 239 with 16-line characters, and x = 40 is where column 6
  // begins.
  for (int y = 14 * 16; y < 15 * 16; ++y) {
    for (int x = 40; x < 80 * 8; ++x) lit += screen.PixelAt(x, y, 0) == 15;
  }
  EXPECT_GT(lit, 200);
}

}  // namespace
}  // namespace brax
