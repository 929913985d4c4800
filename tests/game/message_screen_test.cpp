#include "game/message_screen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/table_test_support.hpp"
#include "table/taunts.hpp"  // the longest texts it shows

namespace brax {
namespace {

using testing::Shots;
using testing::TableFixture;

struct Line {
  int row, column;
  std::string text;
  bool operator==(const Line&) const = default;
};

void PrintTo(const Line& l, std::ostream* os) {
  *os << "(" << l.row << "," << l.column << ") \"" << l.text << "\"";
}

// Shows the text, dismissed by one key, and returns the lines it printed.
std::vector<Line> Shown(std::string_view text) {
  TableFixture f;
  f.platform.Type("x");
  ShowMessage(f.game, text);
  std::vector<Line> lines;
  for (const testing::TextRun& e : f.recorder.texts) {
    EXPECT_EQ(e.colour, 4);
    lines.push_back({e.row, e.column, e.text});
  }
  EXPECT_EQ(f.game.screen.mode(), 8);
  EXPECT_EQ(f.game.screen.keys_waiting(), 0u);
  return lines;
}

TEST(ShowMessage, PutsEveryTauntButTwoOnRowTenCentred) {
  std::vector<std::string_view> texts;
  for (int i = 1; i <= LoseTauntCount; ++i) texts.push_back(LoseTaunts[i]);
  for (int i = 1; i <= WinTauntCount; ++i)
    if (i != 2 && i != 9) texts.push_back(WinTaunts[i]);
  for (std::string_view text : texts) {
    const int n = static_cast<int>(text.size());
    // (80 - n) / 2 with halves to the even neighbour.
    int column = (80 - n) / 2;
    if ((80 - n) % 2 != 0 && column % 2 != 0) ++column;
    EXPECT_EQ(Shown(text), (std::vector<Line>{{10, column, std::string(text)}})) << text;
  }
}

TEST(ShowMessage, SplitsTheTwoLongTauntsAtTheLastBlankWithinEightyColumns) {
  EXPECT_EQ(
      Shown(WinTaunts[2]),
      (std::vector<Line>{
          {10, 2, "Brax's thugs whip out the ghetto blaster and slowly drain your screaming body"},
          {11, 18, "of all fluids. How about that for a bad day!"}}));
  EXPECT_EQ(
      Shown(WinTaunts[9]),
      (std::vector<Line>{
          {10, 4, "The alarm sounds as the gaurds come crashing in and graciously give you a"},
          {11, 14, "Colombian Neck Tie free of charge! Wow,  what a deal!"}}));
}

TEST(ShowMessage, KnownColumnsAndTheInsult) {
  EXPECT_EQ(Shown(std::string(37, 'a')), (std::vector<Line>{{10, 22, std::string(37, 'a')}}));
  EXPECT_EQ(Shown(std::string(49, 'b')), (std::vector<Line>{{10, 16, std::string(49, 'b')}}));
  EXPECT_EQ(Shown(std::string(79, 'c')), (std::vector<Line>{{10, 1, std::string(79, 'c')}}));
  EXPECT_EQ(Shown(std::string(80, 'd')), (std::vector<Line>{{10, 1, std::string(80, 'd')}}));
  EXPECT_EQ(Shown(InsultText), (std::vector<Line>{{10, 16,
                                                   "What a \"Jerk\". Who do you think "
                                                   "you are, Binky?"}}));
  EXPECT_EQ(LoseTaunts[14], InsultText);
}

TEST(ShowMessage, TrimsBlanksAndCentresSplitLinesWithoutTheirTrailingBlanks) {
  const std::string word70(70, 'w');
  // Two blanks at the split point: the first line keeps one (not counted for
  // centring), the next line starts with the next word.
  EXPECT_EQ(Shown("   " + word70 + "  abcdefghij six   "),
            (std::vector<Line>{{10, 5, word70 + " "}, {11, 33, "abcdefghij six"}}));
  // 81 characters: split at the last blank of the first 80.
  const std::string first = std::string(40, 'p') + " " + std::string(38, 'q');  // 79
  EXPECT_EQ(Shown(first + " r"), (std::vector<Line>{{10, 1, first}, {11, 40, "r"}}));
  // A blank exactly at character 80 is the split point; a blank at 81 is not.
  const std::string eighty = std::string(79, 's') + " t";
  EXPECT_EQ(Shown(eighty), (std::vector<Line>{{10, 1, std::string(79, 's')}, {11, 40, "t"}}));
  const std::string long_word = std::string(80, 'u') + " v";
  EXPECT_EQ(Shown(long_word), (std::vector<Line>{{10, 1, std::string(80, 'u')}, {11, 40, "v"}}));
}

TEST(ShowMessage, ThreeLinesWhenTheTextNeedsThem) {
  const std::string part(60, 'z');
  EXPECT_EQ(Shown(part + " " + part + " " + part),
            (std::vector<Line>{{10, 10, part}, {11, 10, part}, {12, 10, part}}));
}

TEST(ShowMessage, AnEmptyOrBlankTextIsAnError) {
  for (std::string_view text : {"", "    "}) {
    TableFixture f;
    try {
      ShowMessage(f.game, text);
      ADD_FAILURE() << '"' << text << '"';
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.reason, EndReason::Error);
    }
  }
}

TEST(ShowMessage, PulsesBrightFadesOutStaysDarkAndFadesBackUntilAKey) {
  TableFixture f;
  Shots shots(f.platform);
  // Each delay counts from the shot before it: bright when the first fade
  // starts at 3 s, 0.4 s into it, dark when the fade up starts at 4.8 s, 0.3 s
  // into that, and bright again when the next fade starts at 8.4 s.
  f.platform.AddSteps({step::Delay{1.0}, step::Shot{"bright"}, step::Delay{0.4},
                       step::Shot{"fading"}, step::Delay{0.8}, step::Shot{"dark"}, step::Delay{0.3},
                       step::Shot{"rising"}, step::Delay{1.0}, step::Shot{"again"}});
  f.platform.Type("x");
  ShowMessage(f.game, "Poor Brax! How could you!");
  auto& p = shots.pictures;
  ASSERT_EQ(p.size(), 5u);
  for (auto& [name, shot] : p) {
    EXPECT_EQ(shot.mode, 12) << name;
    EXPECT_EQ(shot.palette[4].g, 0) << name;
    EXPECT_EQ(shot.palette[4].b, 0) << name;
  }
  EXPECT_NEAR(p["bright"].time, 3.0, 0.01);
  EXPECT_NEAR(p["dark"].time, 4.8, 0.02);
  EXPECT_NEAR(p["again"].time, 8.4, 0.03);
  EXPECT_EQ(p["bright"].palette[4].r, 63);
  // 0.4 s into a 0.8 s fade down, 0.3 s into a 0.6 s fade up.
  EXPECT_NEAR(p["fading"].palette[4].r, 31, 3);
  EXPECT_EQ(p["dark"].palette[4].r, 0);
  EXPECT_NEAR(p["rising"].palette[4].r, 32, 3);
  EXPECT_EQ(p["again"].palette[4].r, 63);
  EXPECT_EQ(f.game.screen.mode(), 8);
  EXPECT_EQ(f.game.screen.palette()[4], (Rgb{42, 0, 0}));
}

TEST(ShowMessage, AKeyDuringThePauseEndsTheScreenOnceTheFadeIsDone) {
  TableFixture f;
  f.platform.AddSteps({step::Delay{1.0}});
  f.platform.Type("x");
  ShowMessage(f.game, "In your face, Dex!");
  // The key came at 1 s; the fade down takes 0.8 s more, then the key is taken.
  EXPECT_NEAR(f.platform.elapsed(), 1.8, 0.05);
  EXPECT_EQ(f.game.screen.keys_waiting(), 0u);
}

TEST(ShowMessage, ASpecialKeyIsTakenWhole) {
  TableFixture f;
  f.platform.Press(Key::Special(scan::PgDn));
  ShowMessage(f.game, "Brax hates when that happens...");
  EXPECT_EQ(f.game.screen.keys_waiting(), 0u);
}

}  // namespace
}  // namespace brax
