#include "records/accounts.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "records/day_number.hpp"
#include "records_fixture.hpp"

namespace brax {
namespace {

using testing::AccountSlot;
using testing::At16;
using testing::At32;
using testing::AtFloat;
using testing::Bytes;
using testing::Concat;
using testing::FreeSlot;
using testing::ReadBytes;
using testing::Session;
using testing::TempDir;
using testing::WriteBytes;

class AccountsTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir.path() / "ACCOUNTS.DAT"; }
  Bytes OnDisk() const { return ReadBytes(File()); }
  // Slot n (from 1) of the file on disk, its 36 record bytes.
  Bytes SlotOnDisk(int n) const {
    const Bytes all = OnDisk();
    // Slot 2 starts at byte 40. The last slot may lack its four spare bytes, so just the 36 record
    // bytes are copied.
    const std::size_t at = 40 * static_cast<std::size_t>(n - 1);
    return Bytes(all.begin() + at, all.begin() + at + 36);
  }
  static Bytes Record(Bytes slot) {
    slot.resize(36);
    return slot;
  }

  TempDir dir;
  Session s{dir.path()};
};

TEST_F(AccountsTest, FirstAccountPreallocatesOneHundredTwentyEightSlots) {
  ASSERT_EQ(AddAccount(s.game, "BOB", "PW"), 1);
  const Bytes file = OnDisk();
  ASSERT_EQ(file.size(), 5116u);  // 40 x 127 + 36
  EXPECT_EQ(SlotOnDisk(1), Record(AccountSlot(-1, "BOB", "PW", 500, 0, 0.0f)));
  // A zero flag marks a slot as free, so zero bytes are all that the other 127 slots need.
  EXPECT_EQ(Bytes(file.begin() + 40, file.end()), Bytes(5116 - 40, 0));
}

TEST_F(AccountsTest, NewAccountTakesTheFirstSlotNotInUse) {
  struct Case {
    const char* what;
    Bytes file;
    std::int16_t slot;
    // A slot taken inside the file leaves the length alone; one added at the end stops after its
    // 36 record bytes, so slot 129 gives 40 x 128 + 36 = 5156.
    std::size_t length_after;
  };
  Bytes full;
  for (int n = 1; n <= 128; ++n) {
    Bytes slot = AccountSlot(-1, "P" + std::to_string(n), "X");
    if (n == 128) slot.resize(36);  // as this game leaves the file
    full = Concat({full, slot});
  }
  const Case cases[] = {
      {"slot 3 released",
       Concat({AccountSlot(-1, "A", "X"), AccountSlot(-1, "B", "X"), AccountSlot(0, "C", "X"),
               AccountSlot(-1, "D", "X")}),
       3, 160},
      {"all 128 in use", full, 129, 5156},
      {"any flag but -1 is free here",
       Concat({AccountSlot(-1, "A", "X"), AccountSlot(1, "B", "X")}), 2, 80},
      {"the file ends inside slot 2", Concat({AccountSlot(-1, "A", "X"), Bytes{0xFF, 0xFF, 'Z'}}),
       3, 116},
  };
  for (const Case& c : cases) {
    WriteBytes(File(), c.file);
    EXPECT_EQ(AddAccount(s.game, "NEW", "PW"), c.slot) << c.what;
    EXPECT_EQ(OnDisk().size(), c.length_after) << c.what;
    EXPECT_EQ(SlotOnDisk(c.slot), Record(AccountSlot(-1, "NEW", "PW"))) << c.what;
    // Everything in front of the new slot is as it was.
    const Bytes after = OnDisk();
    // For the file cut inside slot 2 this is min(43, 80) = 43: the broken slot is skipped, its
    // three bytes stay, and slot 3 starts at byte 80.
    const std::size_t kept = std::min<std::size_t>(c.file.size(), 40u * (c.slot - 1));
    EXPECT_EQ(Bytes(after.begin(), after.begin() + kept),
              Bytes(c.file.begin(), c.file.begin() + kept))
        << c.what;
  }
}

TEST_F(AccountsTest, FindAccountMatchesExactlyAmongInUseSlots) {
  WriteBytes(File(), Concat({AccountSlot(0, "GONE", "X"),     // released, name still there
                             AccountSlot(-1, "ALICE", "X"),   //
                             AccountSlot(-1, "ALICE", "Y"),   // a twin never logged into
                             AccountSlot(7, "ODDFLAG", "X"),  // any flag but 0 is in use
                             AccountSlot(-1, " BOB ", "X")}));
  struct Case {
    const char* name;
    std::int16_t slot;
  };
  const Case cases[] = {
      {"ALICE", 2},   {"alice", 0}, {"ALICE ", 0}, {"GONE", 0},
      {"ODDFLAG", 4}, {" BOB ", 5}, {"BOB", 0},    {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FindAccount(s.game, c.name), c.slot) << c.name;
}

// Every slot counts: a second BEYOND in a lower free slot would be the one
// every login of BEYOND finds, and the first one's money gone for good.
TEST_F(AccountsTest, NameTakenLooksAtEverySlotOfTheFile) {
  Bytes file;
  for (int n = 1; n <= 130; ++n) file = Concat({file, FreeSlot()});
  auto put = [&](int slot, const Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), file.begin() + 40 * (slot - 1));
  };
  put(128, AccountSlot(-1, "LAST", "X"));
  put(129, AccountSlot(-1, "BEYOND", "X"));
  put(5, AccountSlot(0, "FREED", "X"));
  WriteBytes(File(), file);
  EXPECT_TRUE(NameTaken(s.game, "LAST"));
  EXPECT_TRUE(NameTaken(s.game, "BEYOND"));
  EXPECT_EQ(FindAccount(s.game, "BEYOND"), 129);
  EXPECT_EQ(AddNewAccount(s.game, "BEYOND", "Y").slot, 0);
  EXPECT_EQ(FindAccount(s.game, "BEYOND"), 129);
  EXPECT_FALSE(NameTaken(s.game, "FREED"));
  EXPECT_FALSE(NameTaken(s.game, "last"));
}

TEST_F(AccountsTest, SaveAccountStoresMoneyCountsThePlayAndStampsToday) {
  WriteBytes(File(),
             Concat({AccountSlot(-1, "A", "PA"), AccountSlot(-1, "BOB", "PW", 500, 6, 1.0f)}));
  testing::LogInAt(s.game, 2);
  SaveAccount(s.game, 2, 12345);
  Bytes slot = SlotOnDisk(2);
  EXPECT_EQ(At32(slot, 26), 12345);
  EXPECT_EQ(At16(slot, 30), 7);
  EXPECT_EQ(AtFloat(slot, 32), 2461193.0f);                 // 1 June 2026, the session's date
  const Bytes kept = Record(AccountSlot(-1, "BOB", "PW"));  // flag, name and password
  EXPECT_EQ(Bytes(slot.begin(), slot.begin() + 26), Bytes(kept.begin(), kept.begin() + 26));
  EXPECT_EQ(SlotOnDisk(1), Record(AccountSlot(-1, "A", "PA")));

  // A second save the same day: one more play, the same day.
  SaveAccount(s.game, 2, 99);
  slot = SlotOnDisk(2);
  EXPECT_EQ(At32(slot, 26), 99);
  EXPECT_EQ(At16(slot, 30), 8);
  EXPECT_EQ(AtFloat(slot, 32), 2461193.0f);
  EXPECT_TRUE(s.seen.texts.empty());  // nothing to report
}

TEST_F(AccountsTest, PlaysWrapAroundAtSixteenBits) {
  WriteBytes(File(), AccountSlot(-1, "BOB", "PW", 500, 32767));
  testing::LogInAt(s.game, 1);
  SaveAccount(s.game, 1, 1);
  EXPECT_EQ(At16(SlotOnDisk(1), 30), -32768);
}

TEST_F(AccountsTest, SaveKeepsBytesThisGameNeverWrites) {
  // A file made elsewhere: the spare four bytes of each slot hold something.
  const Bytes before = Concat(
      {AccountSlot(-1, "A", "X", 1, 0, 0.0f, 0xAA), AccountSlot(-1, "B", "X", 2, 0, 0.0f, 0xBB)});
  WriteBytes(File(), before);
  testing::LogInAt(s.game, 1);
  SaveAccount(s.game, 1, 50);
  const Bytes after = OnDisk();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(Bytes(after.begin() + 36, after.end()), Bytes(before.begin() + 36, before.end()));
}

TEST_F(AccountsTest, ReleaseFreesTheSlotForNewAccounts) {
  WriteBytes(File(), Concat({AccountSlot(-1, "A", "X"), AccountSlot(-1, "BROKE", "PW", 0, 3, 5.0f),
                             AccountSlot(-1, "C", "X")}));
  testing::LogInAt(s.game, 2);
  ReleaseAccount(s.game, 2);
  EXPECT_EQ(At16(SlotOnDisk(2), 0), 0);
  // Nothing of the gone player stays behind.
  EXPECT_EQ(SlotOnDisk(2), Bytes(36, 0));
  EXPECT_EQ(FindAccount(s.game, "BROKE"), 0);
  EXPECT_FALSE(NameTaken(s.game, "BROKE"));
  EXPECT_EQ(SlotOnDisk(1), Record(AccountSlot(-1, "A", "X")));
  EXPECT_EQ(SlotOnDisk(3), Record(AccountSlot(-1, "C", "X")));
  EXPECT_EQ(AddAccount(s.game, "BROKE", "NEW"), 2);
}

TEST_F(AccountsTest, ReadAccountGivesZerosBeyondTheEnd) {
  WriteBytes(File(), Bytes{0xFF, 0xFF, 'A', 'B'});
  const AccountRecord partial = ReadAccount(s.game, 1);
  EXPECT_EQ(partial.InUse, -1);
  EXPECT_EQ(partial.Name, std::string("AB") + std::string(14, '\0'));
  EXPECT_EQ(partial.Money, 0);
  // Slot 300 lies wholly outside the file and reads with flag 0, like a free slot, instead of
  // failing.
  const AccountRecord beyond = ReadAccount(s.game, 300);
  EXPECT_EQ(beyond.InUse, 0);
  EXPECT_EQ(beyond.LastDay, 0.0f);
  EXPECT_EQ(OnDisk().size(), 4u);  // reading changes nothing
}

TEST_F(AccountsTest, TheFileIsReadableByItsOwnerOnly) {
  struct stat st;
  // Whatever the umask: the loosest, or one that would lock the owner out.
  for (const mode_t mask : {0000, 0277}) {
    std::filesystem::remove(File());
    const mode_t old_mask = ::umask(mask);
    AddAccount(s.game, "BOB", "PW");
    ::umask(old_mask);
    ASSERT_EQ(::stat(File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << std::oct << mask;
  }

  // A file its owner opened to a group (a shared folder) keeps that; one
  // left open to all keeps nothing for others, since it holds passwords.
  testing::LogInAt(s.game, 1);
  const std::pair<mode_t, mode_t> modes[] = {
      {0660, 0660}, {0640, 0640}, {0666, 0660}, {0644, 0640}, {0606, 0600}};
  for (const auto& [before, after] : modes) {
    ::chmod(File().c_str(), before);
    EXPECT_TRUE(SaveAccount(s.game, 1, 700));
    ASSERT_EQ(::stat(File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, after) << std::oct << before;
  }
}

TEST_F(AccountsTest, ChangesLeaveNoTemporaryFileBehind) {
  AddAccount(s.game, "BOB", "PW");
  testing::LogInAt(s.game, 1);
  SaveAccount(s.game, 1, 700);
  ReleaseAccount(s.game, 1);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ACCOUNTS.DAT", "ACCOUNTS.DAT.lock"}));
}

TEST_F(AccountsTest, TheFileIsFoundWhateverTheCaseOfItsName) {
  WriteBytes(dir.path() / "Accounts.dat", AccountSlot(-1, "BOB", "PW", 321));
  EXPECT_EQ(FindAccount(s.game, "BOB"), 1);
  testing::LogInAt(s.game, 1);
  SaveAccount(s.game, 1, 654);
  EXPECT_FALSE(
      std::filesystem::exists(File()));  // the existing file was changed, not a new one made
  EXPECT_EQ(At32(ReadBytes(dir.path() / "Accounts.dat"), 26), 654);
}

}  // namespace
}  // namespace brax
