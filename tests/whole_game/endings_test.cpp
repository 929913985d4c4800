// The ends of a visit and of the program, and the high-score table, through brax-script.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "fixtures.hpp"
#include "run_support.hpp"
#include "support/guarded_fifo.hpp"

namespace brax::testing {
namespace {

// Scripts the way from program start through the login; callers append the keys for the table.
// Each command needs its own line, hence the closing newline.
std::string LoginAs(const std::string& name, const std::string& password) {
  return PastTheIntro() + "line " + name + "\nline " + password + "\nwait 2\n";
}

std::vector<std::string> TitleTexts(const GameRun& run) {
  std::vector<std::string> texts;
  for (const Event* title : run.All("title")) texts.push_back((*title)["text"]);
  return texts;
}

// ACE's 16000 beats the seeded 15000, so ACE goes in at the top and the seeded rows move down by
// one. The file does not exist beforehand, so this one run covers both seeding and inserting.
TEST(HighScores, SeededOnFirstUseAndARichSaverTakesTheTopRow) {
  GameFolder game;
  game.Write("ACCOUNTS.DAT", AccountSlot(true, "ACE", "PW", 16000, 4, JulianDay(6, 1, 2026)));
  // The 800 entered before Esc is not taken from the account: the table below still gets the full
  // 16000.
  const GameRun run =
      game.Play(LoginAs("ace", "pw") + "line 800\nkey Esc\nwait 1\nkey Enter\ntype n\n");
  ASSERT_EQ(run.Last()["reason"], "declined") << run.trace;

  const auto table = game.Bytes("BraxHigh.dat");
  // Ten records of 22 bytes: the name in the first 16, money in four bytes at offset 16, and the
  // number of plays in two bytes at offset 20.
  ASSERT_EQ(table.size(), 220u);
  // Records count from 1, so record 3 starts at byte 44. The scan ends only at the 0xFF that
  // closes a name, so a stored name must have one.
  auto name_at = [&](int record) {
    std::string name;
    for (std::size_t i = 22 * (record - 1); table[i] != 0xFF; ++i)
      name += static_cast<char>(table[i]);
    return name;
  };
  EXPECT_EQ(name_at(1), "ACE");
  EXPECT_EQ(LeAt(table, 16, 4), 16000);
  EXPECT_EQ(LeAt(table, 20, 2), 5);  // the account's plays, counting the save just made
  EXPECT_EQ(name_at(2), "Brax");
  EXPECT_EQ(LeAt(table, 22 + 16, 4), 15000);
  // The seeded amounts fall by 800 a row: record 3 holds 9 * 800 = 7200 and record 10 holds 2 *
  // 800 = 1600.
  for (int record = 3; record <= 10; ++record) {
    EXPECT_EQ(name_at(record), "Dex") << record;
    EXPECT_EQ(LeAt(table, 22 * (record - 1) + 16, 4), (12 - record) * 800) << record;
  }
  // The table was shown, names upper-cased and the top one in colour 11.
  const auto titles = TitleTexts(run);
  ASSERT_GE(titles.size(), 4u);
  EXPECT_NE(std::find(titles.begin(), titles.end(), "THE GOOD PLAYERS"), titles.end());
  EXPECT_NE(run.trace.find("\"text\":\"ACE\",\"prefix\":\"Bm35, 139s8c11\""), std::string::npos);
  EXPECT_NE(run.trace.find("\"text\":\"BRAX\",\"prefix\":\"Bm35, 171s8c 2\""), std::string::npos);
  bool money_row = false;
  for (const Event* text : run.All("text")) {
    // All four values must match in the same event, because the same amount may also be printed
    // elsewhere on the screen. Event values are strings, even the numbers.
    money_row = money_row || ((*text)["text"] == "$ 16,000" && (*text)["row"] == "9" &&
                              (*text)["col"] == "43" && (*text)["colour"] == "1");
  }
  EXPECT_TRUE(money_row);
}

TEST(HighScores, APoorSaverIsNotEnteredAndNotShown) {
  GameFolder game;
  game.Write("ACCOUNTS.DAT", AccountSlot(true, "DEX", "PW", 800, 0, JulianDay(6, 1, 2026)));
  const GameRun run = game.Play(LoginAs("dex", "pw") + "line 40\nkey Esc\ntype n\n");
  ASSERT_EQ(run.Last()["reason"], "declined") << run.trace;
  const auto titles = TitleTexts(run);
  EXPECT_EQ(std::find(titles.begin(), titles.end(), "THE GOOD PLAYERS"), titles.end());
  const auto table = game.Bytes("BraxHigh.dat");
  ASSERT_EQ(table.size(), 220u);  // seeded all the same
  // Looks at the money field of every record, so a file of the right size with unfilled rows would
  // fail.
  for (std::size_t at = 0; at < table.size(); at += 22) EXPECT_NE(LeAt(table, at + 16, 4), 0);
}

// The wait before h matters: a key typed ahead at the warning text is thrown away when the intro
// starts watching for keys. The empty line and y then leave the program at the login.
TEST(HighScores, HAtTheIntroShowsTheTableBeforeTheLogin) {
  GameFolder game;
  const GameRun run =
      game.Play("key Enter\nwait 1\nkey Enter\nwait 2\ntype h\nwait 3\nkey Enter\nline\ntype y\n");
  // Zero stands for "not found yet", which works because neither text can be the very first event.
  // Only the first match of each is kept, so later repeats don't disturb the order check.
  std::size_t table_at = 0, login_at = 0;
  for (std::size_t i = 0; i < run.events.size(); ++i) {
    const Event& e = run.events[i];
    if (e.Is("title") && e["text"] == "THE GOOD PLAYERS" && table_at == 0) table_at = i;
    if (e.Is("text") && e["text"] == "Brax would like to know who you are." && login_at == 0)
      login_at = i;
  }
  ASSERT_NE(table_at, 0u) << run.trace;
  ASSERT_NE(login_at, 0u);
  EXPECT_LT(table_at, login_at);
  EXPECT_EQ(run.Last()["reason"], "quit-at-login");
}

// The shuffle is seeded from the clock at the time of the deal, so the start time and the waits
// before the bet decide the cards. Changing either may deal a hand that doesn't bust, and the rest
// of the script would no longer fit.
TEST(GoingBroke, FreesTheSlotAndAsksLoseAgain) {
  GameFolder game;
  game.Write("ACCOUNTS.DAT", AccountSlot(true, "DEX", "PW", 1, 2, JulianDay(6, 1, 2026)));
  // One dollar on the table, then hit until the hand is over (the shuffle
  // seeded at this start time busts); the spare keys end the taunt, the drops
  // and the farewell page, then x is ignored and N leaves.
  const GameRun run = game.Play(LoginAs("dex", "pw") +
                                    "line 1\ntype hhhhhhhhhhh\nwait 5\nkey Enter\nwait 1\n"
                                    "key Enter\nwait 1\ntype xN\n",
                                "2026-06-01 12:00:01");
  ASSERT_EQ(run.Last()["reason"], "declined") << run.trace;
  ASSERT_NE(run.FindText("Game Over"), nullptr) << run.trace;
  const Event* question = run.FindText("Lose Again?(y/n)");
  ASSERT_NE(question, nullptr);
  EXPECT_EQ((*question)["row"], "15");
  EXPECT_EQ((*question)["col"], "32");
  EXPECT_NE(run.FindText("Colonel Grisk dips your account papers into his nifty shredder..."),
            nullptr);
  const auto bytes = game.Bytes("ACCOUNTS.DAT");
  // The slot's first two bytes are its in-use flag: 0xFFFF while taken, which LeAt reads as -1,
  // and 0 once free.
  EXPECT_EQ(LeAt(bytes, 0, 2), 0);  // released
  // A broke player gets "Lose Again?" in place of the usual question, never both.
  EXPECT_EQ(run.FindText("Would you like to continue playing(Y/N)?"), nullptr);
}

// Two files are removed, but the program stops at the first one it misses, so only PYS.BAS may be
// named. The exit status is still 0; the reason is found in the last event.
TEST(MissingFiles, TheFirstMissingFileIsNamedInItsColours) {
  GameFolder game;
  std::filesystem::remove(game / "PYS.BAS");
  std::filesystem::remove(game / "RYE.BAS");
  const GameRun run = game.Play("key Enter\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.Last()["reason"], "missing-file");
  EXPECT_EQ(run.Last()["file"], "PYS.BAS");
  EXPECT_EQ(run.All("beep").size(), 1u);
  const Event* name = run.FindText("PYS.BAS");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ((*name)["colour"], "6");
  EXPECT_EQ((*name)["row"], "3");
  // The message is printed as separate runs because the file name has its own colour. LineFrom
  // puts the row together again, while the colours are checked run by run.
  EXPECT_EQ(run.LineFrom("File "), "File PYS.BAS is missing! Abnormal Termination!");
  EXPECT_EQ((*run.FindText("File "))["colour"], "14");
  EXPECT_EQ((*run.FindText(" is missing!"))["colour"], "14");
  EXPECT_EQ(run.All("mode").size(), 0u);  // no graphics screen was ever shown
}

// A file of zero bytes is reported like an absent one and is gone after the run, unlike the
// unreadable entries tested below, which stay in place.
TEST(MissingFiles, AnEmptyFileCountsAsMissingAndIsRemoved) {
  GameFolder game;
  game.Write("KXE.BAS", {});
  const GameRun run = game.Play("key Enter\n");
  EXPECT_EQ(run.Last()["file"], "KXE.BAS");
  EXPECT_FALSE(std::filesystem::exists(game / "KXE.BAS"));
}

// Something other than a readable file where KXE.BAS belongs: named at once
// in the missing file's layout and colours, and left where it is.
class UnreadableFiles : public ::testing::TestWithParam<bool> {};

// An ordinary open of a FIFO for reading blocks until a writer appears, so a program that just
// opens the file would hang here. A directory covers the other case, an entry that exists but
// can't be read as a file.
TEST_P(UnreadableFiles, AreNamedAtStartUpWithoutWaiting) {
  const bool fifo_in_place = GetParam();
  GameFolder game;
  // The real file has to go first, or the FIFO or directory could not take its name.
  std::filesystem::remove(game / "KXE.BAS");
  // Declared outside the branch so that the FIFO lives until the final check that the entry is
  // still there.
  std::unique_ptr<GuardedFifo> fifo;
  if (fifo_in_place) {
    fifo = std::make_unique<GuardedFifo>(game / "KXE.BAS");
    ASSERT_TRUE(fifo->created());
  } else {
    std::filesystem::create_directory(game / "KXE.BAS");
  }
  const GameRun run = game.Play("key Enter\n");
  if (fifo) {
    EXPECT_FALSE(fifo->Released()) << "the game waited on the FIFO";
  }
  EXPECT_EQ(run.status, 0) << run.stderr_text;
  EXPECT_EQ(run.Last()["reason"], "unreadable-file") << run.trace;
  EXPECT_EQ(run.Last()["file"], "KXE.BAS");
  EXPECT_EQ(run.All("beep").size(), 1u);
  const Event* first = run.FindText("Brax can't read one of his files!");
  ASSERT_NE(first, nullptr) << run.trace;
  // FindText also accepts part of a text, so the whole line is compared here.
  EXPECT_EQ((*first)["text"],
            "Brax can't read one of his files! Somebody's been messing with his stuff, and");
  EXPECT_EQ((*first)["colour"], "14");
  EXPECT_NE(run.FindText(
                "Brax doesn't like that! (Was that a jackknife going click? Naa, couldn't be...)"),
            nullptr);
  EXPECT_EQ(run.LineFrom("File "), "File KXE.BAS can't be read! Abnormal Termination!");
  const Event* name = run.FindText("KXE.BAS");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ((*name)["colour"], "6");
  EXPECT_EQ((*name)["row"], "3");
  EXPECT_EQ(run.FindText("is missing!"), nullptr);
  EXPECT_EQ(run.All("mode").size(), 0u);
  // symlink_status examines the entry itself and does not open it, so this check cannot block on
  // the FIFO.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(game / "KXE.BAS")));
}

INSTANTIATE_TEST_SUITE_P(InPlaceOfKXE, UnreadableFiles, ::testing::Values(true, false),
                         [](const auto& param_info) {
                           return param_info.param ? "Fifo" : "Directory";
                         });

// One name is changed to upper case and one to lower, so the lookup must ignore case both ways.
// Had either file counted as missing, the run would have ended with that reason before reaching
// the login.
TEST(MissingFiles, NamesAreMatchedWithoutRegardToCase) {
  GameFolder game;
  std::filesystem::rename(game / "Warning.grf", game / "WARNING.GRF");
  std::filesystem::rename(game / "KXS.BAS", game / "kxs.bas");
  const GameRun run = game.Play("key Enter\nwait 1\nkey Enter\nwait 2\nkey Enter\nline\ntype y\n");
  EXPECT_EQ(run.Last()["reason"], "quit-at-login") << run.trace;
}

}  // namespace
}  // namespace brax::testing
