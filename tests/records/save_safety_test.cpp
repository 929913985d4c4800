// What a save does with files and folders a careless player or a damaged
// disk can leave: FIFOs, read-only files, shared folders, links, a full disk,
// stale temporary files, and names holding the field terminator.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/file_lock.hpp"
#include "records/accounts.hpp"
#include "records/high_scores.hpp"
#include "records/login.hpp"
#include "records_fixture.hpp"

namespace brax {
namespace {

using testing::AccountSlot;
using testing::At16;
using testing::At32;
using testing::Bytes;
using testing::Concat;
using testing::ReadBytes;
using testing::Session;
using testing::TempDir;
using testing::WriteBytes;

namespace fs = std::filesystem;

// Puts a real folder into an awkward state, runs SaveAccount, UpdateHighScores or Login on it,
// then checks the bytes, modes and file names left on disk. A refused save has to do two things:
// leave the data files as they were and show a message. The fixture's session covers both ends,
// with scripted keys going in and a log of the screen coming out. Keys are queued before the call
// that asks for them.
constexpr char kMoneyTrouble[] = "Brax could not write your money into his books!";
constexpr char kBoardTrouble[] = "Brax could not write your score on his board! Press any key...";

class SaveSafetyTest : public ::testing::Test {
 protected:
  fs::path Accounts() const { return dir.path() / "ACCOUNTS.DAT"; }
  fs::path Board() const { return dir.path() / "BraxHigh.dat"; }
  // BOB in slot 1 with 100 dollars and one save, and the game logged in as him.
  Bytes OneAccount() {
    // Nothing is written here: the caller stores the returned slot. Money sits at offset 26 (2 for
    // the in-use word, 16 for the name, 8 for the password) and the save count at 30.
    const Bytes bytes = AccountSlot(-1, "BOB", "PW", 100, 1);
    s.game.state.PlayerName = "BOB";
    s.game.state.AccountNumber = 1;
    s.game.account_owner = testing::Owner("BOB", "PW");
    return bytes;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no fixed order, so they are sorted to be compared as a
    // whole list.
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
  // Declared after dir because members are built in this order and the session's game needs the
  // path; it is also torn down first.
  Session s{dir.path()};
};

TEST_F(SaveSafetyTest, AFifoInPlaceOfEitherFileNeitherHangsNorIsReplaced) {
  // Opening a FIFO normally blocks until something opens its other end, and here nothing does, so
  // a plain open in the save would hang the test.
  ASSERT_EQ(::mkfifo(Accounts().c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(Board().c_str(), 0600), 0);
  s.game.state.PlayerName = "BOB";
  s.game.state.Money = 20000;
  s.game.state.AccountNumber = 1;
  // Two keys answer the failed account save and the y answers the board's message.
  s.platform.Type(std::string(testing::kGoOnUnsaved) + "y");
  EXPECT_FALSE(SaveAccount(s.game, 1, 20000));
  EXPECT_NE(s.seen.Find(kMoneyTrouble), nullptr);
  UpdateHighScores(s.game);
  EXPECT_NE(s.seen.Find(kBoardTrouble), nullptr);
  struct stat st;
  ASSERT_EQ(::lstat(Accounts().c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::lstat(Board().c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(SaveSafetyTest, AReadOnlyFileIsLeftAloneWithAMessage) {
  WriteBytes(Accounts(), OneAccount());
  // Renaming a new file over this one would need write permission on the folder only, so the mode
  // does not by itself keep a replacement out.
  ASSERT_EQ(::chmod(Accounts().c_str(), 0444), 0);
  const Bytes before = ReadBytes(Accounts());
  s.platform.Type(testing::kGoOnUnsaved);
  EXPECT_FALSE(SaveAccount(s.game, 1, 700));
  EXPECT_TRUE(s.seen.Printed(17, 1, kMoneyTrouble));
  EXPECT_EQ(ReadBytes(Accounts()), before);
  struct stat st;
  ASSERT_EQ(::stat(Accounts().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
}

TEST_F(SaveSafetyTest, AFileInASharedFolderKeepsItsGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file another group";
  WriteBytes(Accounts(), OneAccount());
  ASSERT_EQ(::chown(Accounts().c_str(), 0, 4242), 0);
  ASSERT_EQ(::chmod(Accounts().c_str(), 0660), 0);
  EXPECT_TRUE(SaveAccount(s.game, 1, 700));
  struct stat st;
  ASSERT_EQ(::stat(Accounts().c_str(), &st), 0);
  EXPECT_EQ(st.st_gid, 4242u);
  EXPECT_EQ(st.st_mode & 07777, 0660u);
  EXPECT_EQ(At32(ReadBytes(Accounts()), 26), 700);
}

TEST_F(SaveSafetyTest, ALinkIsFollowedAndItsTargetReceivesTheSave) {
  const fs::path elsewhere = dir.path() / "elsewhere";
  fs::create_directory(elsewhere);
  WriteBytes(elsewhere / "books.dat", OneAccount());
  fs::create_symlink("elsewhere/books.dat", Accounts());
  EXPECT_TRUE(SaveAccount(s.game, 1, 700));
  // A rename onto the link's own path would have put a plain file in its place.
  EXPECT_TRUE(fs::is_symlink(Accounts()));
  const Bytes after = ReadBytes(elsewhere / "books.dat");
  EXPECT_EQ(At32(after, 26), 700);
  EXPECT_EQ(At16(after, 30), 2);
  // The temporary file went beside the target and is gone.
  for (const auto& entry : fs::directory_iterator(elsewhere))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
}

TEST_F(SaveSafetyTest, ALinkSomeoneElsePlantedInAFolderOthersWriteIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant another user's link";
  const fs::path victim = dir.path() / "victim.dat";
  WriteBytes(victim, OneAccount());
  const Bytes before = ReadBytes(victim);
  fs::create_symlink("victim.dat", Accounts());
  // lchown changes the link itself; chown would follow it and give the victim file away instead.
  ASSERT_EQ(::lchown(Accounts().c_str(), 4242, 4242), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  s.platform.Type(testing::kGoOnUnsaved);
  EXPECT_FALSE(SaveAccount(s.game, 1, 700));
  EXPECT_NE(s.seen.Find(kMoneyTrouble), nullptr);
  EXPECT_EQ(ReadBytes(victim), before);
  EXPECT_TRUE(fs::is_symlink(Accounts()));
  // Nor does the link make the player create a lock file where it points.
  EXPECT_FALSE(fs::exists(dir.path() / "victim.dat.lock"));
}

TEST_F(SaveSafetyTest, AFullDiskLeavesBothFilesAsTheyWereAndSaysSo) {
  // Two slots make 80 bytes, so a rewritten accounts file cannot fit under the 64-byte limit set
  // below.
  WriteBytes(Accounts(), Concat({OneAccount(), AccountSlot(0, "", "")}));
  const Bytes accounts = ReadBytes(Accounts());
  // No file may grow past 64 bytes: every replacement fails to be written.
  struct rlimit old_limit;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct rlimit small = old_limit;
  // Only the soft limit drops. A process without privileges may not raise its hard limit again, so
  // lowering that would prevent the restore.
  small.rlim_cur = 64;
  // The default action of SIGXFSZ ends the process; with the signal ignored, the write fails with
  // an error instead.
  const auto old_signal = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  s.game.state.Money = 20000;
  s.platform.Type(std::string(testing::kGoOnUnsaved) + "y");
  // The result is kept and checked after the limit is restored, because the limit covers every
  // file the process writes, test reports included.
  const bool saved = SaveAccount(s.game, 1, 20000);
  UpdateHighScores(s.game);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_signal);

  EXPECT_FALSE(saved);
  EXPECT_NE(s.seen.Find(kMoneyTrouble), nullptr);
  EXPECT_NE(s.seen.Find(kBoardTrouble), nullptr);
  EXPECT_EQ(ReadBytes(Accounts()), accounts);
  EXPECT_FALSE(fs::exists(Board()));
  for (const std::string& name : Names()) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

TEST_F(SaveSafetyTest, StaleTemporaryFilesAreClearedAndNothingElse) {
  WriteBytes(Accounts(), OneAccount());
  // Only the first name goes: it is the saved file's name plus .tmp- and six characters. The
  // second has seven, the third has no suffix, and the last two start with other names.
  for (const char* name : {"ACCOUNTS.DAT.tmp-Ab3xY9", "ACCOUNTS.DAT.tmp-toolong",
                           "ACCOUNTS.DAT.tmp", "BraxHigh.dat.tmp-Ab3xY9", "notes.tmp-Ab3xY9"}) {
    WriteBytes(dir.path() / name, Bytes{1});
  }
  EXPECT_TRUE(SaveAccount(s.game, 1, 700));
  EXPECT_EQ(Names(), (std::vector<std::string>{"ACCOUNTS.DAT", "ACCOUNTS.DAT.lock",
                                               "ACCOUNTS.DAT.tmp", "ACCOUNTS.DAT.tmp-toolong",
                                               "BraxHigh.dat.tmp-Ab3xY9", "notes.tmp-Ab3xY9"}));
}

TEST_F(SaveSafetyTest, ANameTypedWithTheTerminatorByteFindsItsAccountAgain) {
  // 0xFF (a non-breaking space on a PC layout) is passed over where a name or
  // password is typed, so "B<FF>OB" registers as BOB and logs in as BOB.
  s.platform.Type("b\xFFob\rb\xFFob\rp\xFFw\ry");
  s.platform.AddSteps({ScriptStep{ScriptStep::Kind::Delay, {}, {}, 3.0}});
  Login(s.game);
  EXPECT_EQ(s.game.state.PlayerName, "BOB");
  const Bytes bytes = ReadBytes(Accounts());
  ASSERT_GE(bytes.size(), 40u);
  // Stored as typed, the field would hold B, 0xFF, O, B and read back as just B.
  EXPECT_EQ(std::string(bytes.begin() + 2, bytes.begin() + 6), "BOB\xFF");
  EXPECT_EQ(std::string(bytes.begin() + 18, bytes.begin() + 21), "PW\xFF");

  Session again{dir.path()};
  again.platform.Type("bob\rpw\r");
  Login(again.game);
  EXPECT_EQ(again.game.state.AccountNumber, 1);
  EXPECT_EQ(again.game.state.Money, 500);
}

TEST_F(SaveSafetyTest, ASaveThatWaitsTooLongForTheLockGivesUpAndSaysSo) {
  WriteBytes(Accounts(), OneAccount());
  const Bytes before = ReadBytes(Accounts());
  // Another game holds the books and never lets go.
  const std::unique_ptr<HeldLock> other = LockWithFlock(dir.path() / "ACCOUNTS.DAT", 0);
  // flock ties a lock to one opening of the file, so this one shuts out the save even though both
  // run in one process.
  ASSERT_NE(other, nullptr);
  s.platform.Type(testing::kGoOnUnsaved);
  const double virtual_before = s.platform.elapsed();
  EXPECT_FALSE(SaveAccount(s.game, 1, 700));
  EXPECT_NE(s.seen.Find(kMoneyTrouble), nullptr);
  EXPECT_EQ(ReadBytes(Accounts()), before);
  // The wait was in real time: the game's own clock moved only for the key.
  EXPECT_LT(s.platform.elapsed() - virtual_before, 1.0);
}

}  // namespace
}  // namespace brax
