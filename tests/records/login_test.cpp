/*
 * Drives Login with scripted keys and checks the prompts it prints, the game state it leaves and
 * the bytes of the account file. SetUp writes three accounts before a Session opens on the same
 * folder, and the tests then queue their keys and call RunLogin. The keys must be queued first:
 * when the script runs dry while Login waits, the run ends as Stalled. A return of nullopt means
 * that a player got in, and any other result names why the program ended.
 */
#include "records/login.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

// Printed and CountPrinted compare whole text runs, so this must match the prompt to the last
// character.
constexpr const char* kAskName = "Brax would like to know who you are.";
constexpr const char* kBadPassword = "Bad Human! You have the wrong password. Try again stupid!!";

class LoginTest : public ::testing::Test {
 protected:
  // The order of the slots gives the account numbers: BOB is 1, ALICE 2 and LONGPW 3, so the next
  // new account gets 4. The sums of money differ, so loading the wrong slot shows up in the
  // checks. PASSWOR fills seven of the eight password bytes and the 0xFF terminator takes the
  // last.
  void SetUp() override {
    WriteBytes(File(), Concat({AccountSlot(-1, "BOB", "PW", 100, 2),
                               AccountSlot(-1, "ALICE", "SECRET", 1234, 5),
                               AccountSlot(-1, "LONGPW", "PASSWOR", 1)}));
  }
  std::filesystem::path File() const { return dir.path() / "ACCOUNTS.DAT"; }

  // Runs Login; the reason it ended the program, if it did.
  std::optional<EndReason> RunLogin(Session& s) {
    // Login ends the program by throwing ProgramEnd. Catching it here lets a test check the
    // reason; any other exception passes through and fails the test.
    try {
      Login(s.game);
      return std::nullopt;
    } catch (const ProgramEnd& end) {
      return end.reason;
    }
  }

  TempDir dir;
};

TEST_F(LoginTest, RightPasswordLoadsTheAccount) {
  struct Case {
    const char* keys;
    std::int16_t slot;
    const char* name;
    std::int32_t money;
  };
  // Names and passwords are stored in capitals, so these cases show that typed letters match in
  // either case.
  const Case cases[] = {
      {"alice\rsecret\r", 2, "ALICE", 1234},
      {"ALICE\rSeCrEt\r", 2, "ALICE", 1234},
      {"Bob\rpw\r", 1, "BOB", 100},
  };
  for (const Case& c : cases) {
    Session s(dir.path());
    s.platform.Type(c.keys);
    ASSERT_EQ(RunLogin(s), std::nullopt) << c.keys;
    EXPECT_EQ(s.game.state.AccountNumber, c.slot) << c.keys;
    EXPECT_EQ(s.game.state.PlayerName, c.name) << c.keys;
    EXPECT_EQ(s.game.state.Money, c.money) << c.keys;
    EXPECT_GE(s.platform.elapsed(), 1.0) << c.keys;  // the one-second pause at the end
    EXPECT_TRUE(s.seen.Printed(14, 22, kAskName));
    EXPECT_TRUE(s.seen.Printed(16, 12, "(Just press enter to tell Brax you would like to quit.)"));
    EXPECT_TRUE(s.seen.Printed(14, 19, "Wait a second. Brax is checking you out..."));
    EXPECT_TRUE(s.seen.Printed(14, 30, "What's the password?"));
  }
}

TEST_F(LoginTest, ThePasswordIsEchoedAsAsterisks) {
  Session s(dir.path());
  s.platform.Type("alice\rsecret\r");
  ASSERT_EQ(RunLogin(s), std::nullopt);
  std::string echo;
  // Joins the runs in the password's place, so the check holds whether the asterisks were written
  // one by one or together. Six typed letters must give six asterisks, and the Enter key none.
  for (const auto& run : s.seen.texts)
    if (run.row == 15 && run.column >= 30) echo += run.text;
  EXPECT_EQ(echo, "******");
}

TEST_F(LoginTest, WrongPasswordAsksForTheNameAgain) {
  // Near misses of SECRET: a trailing blank, one letter short and one letter over. A comparison
  // that trimmed blanks or looked at a prefix alone would let one of them in.
  const char* wrong[] = {"secret \r", "secre\r", "SECRETS\r"};
  for (const char* password : wrong) {
    Session s(dir.path());
    s.platform.Type("alice\r");
    s.platform.Type(password);
    s.platform.Type("x");  // after the message
    s.platform.Type("alice\rsecret\r");
    ASSERT_EQ(RunLogin(s), std::nullopt) << password;
    EXPECT_TRUE(s.seen.Printed(15, 11, kBadPassword)) << password;
    EXPECT_EQ(s.seen.CountPrinted(kAskName), 2) << password;
    EXPECT_EQ(s.game.state.AccountNumber, 2);
    // The second name prompt stands on a cleared screen.
    const auto prompts = s.seen.ScreensWith(kAskName);
    ASSERT_EQ(prompts.size(), 2u);
    // A higher index means a later screen, so the last message must stand on an earlier screen
    // than the second prompt.
    EXPECT_TRUE(s.seen.ScreensWith(kBadPassword).back() < prompts.back());
  }
}

// The stored password is PASSWOR, the first seven letters of what is typed. Cutting the input to
// the field's length would make the two equal and let the player in.
TEST_F(LoginTest, PasswordsLongerThanSevenNeverMatch) {
  Session s(dir.path());
  s.platform.Type("longpw\rpassword\r");
  EXPECT_EQ(RunLogin(s), EndReason::Stalled);  // waiting for a key after the message
  EXPECT_TRUE(s.seen.Printed(15, 11, kBadPassword));
}

TEST_F(LoginTest, NameLengthFourteenIsTakenFifteenIsAskedAgainSilently) {
  Session s(dir.path());
  s.platform.Type("ABCDEFGHIJKLMNO\r");  // 15
  s.platform.Type("ABCDEFGHIJKLMN\r");   // 14: unknown, so a new account
  s.platform.Type("zed\rpw\ry");
  ASSERT_EQ(RunLogin(s), std::nullopt);
  EXPECT_EQ(s.seen.CountPrinted(kAskName), 2);
  // One lookup for two typed names: the 15-letter name is turned away before the accounts are
  // searched.
  EXPECT_EQ(s.seen.CountPrinted("Wait a second. Brax is checking you out..."), 1);
  EXPECT_EQ(s.seen.ScreensWith(kAskName).size(), 1u);  // asked again without clearing
  // The creation dialog asks for the name afresh.
  EXPECT_EQ(s.game.state.PlayerName, "ZED");
  EXPECT_EQ(s.game.state.AccountNumber, 4);
  EXPECT_EQ(s.game.state.Money, 500);
}

TEST_F(LoginTest, EmptyNameOffersToQuit) {
  struct Case {
    const char* keys;
    int questions;
  };
  // In the last case n and x both lead back to the name prompt and Y then quits, which makes three
  // questions and three name prompts.
  const Case cases[] = {{"\ry", 1}, {"\rY", 1}, {"\rn\rx\rY", 3}};
  for (const Case& c : cases) {
    Session s(dir.path());
    s.platform.Type(c.keys);
    EXPECT_EQ(RunLogin(s), EndReason::QuitAtLogin) << c.keys;
    EXPECT_EQ(s.seen.CountPrinted("Would You Like To Quit?"), c.questions) << c.keys;
    EXPECT_TRUE(s.seen.Printed(15, 28, "Would You Like To Quit?"));
    EXPECT_EQ(s.seen.CountPrinted(kAskName), c.questions) << c.keys;
  }
  EXPECT_EQ(ReadBytes(File()).size(), 120u);  // untouched
}

TEST_F(LoginTest, EmptyFileGoesStraightToAccountCreation) {
  std::filesystem::remove(File());
  Session s(dir.path());
  // The first bob answers the login prompt; the second bob, pw and y answer the creation dialog.
  s.platform.Type("bob\rbob\rpw\ry");
  ASSERT_EQ(RunLogin(s), std::nullopt);
  EXPECT_TRUE(s.seen.Printed(14, 19, "Wait a second. Brax is checking you out..."));
  EXPECT_EQ(s.seen.Find("What's the password?"), nullptr);
  EXPECT_NE(s.seen.Find("You must have an account before Brax lets you play."), nullptr);
  EXPECT_EQ(s.game.state.AccountNumber, 1);
  EXPECT_EQ(s.game.state.PlayerName, "BOB");
  EXPECT_EQ(s.game.state.Money, 500);
  EXPECT_EQ(ReadBytes(File()).size(), 5116u);
}

TEST_F(LoginTest, UnknownNameRegistersWithFiveHundred) {
  Session s(dir.path());
  s.platform.Type("carol\rcarol\rpw\ry");
  ASSERT_EQ(RunLogin(s), std::nullopt);
  EXPECT_EQ(s.game.state.AccountNumber, 4);
  EXPECT_EQ(s.game.state.PlayerName, "CAROL");
  EXPECT_EQ(s.game.state.Money, 500);
}

TEST_F(LoginTest, AnAccountThatCannotBeStoredLeadsBackToTheNamePrompt) {
  ::chmod(File().c_str(), 0400);  // a read-only file is never replaced
  const Bytes before = ReadBytes(File());
  Session s(dir.path());
  s.platform.Type("carol\rcarol\rpw\ry");
  s.platform.AddSteps({step::Delay{3.0}});  // past the pause
  s.platform.Type("x");                     // after the notice
  // Enter on its own is an empty name, which brings up the question about quitting, and y accepts
  // it.
  s.platform.Type("\ry");                   // then quit
  EXPECT_EQ(RunLogin(s), EndReason::QuitAtLogin);
  EXPECT_NE(s.seen.Find("could not write your account"), nullptr);
  EXPECT_EQ(s.seen.CountPrinted(kAskName), 2);
  EXPECT_EQ(ReadBytes(File()), before);
}

}  // namespace
}  // namespace brax
