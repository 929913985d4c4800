// Whole visits through brax-script: what the player sees and what the files hold.
#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "run_support.hpp"

namespace brax::testing {
namespace {

// Registers DEX with password PW on an empty accounts file and reads both
// instruction pages; the betting table follows.
std::string NewAccount() {
  // Each script command ends in a newline, so callers can append their own steps directly. The
  // accounts file must not already hold DEX: the second name line answers the creation dialog, and
  // a known name would put every later step out of turn.
  return PastTheIntro() +
         "line dex\n"  // the login's name
         "line dex\n"  // the creation dialog asks again
         "line pw\n"
         "type y\n"
         "wait 4\n"      // "Thanks!" and the first account's extra pause
         "key Enter\n"   // instructions, page 1
         "key Enter\n";  // page 2
}

TEST(FirstVisit, CreatesTheAccountsFileWithSlotOne) {
  GameFolder game;
  // The appended steps play one hand for 25 and then answer n to the offer to continue, which is
  // what makes the run end with the reason "declined".
  const GameRun run = game.Play(NewAccount() + "line 25\nkey Esc\ntype n\n");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  EXPECT_EQ(run.Last()["reason"], "declined");

  const auto bytes = game.Bytes("ACCOUNTS.DAT");
  // This has to be an ASSERT: the iterator ranges and offsets below reach up to byte 40 and would
  // run past the end of a shorter file.
  ASSERT_EQ(bytes.size(), 5116u);
  EXPECT_EQ(LeAt(bytes, 0, 2), -1);
  std::vector<unsigned char> name(bytes.begin() + 2, bytes.begin() + 18);
  // The name was typed in lower case but is stored in capitals, closed by 0xFF and then filled
  // with spaces: 3 letters, 1 end byte and 12 spaces make the 16-byte field. The password field
  // works the same way in 8 bytes.
  std::vector<unsigned char> expected_name = {'D', 'E', 'X', 0xFF};
  expected_name.resize(16, ' ');
  EXPECT_EQ(name, expected_name);
  std::vector<unsigned char> password(bytes.begin() + 18, bytes.begin() + 26);
  std::vector<unsigned char> expected_password = {'P', 'W', 0xFF};
  expected_password.resize(8, ' ');
  EXPECT_EQ(password, expected_password);
  EXPECT_EQ(LeAt(bytes, 26, 4), 500);  // the save keeps the money from before the hand
  EXPECT_EQ(LeAt(bytes, 30, 2), 1);    // one save
  EXPECT_EQ(FloatAt(bytes, 32), JulianDay(6, 1, 2026));
  // The first record ends at byte 40 (2 + 16 + 8 + 4 + 2 + 8), so everything after it must still
  // be zero. ASSERT stops at the first stray byte instead of reporting thousands.
  for (std::size_t i = 40; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;

  // Both instruction pages were shown, in the welcome title's colour.
  const Event* page1 = run.FindText("Brax greets you to his latest new way of making money!");
  ASSERT_NE(page1, nullptr);
  EXPECT_EQ((*page1)["row"], "6");
  EXPECT_EQ((*page1)["colour"], "14");
  const Event* page2 = run.FindText("While playing the game:");
  ASSERT_NE(page2, nullptr);
  EXPECT_EQ((*page2)["row"], "1");
  ASSERT_NE(run.FindText("Saving..."), nullptr);
  ASSERT_NE(run.FindText("Would you like to continue playing(Y/N)?"), nullptr);
}

TEST(FirstVisit, AccountsFileIsForItsOwnerOnly) {
  GameFolder game;
  game.Play(NewAccount() + "line 25\nkey Esc\ntype n\n");
  const auto perms = std::filesystem::status(game / "ACCOUNTS.DAT").permissions();
  // The mask drops the owner's bits, so the test fails only if group or others hold some right.
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

TEST(ReturningPlayer, IsToldTheDaysSinceTheLastSaveAcrossAYearEnd) {
  GameFolder game;
  // The two dates are one day apart but in different years. Subtracting bare day-of-year numbers
  // would give 1 - 365 = -364, so the expected "1 Day(s)" needs a count that runs on across the
  // year end.
  game.Write("ACCOUNTS.DAT", AccountSlot(true, "DEX", "PW", 700, 3, JulianDay(12, 31, 2026)));
  const GameRun run =
      game.Play(PastTheIntro() + "line dex\nline pw\nwait 2\nkey Enter\nwait 2\nline 0\n",
                "2027-01-01 09:00:00");
  const Event* notice = run.FindText("Brax Welcomes You Back!");
  ASSERT_NE(notice, nullptr) << run.trace;
  EXPECT_NE(run.trace.find("The Last Time You Played This Game Was 1 Day(s) Ago."),
            std::string::npos);
  EXPECT_EQ((*notice)["colour"], "4");
  EXPECT_EQ(run.LineFrom("You have "), "You have $700 dollars.");
}

TEST(ReturningPlayer, SameDayShowsNothingAndWrongPasswordAsksForTheNameAgain) {
  GameFolder game;
  game.Write("ACCOUNTS.DAT", AccountSlot(true, "DEX", "PW", 700, 3, JulianDay(6, 1, 2026)));
  // After the wrong password the script must give the name again before the password. The mixed
  // spellings Dex, dex and pW all have to match the stored DEX and PW.
  const GameRun run =
      game.Play(PastTheIntro() + "line Dex\nline nope\nkey Enter\nline dex\nline pW\n");
  EXPECT_NE(run.FindText("Bad Human! You have the wrong password. Try again stupid!!"), nullptr);
  EXPECT_EQ(run.FindText("Welcomes You Back"), nullptr);
  // The greeting belongs to the instructions for new accounts, so its absence shows that the
  // failed login did not lead into account creation.
  EXPECT_EQ(run.FindText("Brax greets you"), nullptr);
  EXPECT_NE(run.FindText("All right Dex. How much do you want to bet?"), nullptr);
  // The password is echoed as asterisks only.
  for (const Event* text : run.All("text"))
    EXPECT_EQ((*text)["text"].find("nope"), std::string::npos);
}

TEST(Betting, EachBadBetGetsItsTitleAndAllInGetsTheFarm) {
  GameFolder game;
  game.Write("ACCOUNTS.DAT", AccountSlot(true, "DEX", "PW", 500, 1, JulianDay(6, 1, 2026)));
  // With 500 in hand, the bets try zero, one more than the balance, a negative sum and one cent
  // under the minimum of 25. The last bet equals the whole balance, so it is all-in only if no
  // refused bet cost money.
  const GameRun run = game.Play(PastTheIntro() +
                                "line dex\nline pw\nwait 2\n"
                                "line 0\nwait 1\nkey Enter\n"
                                "line 501\nwait 1\nkey Enter\n"
                                "line -5\nwait 1\nkey Enter\n"
                                "line 24.99\nwait 1\nkey Enter\n"
                                "line 500\n");
  std::vector<std::pair<std::string, std::string>> refusals;
  for (const Event* title : run.All("title")) {
    // Refusals are picked out from the other titles by the colour code in their prefix, which
    // occurs in both upper and lower case.
    if ((*title)["prefix"].find("C4") != std::string::npos ||
        (*title)["prefix"].find("c4") != std::string::npos)
      refusals.emplace_back((*title)["text"], (*title)["prefix"]);
  }
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"SORRY DEX YOU HAVE TO BET", "S12ta5bm60,300c4"},
      {"YOU DONT HAVE THAT MUCH IDIOT", "S12TA5BM20,310C4"},
      {"BRAX DOES NOT ALLOW THOSE KIND OF BETS", "S8TA5BM40,310C4"},
      {"THERES A MINIMUM SCUMBAG", "S12ta5bm100,310c4"},
  };
  // Comparing whole vectors also checks the order and the number of refusals, so a missing or
  // repeated title fails too.
  EXPECT_EQ(refusals, expected);
  const Event* farm = run.FindText("Betting the farm, huh?");
  ASSERT_NE(farm, nullptr);
  EXPECT_EQ((*farm)["row"], "5");
  EXPECT_EQ((*farm)["col"], "30");
  EXPECT_EQ(run.LineFrom("The minimum bet is "), "The minimum bet is $ 25 dollars.");
}

TEST(Leaving, QuickQuitAtTheTableEndsAtOnceAndSavesNothing) {
  GameFolder game;
  const auto before = AccountSlot(true, "DEX", "PW", 500, 1, JulianDay(6, 1, 2026));
  game.Write("ACCOUNTS.DAT", before);
  const GameRun run = game.Play(PastTheIntro() + "line dex\nline pw\nwait 2\nline 100\ntype q\n");
  EXPECT_EQ(run.Last()["reason"], "quick-quit");
  // The comparison covers the whole file, so a changed save count or date would fail as surely as
  // changed money.
  EXPECT_EQ(game.Bytes("ACCOUNTS.DAT"), before);
  // Seeing this prompt proves that the hand had started, so the q was not answered at some earlier
  // question.
  EXPECT_NE(run.FindText("Hit or Stay(H/S)?"), nullptr);
}

TEST(Leaving, EmptyNameThenYQuitsAtTheLogin) {
  GameFolder game;
  // A bare "line" enters an empty name. Answering x returns to the name prompt, so the second
  // empty name raises the question again and y then quits, which gives the count of 2 below.
  const GameRun run = game.Play(PastTheIntro() + "line\ntype x\nline\ntype y\n");
  EXPECT_EQ(run.Last()["reason"], "quit-at-login");
  EXPECT_EQ(run.All("text").size() > 0, true);
  int asked = 0;
  // The comparison binds tighter than +=, so each matching text adds 1 and each other text adds 0.
  for (const Event* text : run.All("text")) asked += (*text)["text"] == "Would You Like To Quit?";
  EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace brax::testing
