// Saves that several players or folders share: a group-shared folder used by
// players with different umasks, and two folders that reach one accounts file
// through a symbolic link.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "files/file_lock.hpp"
#include "records/accounts.hpp"
#include "records/high_score_file.hpp"
#include "records_fixture.hpp"

namespace brax {
namespace {

using testing::AccountSlot;
using testing::Bytes;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

namespace fs = std::filesystem;

// Lets several games work on one accounts file, in turn as different users or at once through a
// linked folder, then reads the file directly to see that no registration was lost or doubled.
// Users are played by child processes, since user id and umask belong to a whole process; the
// linked-folder games need neither and can run as threads. Games keep each other out only if they
// lock the same file, so lock files are checked too.
constexpr gid_t kPlayers = 4242;

// Follows links. A file that cannot be examined gives 0, which no test here expects, so a missing
// file fails the comparison.
mode_t ModeOf(const fs::path& file) {
  struct stat st;
  return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::set<std::string> InUseNames(const fs::path& accounts) {
  const Bytes bytes = ReadBytes(accounts);
  std::set<std::string> names;
  // Slots are 40 bytes apart but a record needs 36, so a last slot without its trailing 4 still
  // counts: 76 bytes hold two.
  for (std::size_t at = 0; at + 36 <= bytes.size(); at += 40) {
    if (bytes[at] == 0 && bytes[at + 1] == 0) continue;
    std::string name;
    for (std::size_t i = at + 2; i < at + 18 && bytes[i] != 0xFF; ++i)
      name += static_cast<char>(bytes[i]);
    EXPECT_TRUE(names.insert(name).second) << name << " holds two slots";
  }
  return names;
}

// Runs `play` in a child process as another user of the players' group, with
// that user's umask. The exit status: 0 when `play` succeeded.
int AsPlayer(uid_t uid, mode_t umask, const std::function<bool()>& play) {
  const pid_t child = ::fork();
  // The child leaves through _exit, which skips the destructors of the test objects it copied; the
  // parent learns the outcome from the exit status.
  if (child == 0) {
    const gid_t groups[] = {kPlayers};
    // setuid comes last: it gives up root, which the two group calls need. Status 3 keeps a failed
    // setup apart from a failed play, which is 1.
    if (::setgroups(1, groups) != 0 || ::setgid(kPlayers) != 0 || ::setuid(uid) != 0) ::_exit(3);
    ::umask(umask);
    ::_exit(play() ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A newcomer registers, saves, and writes the board, as a visit would.
bool RegisterAndSave(const fs::path& folder, const std::string& name) {
  HeadlessPlatform platform;
  Game game(platform, folder);
  const NewAccountResult added = AddNewAccount(game, name, "PW");
  if (added.slot == 0) return false;
  // Login is not used here, so the owner is filled in by hand to match the slot just added.
  game.account_owner = testing::Owner(name, "PW");
  if (TrySaveAccount(game, added.slot, 900) != SaveOutcome::Saved) return false;
  return ChangeHighScores(game, [](HighScoreTable&) { return true; });
}

TEST(GroupFolder, PlayersWithAStrictUmaskAndWithoutOneBothRegisterAndSave) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to play as two other users";
  TempDir dir;
  const fs::path folder = dir.path();
  // The shared setup: a setgid folder of the players' group, an accounts
  // file only the group may use, a board all may read.
  ASSERT_EQ(::chown(folder.c_str(), 0, kPlayers), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 02770), 0);
  for (const auto& [name, mode] : {std::pair{"ACCOUNTS.DAT", 0660}, {"BraxHigh.dat", 0664}}) {
    WriteBytes(folder / name, {});
    ASSERT_EQ(::chown((folder / name).c_str(), 0, kPlayers), 0);
    ASSERT_EQ(::chmod((folder / name).c_str(), static_cast<mode_t>(mode)), 0);
  }

  // Umask 077 strips group access from the files this player creates, so the next player depends
  // on modes being set explicitly.
  EXPECT_EQ(AsPlayer(4243, 077, [&] { return RegisterAndSave(folder, "STRICT"); }), 0);
  // What the first player made may be opened by the group, whatever its umask.
  EXPECT_EQ(ModeOf(folder / "ACCOUNTS.DAT.lock"), 0440u);
  // Lock files take the read bits of the file they guard: 0664 gives 0444, as 0660 gave 0440.
  EXPECT_EQ(ModeOf(folder / "BraxHigh.dat.lock"), 0444u);
  EXPECT_EQ(AsPlayer(4244, 022, [&] { return RegisterAndSave(folder, "EASY"); }), 0);

  EXPECT_EQ(InUseNames(folder / "ACCOUNTS.DAT"), (std::set<std::string>{"STRICT", "EASY"}));
  EXPECT_EQ(ModeOf(folder / "ACCOUNTS.DAT"), 0660u);
  EXPECT_EQ(ModeOf(folder / "BraxHigh.dat"), 0664u);
  struct stat st;
  ASSERT_EQ(::stat((folder / "ACCOUNTS.DAT").c_str(), &st), 0);
  EXPECT_EQ(st.st_gid, kPlayers);
}

TEST(GroupFolder, ALockFileAStrictUmaskMadeEarlierIsOpenedUpByItsOwner) {
  TempDir dir;
  const fs::path accounts = dir.path() / "ACCOUNTS.DAT";
  WriteBytes(accounts, AccountSlot(-1, "BOB", "PW"));
  ASSERT_EQ(::chmod(accounts.c_str(), 0660), 0);
  WriteBytes(LockFileFor(accounts), {});
  ASSERT_EQ(::chmod(LockFileFor(accounts).c_str(), 0600), 0);
  EXPECT_NE(LockWithFlock(accounts, 0), nullptr);
  // The owner's write bit stays and the group gains the read bit that the accounts file's 0660
  // allows: 0600 | 0440 is 0640.
  EXPECT_EQ(ModeOf(LockFileFor(accounts)), 0640u);
}

class LinkedFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(a);
    fs::create_directory(b);
    WriteBytes(a / "ACCOUNTS.DAT", AccountSlot(-1, "FIRST", "PW"));
    fs::create_symlink("../a/ACCOUNTS.DAT", b / "ACCOUNTS.DAT");
  }
  TempDir dir;
  const fs::path a = dir.path() / "a", b = dir.path() / "b";
};

TEST_F(LinkedFolders, TheLockGuardsTheFileTheLinkLeadsTo) {
  // A game in folder a holds the books.
  const std::unique_ptr<HeldLock> held = LockWithFlock(a / "ACCOUNTS.DAT", 0);
  ASSERT_NE(held, nullptr);
  HeadlessPlatform::Options options;
  // The lock stays held for the whole test, so a short wait only makes the refusal come sooner.
  options.lock_wait_seconds = 0.05;
  HeadlessPlatform platform(options);
  Game in_b(platform, b);
  EXPECT_EQ(AddNewAccount(in_b, "SECOND", "PW").slot, 0);
  // A lock beside the link would be a different file from the one held in a, and would not keep
  // the two games apart.
  EXPECT_FALSE(fs::exists(b / "ACCOUNTS.DAT.lock"));
  EXPECT_EQ(InUseNames(a / "ACCOUNTS.DAT"), (std::set<std::string>{"FIRST"}));
}

TEST_F(LinkedFolders, GamesInBothFoldersKeepEveryRegistration) {
  constexpr int kGamesEachSide = 2, kNamesEach = 2;
  const char* more = std::getenv("BRAX_STRESS_ROUNDS");
  // By default, 5 rounds of 4 games with 2 names each add 40 names to FIRST. Text that is not a
  // number makes atoi return 0, and then no round runs.
  const int rounds = more ? std::atoi(more) : 5;
  std::set<std::string> expected{"FIRST"};
  for (int round = 0; round < rounds; ++round) {
    std::vector<std::thread> games;
    for (int g = 0; g < 2 * kGamesEachSide; ++g) {
      std::vector<std::string> names;
      for (int n = 0; n < kNamesEach; ++n) {
        names.push_back("R" + std::to_string(round) + "G" + std::to_string(g) + "N" +
                        std::to_string(n));
        expected.insert(names.back());
      }
      // Even games use a and odd ones b. The names are copied because the vector ends with this
      // pass of the loop while the thread runs on.
      games.emplace_back([folder = g % 2 == 0 ? a : b, names] {
        HeadlessPlatform platform;
        Game game(platform, folder);
        for (const std::string& name : names) AddNewAccount(game, name, "PW");
      });
    }
    for (std::thread& game : games) game.join();
  }
  EXPECT_EQ(InUseNames(a / "ACCOUNTS.DAT"), expected);
  EXPECT_TRUE(fs::is_symlink(b / "ACCOUNTS.DAT"));
}

}  // namespace
}  // namespace brax
