// One account open in two windows: whatever one window does to the slot, the
// other's save or release never lands in the account a newcomer made there.
// And a save that could not be made can be tried again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "files/file_lock.hpp"
#include "records/accounts.hpp"
#include "records/login.hpp"
#include "records_fixture.hpp"

namespace brax {
namespace {

using testing::AccountSlot;
using testing::At16;
using testing::At32;
using testing::Bytes;
using testing::ReadBytes;
using testing::Session;
using testing::TempDir;
using testing::WriteBytes;

namespace fs = std::filesystem;

constexpr char kUnsaved[] = "Brax could not write your money into his books! Press any key...";
constexpr char kTryAgain[] = "Press R to try again, any other key to go on without saving.";
constexpr char kNotKept[] = "The money of this visit is not in Brax's books. Press any key...";

void LogIn(Session& window, const std::string& name, const std::string& password) {
  window.platform.Type(name + "\r" + password + "\r");
  Login(window.game);
}

struct Newcomer {
  const char* what;
  const char* name;
  const char* password;
};

class SlotChangedHands : public ::testing::TestWithParam<Newcomer> {
 protected:
  fs::path Accounts() const { return dir.path() / "ACCOUNTS.DAT"; }

  // BOB logs in in two windows; the second goes broke and its slot is
  // freed; then the newcomer registers and is given that slot.
  void SetUp() override {
    WriteBytes(Accounts(), AccountSlot(-1, "BOB", "PW", 300, 4));
    LogIn(first, "bob", "pw");
    LogIn(second, "bob", "pw");
    ASSERT_EQ(first.game.state.AccountNumber, 1);
    ASSERT_EQ(second.game.state.AccountNumber, 1);
    ReleaseAccount(second.game, second.game.state.AccountNumber);
    ASSERT_EQ(AddNewAccount(newcomer.game, GetParam().name, GetParam().password).slot, 1);
    newcomers_file = ReadBytes(Accounts());
  }

  TempDir dir;
  Session first{dir.path()}, second{dir.path()}, newcomer{dir.path()};
  Bytes newcomers_file;
};

TEST_P(SlotChangedHands, TheOtherWindowsSaveWritesNothingAndSaysSo) {
  first.platform.Type("r");  // an R here must not try again
  EXPECT_FALSE(SaveAccount(first.game, first.game.state.AccountNumber, 9000));
  EXPECT_EQ(ReadBytes(Accounts()), newcomers_file);
  EXPECT_TRUE(first.seen.Printed(17, 1, kUnsaved));
  EXPECT_EQ(first.seen.Find(kTryAgain), nullptr);
  EXPECT_TRUE(first.platform.script_done());
}

TEST_P(SlotChangedHands, TheOtherWindowsReleaseFreesNothing) {
  const std::size_t texts_before = first.seen.texts.size();
  ReleaseAccount(first.game, first.game.state.AccountNumber);
  EXPECT_EQ(ReadBytes(Accounts()), newcomers_file);
  EXPECT_EQ(first.seen.texts.size(), texts_before);  // the player is broke either way
}

// A newcomer may take the same name: the password tells the accounts apart.
INSTANTIATE_TEST_SUITE_P(Newcomers, SlotChangedHands,
                         ::testing::Values(Newcomer{"AnotherName", "CAROL", "PW"},
                                           Newcomer{"TheSameNameAnotherPassword", "BOB", "NEW"}),
                         [](const auto& param_info) { return std::string(param_info.param.what); });

TEST(SlotOwner, TwoWindowsOfOneAccountBothSave) {
  TempDir dir;
  WriteBytes(dir.path() / "ACCOUNTS.DAT", AccountSlot(-1, "BOB", "PW", 300, 4));
  Session first{dir.path()}, second{dir.path()};
  LogIn(first, "bob", "pw");
  LogIn(second, "bob", "pw");
  EXPECT_TRUE(SaveAccount(second.game, 1, 700));
  EXPECT_TRUE(SaveAccount(first.game, 1, 800));  // money changed, the owner did not
  const Bytes file = ReadBytes(dir.path() / "ACCOUNTS.DAT");
  EXPECT_EQ(At32(file, 26), 800);
  EXPECT_EQ(At16(file, 30), 6);
}

// Holds the books for another game until the save has given up once.
class LockedOncePlatform : public HeadlessPlatform {
 public:
  LockedOncePlatform(const fs::path& file, HeadlessPlatform::Options options)
      : HeadlessPlatform(options), other_(LockWithFlock(file, 0)) {}
  std::unique_ptr<HeldLock> LockFile(const fs::path& file) override {
    ++tries;
    std::unique_ptr<HeldLock> lock = HeadlessPlatform::LockFile(file);
    other_.reset();
    return lock;
  }
  bool held() const { return other_ != nullptr; }
  int tries = 0;

 private:
  std::unique_ptr<HeldLock> other_;
};

class SaveRetry : public ::testing::Test {
 protected:
  static HeadlessPlatform::Options ShortWait() {
    HeadlessPlatform::Options options;
    options.lock_wait_seconds = 0.05;
    return options;
  }
  fs::path Accounts() const { return dir.path() / "ACCOUNTS.DAT"; }
  void SetUp() override {
    WriteBytes(Accounts(), AccountSlot(-1, "BOB", "PW", 300, 4));
    game.screen.SetObserver(&seen);
    game.account_owner = testing::Owner("BOB", "PW");
    ASSERT_TRUE(platform.held());
  }

  TempDir dir;
  LockedOncePlatform platform{Accounts(), ShortWait()};
  Game game{platform, dir.path()};
  testing::ScreenLog seen;
};

TEST_F(SaveRetry, RTriesAgainAndSavesOnceTheLockIsFree) {
  platform.Type("r");
  EXPECT_TRUE(SaveAccount(game, 1, 700));
  EXPECT_EQ(platform.tries, 2);
  EXPECT_TRUE(seen.Printed(17, 1, "Brax could not write your money into his books!"));
  EXPECT_TRUE(seen.Printed(18, 1, kTryAgain));
  EXPECT_EQ(seen.Find(kNotKept), nullptr);
  const Bytes file = ReadBytes(Accounts());
  EXPECT_EQ(At32(file, 26), 700);
  EXPECT_EQ(At16(file, 30), 5);  // saved once
  // The trouble was wiped before the second try.
  EXPECT_EQ(seen.screens.back()[16], std::string(80, ' '));
  EXPECT_EQ(seen.screens.back()[17], std::string(80, ' '));
}

TEST_F(SaveRetry, AnyOtherKeyGoesOnWithoutSavingAndSaysSoOnce) {
  const Bytes before = ReadBytes(Accounts());
  // A special key declines too, even one whose scan code reads as R (Ins).
  platform.Press(Key::Special(scan::Ins));
  platform.Type("x");
  EXPECT_FALSE(SaveAccount(game, 1, 700));
  EXPECT_EQ(platform.tries, 1);
  EXPECT_EQ(ReadBytes(Accounts()), before);
  EXPECT_EQ(seen.CountPrinted(kNotKept), 1);
  EXPECT_TRUE(platform.script_done());
}

}  // namespace
}  // namespace brax
