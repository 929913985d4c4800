// Games side by side in one folder, and games killed in the middle of a
// save: no account, money or high score is lost, and no file is left damaged.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fixtures.hpp"
#include "run_support.hpp"

namespace brax::testing {
namespace {

using Bytes = std::vector<unsigned char>;

// The in-use slots of an accounts file: name -> (money, plays).
std::map<std::string, std::pair<std::int32_t, std::int16_t>> Accounts(const Bytes& bytes) {
  std::map<std::string, std::pair<std::int32_t, std::int16_t>> found;
  for (std::size_t at = 0; at + 36 <= bytes.size(); at += 40) {
    if (LeAt(bytes, at, 2) == 0) continue;
    std::string name;
    for (std::size_t i = at + 2; i < at + 18 && bytes[i] != 0xFF; ++i)
      name += static_cast<char>(bytes[i]);
    EXPECT_EQ(found.count(name), 0u) << name << " holds two slots";
    found[name] = {LeAt(bytes, at + 26, 4), static_cast<std::int16_t>(LeAt(bytes, at + 30, 2))};
  }
  return found;
}

// The names on the high-score board, top first.
std::vector<std::string> Board(const Bytes& bytes) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at + 22 <= bytes.size() && names.size() < 10; at += 22) {
    std::string name;
    for (std::size_t i = at; i < at + 16 && bytes[i] != 0xFF; ++i)
      name += static_cast<char>(bytes[i]);
    names.push_back(name);
  }
  return names;
}

// Runs the scripts at the same moment, each its own brax-script in `folder`.
std::vector<GameRun> PlayTogether(const GameFolder& folder,
                                  const std::vector<std::string>& scripts) {
  std::vector<GameRun> runs(scripts.size());
  std::vector<std::thread> players;
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    players.emplace_back([&, i] {
      runs[i] = folder.Play(scripts[i], "2026-06-01 12:00:00", "", "-" + std::to_string(i));
    });
  }
  for (std::thread& player : players) player.join();
  return runs;
}

std::string Register(const std::string& name) {
  return PastTheIntro() + "line " + name + "\nline " + name +
         "\nline pw\ntype y\nwait 4\nkey Enter\nkey Enter\nline 25\nkey Esc\ntype n\n";
}

// The suite runs a few rounds; BRAX_STRESS_ROUNDS and BRAX_KILLS ask for more
// (docs/reliability.md gives the figures and commands).
int Rounds(const char* variable, int usual) {
  const char* more = std::getenv(variable);
  return more ? std::atoi(more) : usual;
}

TEST(GamesTogether, EightRegisteringAtOnceKeepAllEightAccounts) {
  const int rounds = Rounds("BRAX_STRESS_ROUNDS", 3);
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    GameFolder folder;
    std::vector<std::string> scripts;
    for (int i = 0; i < 8; ++i) scripts.push_back(Register("p" + std::to_string(i)));
    for (const GameRun& run : PlayTogether(folder, scripts)) {
      ASSERT_EQ(run.status, 0) << run.stderr_text;
      EXPECT_EQ(run.Last()["reason"], "declined");
      EXPECT_NE(run.FindText("Saving..."), nullptr);
    }
    const auto accounts = Accounts(folder.Bytes("ACCOUNTS.DAT"));
    ASSERT_EQ(accounts.size(), 8u);
    for (int i = 0; i < 8; ++i) {
      const auto it = accounts.find("P" + std::to_string(i));
      ASSERT_NE(it, accounts.end()) << "P" << i << " was lost";
      EXPECT_EQ(it->second, std::make_pair(500, std::int16_t{1}));
    }
    EXPECT_EQ(folder.Bytes("BraxHigh.dat").size(), 220u);
  }
}

// ACE (20,000 dollars) and KING (30,000), three saves each so far.
void TwoRichPlayers(const GameFolder& folder) {
  Bytes file = AccountSlot(true, "ACE", "PW", 20000, 3, JulianDay(5, 28, 2026));
  const Bytes king = AccountSlot(true, "KING", "PW", 30000, 3, JulianDay(5, 28, 2026));
  file.insert(file.end(), king.begin(), king.end());
  folder.Write("ACCOUNTS.DAT", file);
}

// Logs in, bets, saves with Esc at the first decision, passes the board and
// says no to another visit.
// A save that fails takes one key more: the first declines another try, the
// second follows the word that the money is not kept.
std::string SaveAtOnce(const std::string& name, bool fails = false) {
  return PastTheIntro() + "line " + name +
         "\nline pw\nwait 2\nkey Enter\nline 2000\nwait 1\nkey Esc\nwait 1\nkey Enter\nwait "
         "1\n" +
         (fails ? "key Enter\nwait 1\n" : "") + "type n\n";
}

TEST(GamesTogether, TwoSavingAtOnceKeepTheirOwnMoneyAndBothStayOnTheBoard) {
  const int rounds = Rounds("BRAX_STRESS_ROUNDS", 5);
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    GameFolder folder;
    TwoRichPlayers(folder);
    for (const GameRun& run : PlayTogether(folder, {SaveAtOnce("ace"), SaveAtOnce("king")})) {
      ASSERT_EQ(run.status, 0) << run.stderr_text;
      EXPECT_EQ(run.Last()["reason"], "declined") << run.trace;
      EXPECT_NE(run.FindText("Saving..."), nullptr);
    }
    const auto accounts = Accounts(folder.Bytes("ACCOUNTS.DAT"));
    EXPECT_EQ(accounts.at("ACE"), std::make_pair(20000, std::int16_t{4}));
    EXPECT_EQ(accounts.at("KING"), std::make_pair(30000, std::int16_t{4}));
    const auto board = Board(folder.Bytes("BraxHigh.dat"));
    ASSERT_GE(board.size(), 2u);
    EXPECT_EQ(board[0], "KING");
    EXPECT_EQ(board[1], "ACE");
  }
}

TEST(FailedSave, LeavesTheBoardAlone) {
  GameFolder folder;
  TwoRichPlayers(folder);
  // A read-only file is never replaced, so ACE's Esc save fails.
  std::filesystem::permissions(folder / "ACCOUNTS.DAT", std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::group_read |
                                                            std::filesystem::perms::others_read);
  const auto before = folder.Bytes("ACCOUNTS.DAT");
  const GameRun run = folder.Play(SaveAtOnce("ace", /*fails=*/true));
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  EXPECT_EQ(run.Last()["reason"], "declined") << run.trace;
  EXPECT_NE(run.FindText("Brax could not write your money into his books!"), nullptr);
  EXPECT_NE(run.FindText("The money of this visit is not in Brax's books. Press any key..."),
            nullptr);
  EXPECT_NE(run.FindText("Would you like to continue playing(Y/N)?"), nullptr);
  // No board was written or shown for money the books do not hold.
  EXPECT_FALSE(std::filesystem::exists(folder / "BraxHigh.dat"));
  for (const Event* title : run.All("title")) EXPECT_NE((*title)["text"], "THE GOOD PLAYERS");
  EXPECT_EQ(folder.Bytes("ACCOUNTS.DAT"), before);
}

// The two players' file, whole: its two slots, each player once, with money
// as saved and at least the saves it had.
void ExpectWholeAccounts(const Bytes& bytes, const std::set<std::string>& names,
                         bool money_as_saved = true) {
  ASSERT_EQ(bytes.size(), 80u);
  const auto accounts = Accounts(bytes);
  for (const std::string& name : names) {
    ASSERT_EQ(accounts.count(name), 1u) << name;
    if (money_as_saved) {
      EXPECT_EQ(accounts.at(name).first, name == "ACE" ? 20000 : 30000) << name;
    }
    EXPECT_GT(accounts.at(name).first, 0) << name;
    EXPECT_GE(accounts.at(name).second, 3) << name;
  }
}

TEST(KilledWhileSaving, EveryStepOfEverySaveLeavesWholeFiles) {
  // ACE saves three times: the account, then the board, then, after Y and
  // a second login the same day (no welcome), the account again.
  const std::string script = PastTheIntro() +
                             "line ace\nline pw\nwait 2\nkey Enter\nline 2000\nwait 1\nkey Esc\n"
                             "wait 1\nkey Enter\nwait 1\ntype y\nline ace\nline pw\nwait 1.5\n"
                             "line 2000\nwait 1\nkey Esc\nwait 1\ntype n\n";
  for (const char* step : {"written", "synced", "renamed"}) {
    for (int save = 1; save <= 3; ++save) {
      SCOPED_TRACE(std::string(step) + " of save " + std::to_string(save));
      GameFolder folder;
      TwoRichPlayers(folder);
      const GameRun run =
          folder.Play(script, "2026-06-01 12:00:00",
                      "--kill-at-save " + std::string(step) + ":" + std::to_string(save));
      EXPECT_EQ(run.status, 128 + SIGKILL) << "the run was not stopped: " << run.Last()["ev"];
      ExpectWholeAccounts(folder.Bytes("ACCOUNTS.DAT"), {"ACE", "KING"});
      // The first save is whole or not there at all, never half.
      const std::int16_t plays = Accounts(folder.Bytes("ACCOUNTS.DAT")).at("ACE").second;
      EXPECT_TRUE(plays == 3 + (save > 1 || std::string(step) == "renamed") ||
                  plays == 4 + (save == 3 && std::string(step) == "renamed"))
          << plays;
      if (std::filesystem::exists(folder / "BraxHigh.dat")) {
        EXPECT_EQ(folder.Bytes("BraxHigh.dat").size(), 220u);
      }
      // A later game cleans up what the killed one left and saves as usual.
      const GameRun after = folder.Play(SaveAtOnce("king"), "2026-06-01 12:00:00", "", "-after");
      EXPECT_EQ(after.Last()["reason"], "declined") << after.trace;
      EXPECT_EQ(Accounts(folder.Bytes("ACCOUNTS.DAT")).at("KING").second, 4);
      for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path();
      }
    }
  }
}

// Kills at moments drawn from a fixed seed, over a visit that saves again and
// again.
TEST(KilledWhileSaving, AtRandomMomentsNoFileIsEverDamaged) {
  std::string script = PastTheIntro() + "line ace\nline pw\nwait 2\nkey Enter\n";
  for (int i = 0; i < 200; ++i)
    script +=
        "line 2000\nwait 1\nkey Esc\nwait 1\nkey Enter\nwait 1\ntype y\nline ace\nline pw\nwait "
        "1.5\n";
  const int kills = Rounds("BRAX_KILLS", 24);
  std::mt19937 pick(20261224);
  int inside_a_save = 0;  // kills that left a temporary file behind
  for (int k = 0; k < kills; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    GameFolder folder;
    TwoRichPlayers(folder);
    const std::string script_path = (folder / "script.txt").string();
    { std::ofstream(script_path) << script; }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const std::string dir = folder.path().string();
      const char* runner =
          std::getenv("BRAX_SCRIPT") ? std::getenv("BRAX_SCRIPT") : BRAX_SCRIPT_PATH;
      ::execl(runner, runner, "--dir", dir.c_str(), "--max-seconds", "100000", script_path.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + pick() % 60000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Hands dealt a 21 (no decision to save at) move the money on.
    ExpectWholeAccounts(folder.Bytes("ACCOUNTS.DAT"), {"ACE", "KING"}, false);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      if (entry.path().filename().string().find(".tmp-") != std::string::npos) ++inside_a_save;
    }
    if (std::filesystem::exists(folder / "BraxHigh.dat")) {
      EXPECT_EQ(folder.Bytes("BraxHigh.dat").size(), 220u);
    }
  }
  std::printf("%d of %d kills came in the middle of a save\n", inside_a_save, kills);
}

}  // namespace
}  // namespace brax::testing
