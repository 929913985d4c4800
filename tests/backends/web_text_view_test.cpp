// The words the browser page gives screen readers, from the game's own prints.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "backends/headless/headless_platform.hpp"
#include "backends/web/text_view.hpp"
#include "flow/visit.hpp"
#include "game/game.hpp"
#include "mkdata/data_files.hpp"
#include "temp_dir.hpp"

namespace brax::web {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Rows are sent out of order and the title last, so the reading order must come from the
// positions. "All right Dex." fills columns 20 to 33 and the next text starts at 35, so the one
// empty column between them becomes the space in the joined line.
TEST(TextView, RowsReadTopDownAfterTheTitlesWithoutTheirBlanks) {
  TextView view;
  view.OnMode(12, 0, 0);
  view.OnText(0, 5, 20, 15, "You have $500 dollars.");
  view.OnText(0, 3, 1, 15, "   ");  // a blanked row
  view.OnText(0, 4, 20, 15, "All right Dex.");
  view.OnText(0, 4, 35, 15, "How much?");  // further along the same row
  view.OnTitle("BETTING TABLE", "S12C4BM100,40");
  EXPECT_THAT(view.Lines(),
              ElementsAre("BETTING TABLE", "All right Dex. How much?", "You have $500 dollars."));
}

TEST(TextView, PcCharactersReadAsTheirUnicodeCharacters) {
  TextView view;
  view.OnText(0, 1, 1, 7, "\x03 caf\x82");  // a heart and an e-acute
  EXPECT_THAT(view.Lines(), ElementsAre("\u2665 caf\u00e9"));
}

TEST(TextView, OnlyTheVisiblePageIsReadAndCopiesAndClearsFollowIt) {
  TextView view;
  // The second number is the page being drawn and the third the page shown: text sent to page 1
  // stays unread while page 0 is visible.
  view.OnMode(8, 1, 0);
  view.OnText(1, 2, 1, 15, "drawn out of sight");
  EXPECT_THAT(view.Lines(), IsEmpty());
  // TakeChanged also resets the flag, so it is called here to use up the mode change. The next
  // check then shows that text on a hidden page raises no change.
  EXPECT_TRUE(view.TakeChanged());  // the mode itself
  view.OnText(1, 3, 1, 15, "more");
  EXPECT_FALSE(view.TakeChanged());

  view.OnCopyPage(1, 0);
  EXPECT_TRUE(view.TakeChanged());
  EXPECT_THAT(view.Lines(), ElementsAre("drawn out of sight", "more"));

  // Page 0 holds its own copy of the text, so clearing the page it came from neither alters what
  // is read nor counts as a change.
  view.OnClear(1);
  EXPECT_FALSE(view.TakeChanged());
  EXPECT_THAT(view.Lines(), ElementsAre("drawn out of sight", "more"));
  view.OnClear(0);
  EXPECT_TRUE(view.TakeChanged());
  EXPECT_THAT(view.Lines(), IsEmpty());
}

TEST(TextView, ShowingAnotherPageKeepsTheTextButANewModeForgetsIt) {
  TextView view;
  view.OnMode(7, 0, 0);
  view.OnText(0, 1, 1, 15, "page zero");
  // The mode number stays 7 and only the pages differ, which keeps both pages' text. The later
  // switch to 12 is what empties them.
  view.OnMode(7, 1, 1);
  view.OnText(1, 1, 1, 15, "page one");
  EXPECT_THAT(view.Lines(), ElementsAre("page one"));
  view.OnMode(7, 0, 0);
  EXPECT_THAT(view.Lines(), ElementsAre("page zero"));
  view.OnMode(12, 0, 0);
  EXPECT_THAT(view.Lines(), IsEmpty());
}

TEST(TextView, AScrollMovesEveryRowUpAndDropsTheTopOne) {
  TextView view;
  view.OnText(0, 1, 1, 15, "first");
  view.OnText(0, 2, 1, 15, "second");
  view.OnText(0, 30, 1, 15, "last");
  view.OnScrollUp(0);
  // "last" has moved up to row 29, so this fills the freed row 30 and both are read.
  view.OnText(0, 30, 1, 15, "new last");
  EXPECT_THAT(view.Lines(), ElementsAre("second", "last", "new last"));
}

// A typed line counts when Enter ends it; its echo, key by key, never does.
struct TypedCase {
  const char* label;
  const char* typed;
  bool secret;
  // The second line expected after Enter; the first is always the prompt.
  const char* reads;
};

class TypedLine : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedLine, ReadsAsTypedOrAsItsLengthOnceEntered) {
  const TypedCase& c = GetParam();
  TextView view;
  view.OnMode(12, 0, 0);
  view.OnText(0, 9, 1, 15, "Your bet?");
  // Uses up the change from the mode and the prompt, so that the check after OnLineEntered sees
  // the entry alone.
  view.TakeChanged();
  // The prompt and the first key's echo come in one run of text.
  view.OnLineStart(10, 3, c.secret);
  const std::string typed = c.typed;
  const std::string echo = c.secret && !typed.empty() ? std::string(typed.size(), '*') : typed;
  // The prompt takes columns 1 and 2 and the line starts at column 3, so the view has to cut this
  // one text in two and hold back the part from column 3. For an empty line, substr(0, 1) is
  // simply empty.
  view.OnText(0, 10, 1, 15, "> " + echo.substr(0, 1));
  for (std::size_t i = 1; i < echo.size(); ++i) view.OnText(0, 10, 3 + i, 15, echo.substr(i, 1));
  EXPECT_THAT(view.Lines(), ElementsAre("Your bet?", ">"));
  view.OnLineEntered(typed, c.secret);
  EXPECT_TRUE(view.TakeChanged());
  EXPECT_THAT(view.Lines(), ElementsAre("Your bet?", c.reads));
  // The empty line is left out because every string contains the empty string, and the check would
  // fail.
  if (c.secret && !typed.empty()) {
    for (const std::string& line : view.Lines()) EXPECT_THAT(line, Not(HasSubstr(typed)));
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, TypedLine,
                         ::testing::Values(TypedCase{"plain", "100", false, "> 100"},
                                           TypedCase{"empty", "", false, ">"},
                                           TypedCase{"password", "jack", true, "> 4 characters"},
                                           TypedCase{"one", "q", true, "> 1 character"},
                                           TypedCase{"no_password", "", true, "> 0 characters"}),
                         [](const auto& param_info) {
                           return std::string(param_info.param.label);
                         });

TEST(TextView, ABackspacedEchoLeavesNothingOfTheLongerLine) {
  TextView view;
  view.OnLineStart(4, 1, false);
  view.OnText(0, 4, 1, 15, "dexter");
  view.OnText(0, 4, 6, 15, " ");  // Backspace blanks the last two
  view.OnText(0, 4, 5, 15, " ");
  // Only "dext" may be read: the "er" at columns 5 and 6 was echoed and then blanked, and must not
  // trail behind the entered line.
  view.OnLineEntered("dext", false);
  EXPECT_THAT(view.Lines(), ElementsAre("dext"));
}

// The real game on the headless platform with a text view watching, until its
// script runs out; the view as the last screen left it.
class GameText : public ::testing::Test {
 protected:
  void SetUp() override { WriteDataFiles(dir_.path()); }

  // Plays the fixed opening steps, then keys, and returns the lines of the last screen. Each \r in
  // keys is an Enter. The run ends by a ProgramEnd exception, expected to say Stalled once no keys
  // are left; another reason fails the test but the lines are still returned.
  std::vector<std::string> RunUntilStalled(const std::string& keys) {
    HeadlessPlatform::Options options;
    options.idle_seconds = 2;
    HeadlessPlatform platform(options);
    // The warning's two screens, then the intro, a second later.
    platform.AddSteps({step::Press{Key::Char(13)}, step::Press{Key::Char(13)}, step::Delay{0.5},
                       step::Press{Key::Char(' ')}, step::Delay{1}});
    platform.Type(keys);
    Game game(platform, dir_.path());
    // Set before RunGame so the view hears the prints from the start. The view belongs to the
    // fixture and outlives the local game that reports to it.
    game.screen.SetObserver(&view_);
    try {
      RunGame(game);
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.reason, EndReason::Stalled) << end.detail;
    }
    return view_.Lines();
  }

  testing::TempDir dir_{"brax-web-text"};
  TextView view_;
};

TEST_F(GameText, ANewPasswordShownAsTypedReadsOnlyAsItsLength) {
  const std::vector<std::string> lines = RunUntilStalled("dex\rdex\rsecret\r");
  EXPECT_THAT(lines, Contains("What's your password(7 characters or less)?"));
  // "secret" has six letters. The loop below also checks that the word appears in no other line of
  // the screen.
  EXPECT_THAT(lines, Contains("6 characters"));
  EXPECT_THAT(lines, Contains("Is this correct(Y/N)?"));
  for (const std::string& line : lines) EXPECT_THAT(line, Not(HasSubstr("secret")));
}

TEST_F(GameText, TheBettingTableReadsAsItsTitleAndRowsWithTheRefusedBet) {
  // "\race" is an Enter followed by "ace", not one escape. The script stops right after the bet of
  // 0, so the refusal is still on the screen when the run stalls.
  const std::vector<std::string> lines = RunUntilStalled("dex\rdex\race\ry\r\r\r0\r");
  EXPECT_THAT(lines,
              ElementsAre("BETTING TABLE", "SORRY DEX YOU HAVE TO BET",
                          "All right Dex. How much do you want to bet?", "You have $500 dollars.",
                          "The minimum bet is $ 25 dollars.", "> 0"));
}

}  // namespace
}  // namespace brax::web
