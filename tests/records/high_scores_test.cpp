/*
 * Tests the ten-row high-score board in BraxHigh.dat: its seeding, display and update, and its
 * handling of short, odd or unreadable files. A typical test writes raw bytes into a temporary
 * folder, queues the keys, calls ShowHighScores or UpdateHighScores, then compares the file and
 * the recorded screen texts. Keys must be queued before the call, because a displayed board waits
 * for one. Rows and File translate between the 22-byte records and Row values, and Player sets up
 * the account and game state that an update draws on.
 */
#include "records/high_scores.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include "records/high_score_file.hpp"
#include "records_fixture.hpp"

namespace brax {
namespace {

using testing::AccountSlot;
using testing::At16;
using testing::At32;
using testing::Bytes;
using testing::Concat;
using testing::HighScoreRow;
using testing::ReadBytes;
using testing::Session;
using testing::TempDir;
using testing::WriteBytes;

// One record in readable form; the defaulted comparison lets whole boards be compared at once.
struct Row {
  std::string name;
  std::int32_t money;
  std::int16_t plays;
  bool operator==(const Row&) const = default;
};

// GoogleTest uses this to print rows when a comparison fails; it must stay in the namespace of Row
// to be found.
std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << "{" << row.name << ", " << row.money << ", " << row.plays << "}";
}

// The rows of a high-score file, names read up to their terminator.
std::vector<Row> Rows(const Bytes& file) {
  std::vector<Row> rows;
  // A record is 16 bytes of name, 4 of money and 2 of plays. An incomplete record at the end is
  // skipped, so a 223-byte file still gives ten rows.
  for (std::size_t at = 0; at + 22 <= file.size(); at += 22) {
    std::string name(reinterpret_cast<const char*>(file.data() + at), 16);
    // Without a 0xFF, find returns npos and all 16 characters stay, padding blanks included.
    name = name.substr(0, name.find('\xFF'));
    rows.push_back({name, At32(file, at + 16), At16(file, at + 20)});
  }
  return rows;
}

Bytes File(const std::vector<Row>& rows) {
  Bytes file;
  for (const Row& row : rows) file = Concat({file, HighScoreRow(row.name, row.money, row.plays)});
  return file;
}

// A seeded table with known plays.
std::vector<Row> Seeded() {
  std::vector<Row> rows = {{"Brax", 15000, 1}};
  // Money falls from 7,200 in row 2 to 800 in row 10. The plays equal the rank, so rows that share
  // the name Dex can still be told apart.
  for (int n = 2; n <= 10; ++n)
    rows.push_back({"Dex", (11 - n) * 800, static_cast<std::int16_t>(n)});
  return rows;
}

class HighScoresTest : public ::testing::Test {
 protected:
  std::filesystem::path Table() const { return dir.path() / "BraxHigh.dat"; }
  // The player in slot 3 of the accounts file, with `plays` saves so far.
  void Player(const std::string& name, std::int32_t money, std::int16_t plays = 9) {
    // The plays are set only here and not in the game state, so the 9 expected on the board has to
    // come from this record. Its place, slot 3, must agree with AccountNumber below.
    WriteBytes(dir.path() / "ACCOUNTS.DAT",
               Concat({AccountSlot(-1, "A", "X"), AccountSlot(-1, "B", "X"),
                       AccountSlot(-1, name, "PW", money, plays, 2461193.0f)}));
    s.game.state.PlayerName = name;
    s.game.state.Money = money;
    s.game.state.AccountNumber = 3;
  }
  // The prompt stands for the whole display. Recorded texts pile up over calls, so clear them
  // before asking again in the same test.
  bool Shown() const { return s.seen.Find("Press any key to continue...") != nullptr; }

  // Must stay ahead of the session, which is built from its path and has to be destroyed before
  // the folder.
  TempDir dir;
  Session s{dir.path()};
};

TEST_F(HighScoresTest, FirstUseSeedsBraxAndNineDexRows) {
  s.platform.Type("x");
  ShowHighScores(s.game);

  // The plays of records 2 to 10 are the generator's first nine draws, in
  // that order: state = state x 16598013 + 12820163 mod 2^24, from 327680.
  std::uint32_t state = 327680;
  std::vector<Row> expected = {{"Brax", 15000, 1}};
  for (int n = 2; n <= 10; ++n) {
    // The product may wrap at 32 bits without harm: 2^24 divides 2^32, so the low 24 bits are
    // still right. The first draw gives 11837123.
    state = (state * 16598013u + 12820163u) & 0xFFFFFFu;
    // 24 bits fit a float exactly, so the result runs from 0 to just under 1 and the plays from 0
    // to 59. The first draw is about 0.7055, which gives record 2 its 42 plays.
    const float drawn = static_cast<float>(state) / 16777216.0f;
    expected.push_back(
        {"Dex", (11 - n) * 800, static_cast<std::int16_t>(std::floor(drawn * 60.0f))});
  }
  const Bytes file = ReadBytes(Table());
  ASSERT_EQ(file.size(), 220u);
  EXPECT_EQ(Rows(file), expected);
  for (std::size_t at = 0; at < 220; at += 22) {
    const std::string name(reinterpret_cast<const char*>(file.data() + at), 16);
    // Blanks fill the field behind the terminator: Brax takes 4 bytes and the 0xFF one, leaving
    // 11.
    EXPECT_EQ(name.substr(name.find('\xFF') + 1), std::string(16 - name.find('\xFF') - 1, ' '));
  }
}

TEST_F(HighScoresTest, TheScreenListsRankNameMoneyAndPlays) {
  std::vector<Row> rows = Seeded();
  rows[1] = {"Bob", 1234567, 12345};  // both pictures overflow
  rows[9] = {"ZED", 0, 0};
  WriteBytes(Table(), File(rows));
  s.platform.Type("x");
  ShowHighScores(s.game);

  struct Text {
    int row, column;
    const char* text;
    int colour;
  };
  // Rank n stands on text row 7 + 2n in colour n, so rank 3 is on row 13 and rank 10 on row 27.
  // The amounts not set above come from the seeded rows, such as 8 x 800 = 6,400 for rank 3.
  const Text texts[] = {
      {9, 2, " 1.", 1},
      {9, 43, "$ 15,000", 1},
      {9, 70, "    1", 1},
      {11, 2, " 2.", 2},
      {11, 70, "%12,345", 2},
      {13, 43, "$  6,400", 3},
      {25, 43, "$  1,600", 9},
      {27, 2, "10.", 10},
      {27, 43, "$      0", 10},
      {27, 70, "    0", 10},
      {30, 26, "Press any key to continue...", 14},
  };
  for (const Text& t : texts) {
    bool found = false;
    // Searches all recorded texts, so the order of printing does not matter.
    for (const auto& run : s.seen.texts)
      found = found || (run.row == t.row && run.column == t.column && run.text == t.text &&
                        run.colour == t.colour);
    EXPECT_TRUE(found) << t.row << "," << t.column << " " << t.text;
  }
  // A million does not fit "$###,###": written whole behind the overflow sign.
  bool million = false;
  for (const auto& run : s.seen.texts)
    million = million || (run.row == 11 && run.column == 43 &&
                          run.text.find("%1,234,567") != std::string::npos &&
                          run.text.find('$') != std::string::npos);
  EXPECT_TRUE(million);

  using Title = std::pair<std::string, std::string>;
  // Names are 32 pixels apart, starting at 139, which puts the tenth at 139 + 9 x 32 = 427. The
  // first name is drawn in colour 11, the others in the colour of their rank.
  const std::vector<Title> titles = {
      {"THE GOOD PLAYERS", "Bm80,50s16c14"},
      {"NAME                MONEY         PLAYS", "Bm55,100s8c15"},
      {"BRAX", "Bm35, 139s8c11"},
      {"BOB", "Bm35, 171s8c 2"},  // names are drawn in upper case
      {"DEX", "Bm35, 203s8c 3"},
  };
  // Two headings and ten names; stopping here keeps the indexing below within bounds.
  ASSERT_GE(s.seen.titles.size(), 12u);
  for (std::size_t i = 0; i < titles.size(); ++i) EXPECT_EQ(s.seen.titles[i], titles[i]);
  EXPECT_EQ(s.seen.titles[11], (Title{"ZED", "Bm35, 427s8c 10"}));

  // The palette is given back and the screen cleared.
  EXPECT_EQ(s.game.screen.palette()[11], (Rgb{21, 63, 63}));  // bright cyan
  EXPECT_EQ(s.game.screen.text_colour(), 15);
  EXPECT_EQ(ReadBytes(Table()), File(rows));  // showing writes nothing
}

TEST_F(HighScoresTest, TheTopNamePulsesAtAFixedPace) {
  WriteBytes(Table(), File(Seeded()));
  // 320 passes a second, a level every 20: after one second 16 steps down
  // from 63; after five, 80 steps: down to black (0 set twice) and 15 back up.
  std::vector<int> reds;
  // Entry 11 is the colour of the top name, so its red level follows the pulse.
  s.platform.on_shot = [&](const std::string&, const FrameView& frame) {
    reds.push_back((*frame.palette)[11].r);
  };
  // The delays add up, so the shots fall at 0, 1 and 5 seconds. The key at the end closes the
  // board.
  s.platform.AddSteps({step::Shot{"start"}, step::Delay{1.0}, step::Shot{"one"}, step::Delay{4.0},
                       step::Shot{"five"}, step::Press{Key::Char('x')}});
  ShowHighScores(s.game);
  ASSERT_EQ(reds.size(), 3u);
  EXPECT_EQ(reds[0], 63);
  // One level of tolerance, as a shot close to a step can catch the level on either side of it.
  EXPECT_NEAR(reds[1], 63 - 16, 1);
  EXPECT_NEAR(reds[2], 15, 1);
}

struct UpdateCase {
  const char* what;
  std::vector<Row> before;
  std::string player;
  std::int32_t money;
  std::vector<Row> after;  // the same as before: nothing written
  bool shown;
};

TEST_F(HighScoresTest, UpdateEntersOrRaisesThePlayersRow) {
  const std::vector<Row> seeded = Seeded();
  // Works on its own copy: inserts the row at the given index and drops the last one, so the board
  // stays at ten rows.
  auto with = [&](std::vector<Row> rows, std::size_t at, Row row) {
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), row);
    rows.pop_back();
    return rows;
  };
  // Bob's row between 3,200 and 2,400.
  const std::vector<Row> bob_in = with(seeded, 7, {"BOB", 3000, 4});
  // Raised to 6,400 it passes every poorer row and stops below the 6,400 there.
  std::vector<Row> bob_raised = bob_in;
  // Erased first, so index 3 counts in the shortened board, right behind the 6,400 at index 2.
  bob_raised.erase(bob_raised.begin() + 7);
  bob_raised.insert(bob_raised.begin() + 3, Row{"BOB", 6400, 9});

  // A file with two rows of Bob's (made by hand or by an older game): the
  // first one poorer than his money is the one raised.
  std::vector<Row> bob_twice = bob_in;
  // Takes the place of the 1,600 row, so the row above it holds 2,400 and a raise to 2,000 does
  // not move it.
  bob_twice.back() = Row{"BOB", 700, 2};
  std::vector<Row> bob_twice_raised = bob_twice;
  bob_twice_raised.back() = Row{"BOB", 2000, 9};  // still below 2,400

  // Equal money ranks below the row already there: 4,000 matches index 5 and goes in at index 6.
  // Names are compared with their case, so DEX does not own the seeded Dex rows, and his 5,000
  // enters between 5,600 and 4,800.
  const UpdateCase cases[] = {
      {"richer than all takes row 1", seeded, "NEWBIE", 16000,
       with(seeded, 0, {"NEWBIE", 16000, 9}), true},
      {"the 800 of the last row is not beaten", seeded, "NEWBIE", 800, seeded, false},
      {"801 enters as the last row", seeded, "NEWBIE", 801, with(seeded, 9, {"NEWBIE", 801, 9}),
       true},
      {"equal to a row goes below it", seeded, "NEWBIE", 4000, with(seeded, 6, {"NEWBIE", 4000, 9}),
       true},
      {"DEX gets a row of his own", seeded, "DEX", 5000, with(seeded, 4, {"DEX", 5000, 9}), true},
      {"own row not raised: nothing", bob_in, "BOB", 3000, bob_in, false},
      {"own row lower money: nothing", bob_in, "BOB", 100, bob_in, false},
      {"own row raised moves up", bob_in, "BOB", 6400, bob_raised, true},
      {"the poorer of two own rows is raised", bob_twice, "BOB", 2000, bob_twice_raised, true},
  };
  for (const UpdateCase& c : cases) {
    WriteBytes(Table(), File(c.before));
    Player(c.player, c.money);
    // Drops the prompt recorded by the previous case, which Shown would otherwise find again.
    s.seen.texts.clear();
    // Queued only when the board should appear; the script_done check below then proves that the
    // key was really taken.
    if (c.shown) s.platform.Type("x");
    UpdateHighScores(s.game);
    EXPECT_EQ(Rows(ReadBytes(Table())), c.after) << c.what;
    EXPECT_EQ(ReadBytes(Table()).size(), 220u) << c.what;
    EXPECT_EQ(Shown(), c.shown) << c.what;
    EXPECT_TRUE(s.platform.script_done()) << c.what;
  }
}

TEST_F(HighScoresTest, UpdateOnAMissingFileSeedsItFirst) {
  Player("BOB", 100);
  UpdateHighScores(s.game);  // 100 beats no seeded row
  const std::vector<Row> rows = Rows(ReadBytes(Table()));
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0], (Row{"Brax", 15000, 1}));
  EXPECT_EQ(rows[9].money, 800);
  EXPECT_FALSE(Shown());
}

TEST_F(HighScoresTest, ShortFileReadsEmptyRowsAndIsWrittenWhole) {
  const std::vector<Row> three = {{"Brax", 15000, 1}, {"Dex", 7200, 5}, {"Dex", 6400, 6}};
  WriteBytes(Table(), File(three));
  Player("BOB", 50);
  s.platform.Type("x");
  UpdateHighScores(s.game);
  std::vector<Row> expected = three;
  // The missing rows read as no name and no money, so 50 beats the first of them and enters as row
  // 4. The other six empty rows are written out too.
  expected.push_back({"BOB", 50, 9});
  for (int n = 5; n <= 10; ++n) expected.push_back({"", 0, 0});
  EXPECT_EQ(Rows(ReadBytes(Table())), expected);
  EXPECT_TRUE(Shown());
}

TEST_F(HighScoresTest, NameFieldWithoutTerminatorIsThePlayersRow) {
  Bytes file = File(Seeded());
  const std::string field = "BOB             ";
  // Overwrites just the 16-byte name of the tenth record; its 800 and its plays stay. BOB's 900
  // beats that but not the 1,600 above, so the row is raised without moving.
  std::copy(field.begin(), field.end(), file.begin() + 22 * 9);
  WriteBytes(Table(), file);
  Player("BOB", 900);
  s.platform.Type("x");
  UpdateHighScores(s.game);
  const std::vector<Row> rows = Rows(ReadBytes(Table()));
  // Raised in place; the name field is written back as it was found.
  EXPECT_EQ(rows[9], (Row{"BOB             ", 900, 9}));
  EXPECT_EQ(rows[8].money, 1600);
}

TEST_F(HighScoresTest, UnreadableFileIsNeverWrittenOver) {
  std::filesystem::create_directory(Table());
  // 16,000 would take row 1 of a seeded board, so it is not the amount that keeps the score off.
  Player("BOB", 16000);
  // This key answers the notice, since no board is shown; the display further down needs another.
  s.platform.Type("x");
  UpdateHighScores(s.game);
  EXPECT_TRUE(std::filesystem::is_directory(Table()));
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(
      s.seen.Printed(17, 1, "Brax could not write your score on his board! Press any key..."));
  s.platform.Type("x");
  ShowHighScores(s.game);  // empty rows, no crash, nothing written
  EXPECT_TRUE(std::filesystem::is_directory(Table()));
  EXPECT_TRUE(s.seen.Printed(9, 43, "$      0"));
}

TEST_F(HighScoresTest, BytesAfterTheTenRowsAreKept) {
  Bytes file = Concat({File(Seeded()), Bytes{1, 2, 3}});
  WriteBytes(Table(), file);
  Player("BOB", 20000);
  s.platform.Type("x");
  UpdateHighScores(s.game);
  const Bytes after = ReadBytes(Table());
  // Ten records of 22 bytes plus the three extra ones.
  ASSERT_EQ(after.size(), 223u);
  EXPECT_EQ(Bytes(after.end() - 3, after.end()), (Bytes{1, 2, 3}));
  EXPECT_EQ(Rows(after)[0], (Row{"BOB", 20000, 9}));
}

// Another game seeds the empty board between this screen's first look and
// its lock: the screen shows that board and draws no seeds of its own.
class SeededMeanwhile : public HeadlessPlatform {
 public:
  explicit SeededMeanwhile(std::filesystem::path board) : board_(std::move(board)) {}
  std::unique_ptr<HeldLock> LockFile(const std::filesystem::path& file) override {
    // Written before the lock is taken, so the board is already complete when the caller gets the
    // lock and looks again.
    WriteBytes(board_, File(Seeded()));
    return HeadlessPlatform::LockFile(file);
  }

 private:
  std::filesystem::path board_;
};

TEST(HighScoreScreen, ABoardSeededMeanwhileIsShownNotSeededAgain) {
  // The order matters: the platform needs the folder's path and the game needs both, and they are
  // destroyed in reverse.
  TempDir dir;
  SeededMeanwhile platform(dir.path() / "BraxHigh.dat");
  Game game(platform, dir.path());
  platform.Type("x");
  const std::uint32_t state_before = game.screen.random_state();
  ShowHighScores(game);
  // Seeded has 2 plays in its second row, where fresh seeding would start with 42, so a second
  // seeding would show here.
  EXPECT_EQ(Rows(ReadBytes(dir.path() / "BraxHigh.dat")), Seeded());
  // Seeding costs nine draws; an unchanged state shows that none was made.
  EXPECT_EQ(game.screen.random_state(), state_before);
}

}  // namespace
}  // namespace brax
