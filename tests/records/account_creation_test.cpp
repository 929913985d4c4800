/*
 * Drives CreateAccount from start to finish with scripted keys and compares three results: the
 * game state, the bytes of the accounts file and the text that appeared on screen. Each test
 * queues its keys before the call, because the dialog reads them while it runs; a test that needs
 * earlier accounts also writes the file first. The fixture gives each test its own temporary
 * directory, so slot numbers start from a known file.
 */
#include "records/account_creation.hpp"

#include <gtest/gtest.h>

#include "records_fixture.hpp"

namespace brax {
namespace {

using testing::AccountSlot;
using testing::Bytes;
using testing::Concat;
using testing::ReadBytes;
using testing::Session;
using testing::TempDir;
using testing::WriteBytes;

constexpr const char* kFirstLine =
    "You must have an account before Brax lets you play. First, Brax must have your";
constexpr const char* kConfirm = "Is this correct(Y/N)?";
constexpr const char* kPasswordLength = "You must use at least one character and less then 8!";

class CreateAccountTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir.path() / "ACCOUNTS.DAT"; }
  // The stored name and password of slot n, as text.
  std::string Stored(int slot, std::size_t at, std::size_t width) const {
    const Bytes file = ReadBytes(File());
    // Slots lie 40 bytes apart, so the name of slot 2 starts at 40 x 1 + 2 = 42. The caller must
    // make sure that the file reaches past the field.
    const std::string field(reinterpret_cast<const char*>(file.data() + 40 * (slot - 1) + at),
                            width);
    // Without a 0xFF, find gives npos and the field comes back whole, which is how an unused slot
    // reads as 16 zero characters.
    return field.substr(0, field.find('\xFF'));
  }

  // Declared before s, because members are initialised in order of declaration and the session is
  // built from this directory's path.
  TempDir dir;
  Session s{dir.path()};
};

TEST_F(CreateAccountTest, TheFirstAccountGetsSlotOneAndAnExtraPause) {
  s.platform.Type("bob\rsecret\ry");
  ASSERT_TRUE(CreateAccount(s.game));
  EXPECT_EQ(s.game.state.AccountNumber, 1);
  EXPECT_EQ(s.game.state.PlayerName, "BOB");
  EXPECT_EQ(ReadBytes(File()).size(), 5116u);
  EXPECT_EQ(Stored(1, 2, 16), "BOB");
  EXPECT_EQ(Stored(1, 18, 8), "SECRET");  // upper-cased like the name
  // The lower bound catches a missing extra pause, the upper one a pause too many.
  EXPECT_GE(s.platform.elapsed(), 3.0);   // two seconds, then one more
  EXPECT_LT(s.platform.elapsed(), 3.5);

  EXPECT_TRUE(s.seen.Printed(1, 1, kFirstLine));
  EXPECT_TRUE(s.seen.Printed(
      2, 1, "name. This name will also be used in the high score board(so pick wisely)..."));
  EXPECT_TRUE(s.seen.Printed(3, 1, "What's your name(14 characters or less)?"));
  EXPECT_TRUE(s.seen.Printed(5, 1, "Brax needs to know a password so nobody can rob you blind."));
  EXPECT_TRUE(s.seen.Printed(6, 1, "What's your password(7 characters or less)?"));
  EXPECT_TRUE(s.seen.Printed(9, 1, kConfirm));
  // This lands on row 1, as the first line of the dialog did, so Printed has to look through all
  // text seen and not just the last screen.
  EXPECT_TRUE(s.seen.Printed(
      1, 1, "Thanks! Braxs making an account for you. You start out with $500 dollars."));
  EXPECT_TRUE(s.seen.Printed(2, 1, "Good Luck! Your going to need it!"));
}

TEST_F(CreateAccountTest, ALaterAccountWaitsOnlyTwoSeconds) {
  // One account in use is enough to make the new one slot 2 and to drop the third second of
  // waiting.
  WriteBytes(File(), AccountSlot(-1, "AL", "X"));
  s.platform.Type("bob\rpw\ry");
  ASSERT_TRUE(CreateAccount(s.game));
  EXPECT_EQ(s.game.state.AccountNumber, 2);
  EXPECT_GE(s.platform.elapsed(), 2.0);
  EXPECT_LT(s.platform.elapsed(), 2.5);
}

TEST_F(CreateAccountTest, BadNamesGetTheirMessageAndAnotherTry) {
  s.platform.Type("ABCDEFGHIJKLMNO\r");  // 15
  s.platform.Type("\r");
  s.platform.Type("ABCDEFGHIJKLMN\r");  // 14
  s.platform.Type("pw\ry");
  ASSERT_TRUE(CreateAccount(s.game));
  EXPECT_EQ(s.game.state.PlayerName, "ABCDEFGHIJKLMN");

  const struct {
    int row;
    const char* text;
  } lines[] = {
      {5, "Dirtbag!!!! Where did you learn to count. Brax's thugs get out the jackknife"},
      {6, "and whip off those extra characters..."},
      {8, "For those of you who are still asleep, that means ONLY 14 CHARACTERS OR LESS."},
      {9, "Thank You."},
      {5, "Yo! Brax wants your name!  ...or else!"},
  };
  for (const auto& line : lines) EXPECT_TRUE(s.seen.Printed(line.row, 1, line.text)) << line.text;
  // Every try reads at row 4 of the same screen; the messages are blanked once the name is right.
  EXPECT_EQ(s.seen.ScreensWith(kFirstLine).size(), 1u);
  const std::size_t screen = s.seen.ScreensWith(kConfirm).at(0);
  EXPECT_EQ(s.seen.Row(screen, 4), "ABCDEFGHIJKLMN");
  EXPECT_EQ(s.seen.Row(screen, 5), "Brax needs to know a password so nobody can rob you blind.");
  EXPECT_EQ(s.seen.Row(screen, 7), "pw");
  // Row 8 is where the complaint about the password length goes, so it stays empty when the first
  // password is good.
  EXPECT_EQ(s.seen.Row(screen, 8), "");
  EXPECT_EQ(s.seen.Row(screen, 9), kConfirm);
}

TEST_F(CreateAccountTest, ATakenNameStartsTheDialogAgain) {
  // The released slot still holds the text GONE but has flag 0, so it blocks neither the name nor
  // the slot.
  WriteBytes(File(), Concat({AccountSlot(-1, "BOB", "X"), AccountSlot(0, "GONE", "X")}));
  s.platform.Type("bOb\r");  // taken, whatever the case
  // Answers the message about the taken name. Were it left in the queue, the next name would be
  // stored as XGONE.
  s.platform.Type("x");
  s.platform.Type("gone\rpw\ry");  // a released name is free again
  ASSERT_TRUE(CreateAccount(s.game));
  EXPECT_TRUE(s.seen.Printed(
      10, 1, "Brax whips out the nine and blows your head off. Please try again(that means"));
  EXPECT_TRUE(s.seen.Printed(11, 1, "someone else has used that name)."));
  EXPECT_EQ(s.seen.CountPrinted(kFirstLine), 2);
  EXPECT_EQ(s.game.state.AccountNumber, 2);
  EXPECT_EQ(Stored(2, 2, 16), "GONE");
}

TEST_F(CreateAccountTest, BlanksAroundANameMakeItADifferentName) {
  WriteBytes(File(), AccountSlot(-1, "BOB", "X"));
  s.platform.Type(" bob\rpw\ry");
  ASSERT_TRUE(CreateAccount(s.game));
  EXPECT_EQ(s.game.state.PlayerName, " BOB");
  EXPECT_EQ(Stored(2, 2, 16), " BOB");
}

TEST_F(CreateAccountTest, PasswordsOfOneToSevenCharacters) {
  s.platform.Type("bob\r");
  s.platform.Type("PASSWORD\r");  // 8
  s.platform.Type("\r");          // none
  // Seven characters and the 0xFF terminator fill the 8-byte password field exactly.
  s.platform.Type("sevench\ry");  // 7
  ASSERT_TRUE(CreateAccount(s.game));
  EXPECT_EQ(s.seen.CountPrinted(kPasswordLength), 2);
  EXPECT_TRUE(s.seen.Printed(8, 1, kPasswordLength));
  EXPECT_EQ(Stored(1, 18, 8), "SEVENCH");
  // The password is echoed as typed.
  EXPECT_EQ(s.seen.Row(s.seen.ScreensWith(kConfirm).at(0), 7), "sevench");
}

TEST_F(CreateAccountTest, OnlyYOrNAnswerAndNStartsAgain) {
  s.platform.Type("bob\rpw\r");
  // The ignored keys must not linger as input either: after n the dialog reads the next name, and
  // ZED would come out wrong.
  s.platform.Type("q1 n");  // q, 1 and blank are ignored
  s.platform.Type("zed\rzz\rY");
  ASSERT_TRUE(CreateAccount(s.game));
  EXPECT_EQ(s.seen.CountPrinted(kConfirm), 2);
  EXPECT_EQ(s.seen.CountPrinted(kFirstLine), 2);
  EXPECT_EQ(s.game.state.PlayerName, "ZED");
  EXPECT_EQ(s.game.state.AccountNumber, 1);
  EXPECT_EQ(Stored(1, 2, 16), "ZED");  // nothing of BOB was stored
  // Slot 2 was zeroed when the file was laid out and has no 0xFF, so the helper returns all 16
  // zero characters.
  EXPECT_EQ(Stored(2, 2, 16), std::string(16, '\0'));
}

TEST_F(CreateAccountTest, AnAccountThatCannotBeStoredIsReported) {
  // A directory under the file's name makes the write fail even for a user whom file permissions
  // do not stop.
  std::filesystem::create_directory(File());
  s.platform.Type("bob\rpw\ry");
  s.platform.AddSteps({step::Delay{3.0}});  // past the pause, so the key meets the notice
  s.platform.Type("x");
  EXPECT_FALSE(CreateAccount(s.game));
  EXPECT_NE(s.seen.Find("could not write your account"), nullptr);
  // A finished script proves that the notice waited for its key before the call returned.
  EXPECT_TRUE(s.platform.script_done());
  EXPECT_TRUE(std::filesystem::is_directory(File()));
}

}  // namespace
}  // namespace brax
