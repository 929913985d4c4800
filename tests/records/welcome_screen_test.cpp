/*
 * Drives WelcomeScreen for an account and checks what the player gets to see, which depends on the
 * day number stored in that account's slot of ACCOUNTS.DAT. The fixture writes the file into a
 * temporary directory, a Session runs the game on it, AccountNumber picks the slot, and the
 * recorded texts and titles in s.seen are then examined. A stored day other than today gives a day
 * count, today gives nothing, and 0 or NaN gives two pages of instructions. Keys have to be typed
 * ahead, before WelcomeScreen is called, because it waits for them.
 */
#include "records/welcome_screen.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "records/day_number.hpp"
#include "records_fixture.hpp"

namespace brax {
namespace {

using testing::AccountSlot;
using testing::Concat;
using testing::Session;
using testing::TempDir;
using testing::WriteBytes;

TEST(WelcomeBackText, DaysInFullWithoutSignOrBlank) {
  const std::string head = "Brax Welcomes You Back! The Last Time You Played This Game Was ";
  const std::string tail = " Day(s) Ago. Press Any Key To Play...";
  struct Case {
    double days;
    const char* count;
  };
  // The sign is dropped, so -3 reads "3", and 12345 comes out with neither grouping nor exponent.
  const Case cases[] = {{1, "1"}, {10, "10"}, {365, "365"}, {12345, "12345"}, {-3, "3"}};
  for (const auto& c : cases) EXPECT_EQ(WelcomeBackText(c.days), head + c.count + tail) << c.days;
}

class WelcomeScreenTest : public ::testing::Test {
 protected:
  // Slot 2 holds the player, saved last on `last_day`.
  void Account(float last_day) {
    // AccountNumber counts slots from 1, so BOB is number 2. The first slot holds a different day,
    // which keeps a read of the wrong slot from giving the expected count.
    WriteBytes(dir.path() / "ACCOUNTS.DAT",
               Concat({AccountSlot(-1, "OTHER", "X", 1, 1, 1.0f),
                       AccountSlot(-1, "BOB", "PW", 800, 3, last_day)}));
  }

  TempDir dir;
};

TEST_F(WelcomeScreenTest, ReturningPlayerHearsHowManyDaysAgo) {
  struct Case {
    const char* what;
    int year, month, day;  // today
    float last_day;
    const char* shown;
  };
  // DayNumber takes month, day, year, while Session takes year, month, day. May 1 to June 1 spans
  // 31 days; with the clock set back, June 1 less June 4 is -3 and is shown as 3.
  const Case cases[] = {
      {"across the year end", 2026, 1, 1, DayNumber(12, 31, 2025), "Was 1 Day(s) Ago."},
      {"weeks ago", 2026, 6, 1, DayNumber(5, 1, 2026), "Was 31 Day(s) Ago."},
      {"clock set back", 2026, 6, 1, DayNumber(6, 4, 2026), "Was 3 Day(s) Ago."},
  };
  for (const Case& c : cases) {
    // The file is rewritten and a new Session started for each case, so s.seen holds the output of
    // one case.
    Account(c.last_day);
    Session s(dir.path(), c.year, c.month, c.day);
    s.game.state.AccountNumber = 2;
    s.platform.Type("x");
    WelcomeScreen(s.game);
    EXPECT_NE(s.seen.Find(c.shown), nullptr) << c.what;
    EXPECT_NE(s.seen.Find("Brax Welcomes You Back!"), nullptr) << c.what;
    EXPECT_TRUE(s.seen.titles.empty()) << c.what;  // no instructions
  }
}

TEST_F(WelcomeScreenTest, SavedEarlierTodayShowsNothing) {
  // The stored day equals the session's date, a difference of zero days.
  Account(DayNumber(6, 1, 2026));
  Session s(dir.path(), 2026, 6, 1);
  s.game.state.AccountNumber = 2;
  WelcomeScreen(s.game);  // no key offered: waiting for one would stall
  EXPECT_TRUE(s.seen.texts.empty());
  EXPECT_TRUE(s.seen.titles.empty());
  EXPECT_EQ(s.game.screen.mode(), 12);
}

// The instructions as a never-saved player sees them.
class InstructionsTest : public WelcomeScreenTest {
 protected:
  void SetUp() override {
    // Day 0 marks an account that was never saved.
    Account(0.0f);
    s.game.state.AccountNumber = 2;
    s.platform.Type("ab");  // one key per page
    WelcomeScreen(s.game);
    // at(0) throws if no screen holds the prompt, so the tests never run on a made-up page number.
    page1 = s.seen.ScreensWith("Press any key to continue...").at(0);
    page2 = s.seen.ScreensWith("Press any key to begin...").at(0);
  }

  // Built before SetUp writes the account file, so the file has to be read when WelcomeScreen
  // runs, not when the session starts.
  Session s{dir.path()};
  std::size_t page1 = 0, page2 = 0;
};

TEST_F(InstructionsTest, BothPagesAreShownAndEachTakesAKey) {
  EXPECT_LT(page1, page2);
  EXPECT_TRUE(s.platform.script_done());
  ASSERT_EQ(s.seen.titles.size(), 1u);
  EXPECT_EQ(s.seen.titles[0].first, "WELCOME TO BRAXS BLACKJACK");
  EXPECT_EQ(s.seen.titles[0].second, "BM120,30S8C14");
  for (const auto& run : s.seen.texts) EXPECT_EQ(run.colour, 14) << run.text;
}

TEST_F(InstructionsTest, PageOneRows) {
  struct Line {
    int row;
    const char* text;
  };
  const Line lines[] = {
      {6, "       Brax greets you to his latest new way of making money! This game of"},
      {9, "   expect from a first grade education, anyway?)"},
      {12, "   is handled just like a real deck."},
      {13, "       The accounting system Brax has set up is very simple. At the"},
      {16, "   haven't, then Brax will  take  ask  your  name and a password so he can"},
      {20, "   you may play the game. If you input an incorrect password, then you are"},
      {21, "   asked to input your name again."},
      {30, "  Press any key to continue..."},
  };
  for (const Line& line : lines) EXPECT_EQ(s.seen.Row(page1, line.row), line.text) << line.row;
  // Row 30 reads with two blanks in front, which puts the prompt itself in column 3.
  EXPECT_TRUE(s.seen.Printed(30, 3, "Press any key to continue..."));
  // The password paragraph fills rows 22 to 27 and says nothing of the file.
  for (int row = 22; row <= 27; ++row) {
    const std::string text = s.seen.Row(page1, row);
    EXPECT_FALSE(text.empty()) << row;
    EXPECT_EQ(text.find("ACCOUNTS"), std::string::npos) << row;
  }
  EXPECT_EQ(s.seen.Row(page1, 28), "");
  EXPECT_EQ(s.seen.Row(page1, 29), "");
  // Columns count from 1: a run of 10 characters at column 71 ends at 71 + 10 - 1 = 80, the last
  // column.
  for (const auto& run : s.seen.texts) EXPECT_LE(run.column + run.text.size() - 1, 80u) << run.text;
}

TEST_F(InstructionsTest, PageTwoRows) {
  struct Line {
    int row;
    const char* text;
  };
  const Line lines[] = {
      {1, "While playing the game:"},
      {2, "   Playing Brax's BlackJack is very simple. To get a card, press the \"H\" or"},
      {3, "spacebar keys. To stay, press the \"S\" key. The computer will automatically"},
      {4, "tally your correct score for you after each card."},
      {5, "   If you don't wish tp play the game anymore while you still have money left,"},
      {6, "press the ESC while on the play screen. This will save your game in your account"},
      {7, "for later play."},
      {8, ""},
  };
  for (const Line& line : lines) EXPECT_EQ(s.seen.Row(page2, line.row), line.text) << line.row;

  // Then the closing paragraphs, an empty line and the last prompt, with no
  // row lost to scrolling.
  int last = 0;
  for (int row = 1; row <= 30; ++row)
    if (s.seen.Row(page2, row) == "Press any key to begin...") last = row;
  // If the prompt is not found, last stays 0 and the test stops here, before it would ask for row
  // -1. The next check leaves room for the row below the prompt.
  ASSERT_GT(last, 10);
  EXPECT_LT(last, 30);
  EXPECT_EQ(s.seen.Row(page2, last - 1), "");
  EXPECT_FALSE(s.seen.Row(page2, 9).empty());
  EXPECT_EQ(s.seen.Row(page2, last + 1), "");
}

TEST_F(WelcomeScreenTest, AnUnreadableDayCountsAsNeverSaved) {
  // NaN compares unequal to everything, 0 included, so a plain test against 0 would not take this
  // day for a never-saved one.
  Account(std::numeric_limits<float>::quiet_NaN());
  Session s(dir.path());
  s.game.state.AccountNumber = 2;
  s.platform.Type("ab");
  WelcomeScreen(s.game);
  EXPECT_EQ(s.seen.titles.size(), 1u);
  EXPECT_EQ(s.seen.Find("Welcomes You Back"), nullptr);
}

}  // namespace
}  // namespace brax
