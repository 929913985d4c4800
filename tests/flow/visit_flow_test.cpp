#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/headless_platform.hpp"
#include "case_name.hpp"
#include "flow/visit.hpp"
#include "game/game.hpp"
#include "records/accounts.hpp"
#include "support/recording_observer.hpp"
#include "temp_dir.hpp"

namespace brax {
namespace {

constexpr char kEsc = 27;

// Texts and clears in the order they happened.
struct OrderedRecorder : testing::RecordingObserver {
  void OnText(int page, int row, int column, int colour, std::string_view text) override {
    RecordingObserver::OnText(page, row, column, colour, text);
    log.emplace_back(text);
  }
  void OnClear(int page) override {
    RecordingObserver::OnClear(page);
    log.emplace_back("<clear>");
  }
  std::vector<std::string> log;
};

struct FlowFixture {
  FlowFixture() : game(platform, dir.path()) { game.screen.SetObserver(&recorder); }

  // DEX (password PW) with `money`, saved today: the login needs no welcome screen.
  void SavedPlayer(std::int32_t money) {
    const std::int16_t slot = AddAccount(game, "DEX", "PW");
    ASSERT_EQ(slot, 1);
    game.account_owner = OwnerOf(ReadAccount(game, slot));
    ASSERT_TRUE(SaveAccount(game, slot, money));
  }
  // The login, then the bet; the pause after a right password ends by itself.
  void LogInAndBet(const std::string& bet) {
    platform.Type("dex\rpw\r");
    platform.AddSteps({step::Delay{2.0}});
    platform.Type(bet + "\r");
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const testing::TextRun& run : recorder.texts) n += run.text == text;
    return n;
  }

  testing::TempDir dir;
  HeadlessPlatform platform;
  Game game;
  OrderedRecorder recorder;
};

struct ContinueCase {
  std::string keys;
  std::string answer;
  std::int16_t save_requested_after;
};

void PrintTo(const ContinueCase& c, std::ostream* os) {
  *os << "keys " << ::testing::PrintToString(c.keys);
}

class AskContinueTest : public ::testing::TestWithParam<ContinueCase> {};

TEST_P(AskContinueTest, TakesOnlyYOrNAndAsksOnce) {
  const ContinueCase& c = GetParam();
  FlowFixture f;
  f.game.screen.ChangeMode(12);
  f.game.screen.MoveCursor(3, 3);
  f.game.screen.PrintText("left over", Ending::LineEnd);
  f.game.state.SaveRequested = -1;
  f.platform.Type(c.keys);
  AskContinue(f.game);

  EXPECT_EQ(f.game.state.Answer, c.answer);
  EXPECT_EQ(f.game.state.SaveRequested, c.save_requested_after);
  EXPECT_TRUE(f.platform.script_done());
  EXPECT_EQ(f.game.screen.keys_waiting(), 0u);
  ASSERT_EQ(f.Count("Would you like to continue playing(Y/N)?"), 1);
  const testing::TextRun* prompt = f.recorder.Find("Would you like to continue playing(Y/N)?");
  EXPECT_EQ(prompt->row, 15);
  EXPECT_EQ(prompt->column, 20);
  // The page is cleared, then asked on once; the other keys print nothing.
  const std::vector<std::string> expected = {"left over", "<clear>",
                                             "Would you like to continue playing(Y/N)?"};
  EXPECT_EQ(f.recorder.log, expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, AskContinueTest,
                         ::testing::Values(ContinueCase{"Y", "Y", -1}, ContinueCase{"y", "Y", -1},
                                           ContinueCase{"N", "N", 0}, ContinueCase{"n", "N", 0},
                                           // Q, digits, Enter and Esc are nothing here.
                                           ContinueCase{"q7\r\x1bx y", "Y", -1},
                                           ContinueCase{"Qa\x1bn", "N", 0}),
                         [](const auto& param_info) {
                           return testing::CaseName("keys", param_info.param.keys);
                         });

TEST(RunVisit, YAtTheContinuePromptGoesBackToTheLoginAndAFreshDeck) {
  FlowFixture f;
  f.SavedPlayer(500);
  f.LogInAndBet("25");
  f.platform.AddSteps({step::Press{Key::Char(kEsc)}});
  f.platform.Type("xy");
  RunVisit(f.game);

  ASSERT_NE(f.recorder.Find("Saving..."), nullptr);
  EXPECT_EQ(f.game.state.Answer, "Y");
  EXPECT_EQ(f.game.state.SaveRequested, -1);
  EXPECT_EQ(f.Count("Would you like to continue playing(Y/N)?"), 1);
  // The opening deal of the abandoned hand left most of the deck unused.
  EXPECT_EQ(f.game.state.Deck.CardsLeft, 48);
  ASSERT_EQ(f.recorder.seeds.size(), 1u);

  // The next visit starts with the login again (another player could sit
  // down) and shuffles a new deck for its first card.
  f.LogInAndBet("25");
  f.platform.AddSteps({step::Press{Key::Char(kEsc)}});
  f.platform.Type("n");
  try {
    RunVisit(f.game);
    FAIL() << "N at the continue prompt must end the program";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, EndReason::Declined);
  }
  EXPECT_EQ(f.Count("Brax would like to know who you are."), 2);
  EXPECT_EQ(f.recorder.seeds.size(), 2u);
  EXPECT_EQ(f.game.state.Deck.CardsLeft, 48);
  EXPECT_EQ(f.game.state.SaveRequested, 0);
  // The screen is cleared after the N, before the program ends.
  ASSERT_GE(f.recorder.log.size(), 2u);
  EXPECT_EQ(f.recorder.log[f.recorder.log.size() - 2], "Would you like to continue playing(Y/N)?");
  EXPECT_EQ(f.recorder.log.back(), "<clear>");
}

}  // namespace
}  // namespace brax
