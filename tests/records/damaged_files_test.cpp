// Accounts files this game would never write: the game plays on, reads what
// it can and never writes over an account it could not read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "records/accounts.hpp"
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

class DamagedAccountsTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir.path() / "ACCOUNTS.DAT"; }

  TempDir dir;
  Session s{dir.path()};
};

TEST_F(DamagedAccountsTest, NamesWithoutTerminatorAreFoundByTheirText) {
  Bytes blanks = AccountSlot(-1, "", "PW");
  const std::string padded = "BOB             ";  // no 0xFF at all
  std::copy(padded.begin(), padded.end(), blanks.begin() + 2);
  Bytes full = AccountSlot(-1, "", "PW");
  const std::string sixteen = "ABCDEFGHIJKLMNOP";
  std::copy(sixteen.begin(), sixteen.end(), full.begin() + 2);
  WriteBytes(File(), Concat({blanks, full}));

  EXPECT_EQ(FindAccount(s.game, "BOB"), 1);
  EXPECT_EQ(FindAccount(s.game, "ABCDEFGHIJKLMNOP"), 2);
  EXPECT_TRUE(NameTaken(s.game, "BOB"));
}

TEST_F(DamagedAccountsTest, FilesOfMoreThan819SlotsStillWork) {
  Bytes file;
  for (int n = 1; n <= 900; ++n)
    file = Concat({file, AccountSlot(-1, "P" + std::to_string(n), "X")});
  WriteBytes(File(), file);

  EXPECT_EQ(FindAccount(s.game, "P850"), 850);
  testing::LogInAt(s.game, 850);
  SaveAccount(s.game, 850, 4242);
  EXPECT_EQ(At32(ReadBytes(File()), 40 * 849 + 26), 4242);
  EXPECT_EQ(AddAccount(s.game, "NEW", "PW"), 901);
  const Bytes after = ReadBytes(File());
  EXPECT_EQ(after.size(), 40u * 900 + 36);
  EXPECT_EQ(At16(after, 40 * 900), -1);
}

TEST_F(DamagedAccountsTest, SlotsBeyondTheLastSixteenBitNumberAreKeptButUnused) {
  Bytes file;
  file.reserve(40u * 32768);
  const Bytes one = AccountSlot(-1, "P", "X");
  for (int n = 1; n <= 32768; ++n) file.insert(file.end(), one.begin(), one.end());
  const Bytes last = AccountSlot(-1, "HIDDEN", "X");
  std::copy(last.begin(), last.end(), file.end() - 40);
  WriteBytes(File(), file);

  EXPECT_EQ(FindAccount(s.game, "HIDDEN"), 0);
  EXPECT_EQ(AddAccount(s.game, "NEW", "PW"), 0);  // no free slot left to give
  EXPECT_EQ(ReadBytes(File()), file);
  testing::LogInAt(s.game, 32767);
  SaveAccount(s.game, 32767, 1);
  const Bytes after = ReadBytes(File());
  ASSERT_EQ(after.size(), file.size());
  EXPECT_EQ(At32(after, 40 * 32766 + 26), 1);
  EXPECT_EQ(Bytes(after.end() - 40, after.end()), last);
}

// A file the game cannot read to its end: a directory in its place, or a file
// too large to take in whole.
class UnreadableAccountsTest : public DamagedAccountsTest {
 protected:
  void MakeDirectory() { std::filesystem::create_directory(File()); }
  void MakeHuge() {
    WriteBytes(File(), AccountSlot(-1, "BOB", "PW", 777));
    std::filesystem::resize_file(File(), kMaxDataFileBytes + 40);
  }
};

TEST_F(UnreadableAccountsTest, NothingIsWrittenOverIt) {
  MakeHuge();
  const auto size = std::filesystem::file_size(File());
  EXPECT_EQ(AddAccount(s.game, "NEW", "PW"), 0);
  testing::LogInAt(s.game, 1);
  ReleaseAccount(s.game, 1);
  s.platform.Type(testing::kGoOnUnsaved);
  testing::LogInAt(s.game, 1);
  SaveAccount(s.game, 1, 5);
  EXPECT_EQ(std::filesystem::file_size(File()), size);
  const Bytes head = [&] {
    Bytes all = ReadBytes(File());
    return Bytes(all.begin(), all.begin() + 40);
  }();
  EXPECT_EQ(head, AccountSlot(-1, "BOB", "PW", 777));
  // What could be read still reads.
  EXPECT_EQ(FindAccount(s.game, "BOB"), 1);
}

TEST_F(UnreadableAccountsTest, AFailedSaveIsReportedNotPassedOff) {
  MakeDirectory();
  s.platform.Type(testing::kGoOnUnsaved);
  testing::LogInAt(s.game, 1);
  SaveAccount(s.game, 1, 5);
  EXPECT_NE(s.seen.Find("could not write your money"), nullptr);
  EXPECT_TRUE(s.platform.script_done());  // the key was waited for
  EXPECT_TRUE(std::filesystem::is_directory(File()));
  EXPECT_EQ(ReadAccount(s.game, 1).InUse, 0);
}

TEST_F(UnreadableAccountsTest, LoginSaysSoAndOffersTheNamePromptAgain) {
  MakeDirectory();
  s.platform.Type("bob\r");
  s.platform.Type("x");    // dismisses the notice
  s.platform.Type("\ry");  // then quits at the name prompt
  try {
    Login(s.game);
    FAIL() << "Login returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, EndReason::QuitAtLogin);
  }
  EXPECT_NE(s.seen.Find("can't read his account books"), nullptr);
  EXPECT_EQ(s.seen.Find("You must have an account"), nullptr);  // not taken for an empty file
  EXPECT_TRUE(std::filesystem::is_directory(File()));
}

TEST_F(DamagedAccountsTest, AFailedWriteLeavesTheOldFileWhole) {
  const Bytes before = AccountSlot(-1, "BOB", "PW", 100);
  WriteBytes(File(), before);
  // A read-only file is left alone, whoever runs the game.
  ::chmod(File().c_str(), 0400);
  s.platform.Type(testing::kGoOnUnsaved);
  testing::LogInAt(s.game, 1);
  SaveAccount(s.game, 1, 999);
  EXPECT_EQ(ReadBytes(File()), before);
  EXPECT_NE(s.seen.Find("could not write your money"), nullptr);
  EXPECT_EQ(AddAccount(s.game, "NEW", "PW"), 0);
  EXPECT_EQ(ReadBytes(File()), before);
}

}  // namespace
}  // namespace brax
