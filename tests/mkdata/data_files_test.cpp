// The eighteen data files as the game reads them: block headers and sizes,
// the pictures pasted where the game pastes them, and the line animations
// loaded through the game's own loader.

#include "mkdata/data_files.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "backends/headless/headless_platform.hpp"
#include "files/block_file.hpp"
#include "files/upper_case.hpp"
#include "game/game.hpp"
#include "shows/line_animation.hpp"

namespace brax {
namespace {

// A file that cannot be opened gives an empty vector, so the size checks of the tests fail rather
// than this function.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Low byte first: 0x34, 0x12 gives 0x1234. The caller must make sure that at + 1 lies inside the
// bytes.
int U16(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }

// Returns a path where nothing exists yet; creating the directory is left to the code under test.
// The process id keeps test runs going on at the same time apart, while tests within one process
// need different tags.
std::filesystem::path FreshDir(const std::string& tag) {
  auto dir = std::filesystem::temp_directory_path() /
             ("brax-data-" + tag + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

// One set of files for the whole suite: making them takes a moment.
class DataFilesTest : public ::testing::Test {
 protected:
  // Also runs for each suite derived from this class, which then makes its own set in the same
  // place. The suites run one after another, and the teardown clears the pointer in between.
  static void SetUpTestSuite() {
    dir_ = new std::filesystem::path(FreshDir("suite"));
    WriteDataFiles(*dir_);
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*dir_);
    delete dir_;
    dir_ = nullptr;
  }
  // Valid only between the set-up and the teardown of a suite, as the pointer is null outside
  // them.
  static const std::filesystem::path& dir() { return *dir_; }

 private:
  static std::filesystem::path* dir_;
};
std::filesystem::path* DataFilesTest::dir_ = nullptr;

// ---- block files ----------------------------------------------------------

struct CoordinateFileSize {
  const char* name;
  // Without the 7 header bytes that stand before the data in the file.
  int data_bytes;
};
// Four sets of four files each; together with the two pictures they make the eighteen.
constexpr CoordinateFileSize kCoordinateFiles[] = {
    {"KXS.BAS", 16006}, {"KXE.BAS", 16006}, {"KYS.BAS", 16006}, {"KYE.BAS", 16006},
    {"PXS.BAS", 5760},  {"PXE.BAS", 5760},  {"PYS.BAS", 5760},  {"PYE.BAS", 5760},
    {"ZXS.BAS", 8700},  {"ZXE.BAS", 8700},  {"ZYS.BAS", 8700},  {"ZYE.BAS", 8700},
    {"RXS.BAS", 18662}, {"RXE.BAS", 18662}, {"RYS.BAS", 18662}, {"RYE.BAS", 18662}};

TEST_F(DataFilesTest, CoordinateFilesHaveTheirHeaderAndExactSize) {
  for (const auto& [name, data_bytes] : kCoordinateFiles) {
    SCOPED_TRACE(name);
    const auto bytes = ReadAll(dir() / name);
    // Stops the test on a wrong size, because the header bytes are read right after it. For
    // PXS.BAS the size is 7 + 5760 = 5767.
    ASSERT_EQ(bytes.size(), 7u + data_bytes);
    EXPECT_EQ(bytes[0], 0xFD);
    EXPECT_EQ(U16(bytes, 5), data_bytes);
  }
}

TEST_F(DataFilesTest, PicturesAreWholeImageBuffersThatFitTheGamesBuffers) {
  const std::tuple<const char*, std::size_t> pictures[] = {
      {"Warning.grf", kWarningPicture.buffer_bytes},
      {"Yousuck.grf", kGameOverPicture.buffer_bytes}};
  for (const auto& [name, buffer_bytes] : pictures) {
    SCOPED_TRACE(name);
    const auto bytes = ReadAll(dir() / name);
    // 7 header bytes plus the 4 bytes of width and height, which are read at offsets 7 and 9
    // below.
    ASSERT_GE(bytes.size(), 11u);
    EXPECT_EQ(bytes[0], 0xFD);
    const std::size_t length = U16(bytes, 5);
    EXPECT_EQ(bytes.size(), 7 + length);
    // The stored length must be what an image of the stored width and height needs, so no bytes
    // are missing or left over.
    EXPECT_EQ(length, ImageBufferBytes(U16(bytes, 7), U16(bytes, 9)));
    EXPECT_LE(length, buffer_bytes);
  }
  // The warning picture uses its buffer well.
  EXPECT_GE(ReadAll(dir() / "Warning.grf").size() - 7, kWarningPicture.buffer_bytes * 99 / 100);
}

TEST_F(DataFilesTest, ExactlyTheEighteenFilesAreWritten) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir())) {
    names.insert(entry.path().filename().string());
  }
  std::set<std::string> expected{"Warning.grf", "Yousuck.grf"};
  for (const auto& file : kCoordinateFiles) expected.insert(file.name);
  // Comparing whole sets catches an extra file as well as a missing one.
  EXPECT_EQ(names, expected);
  // ... and they are the ones the start-up check asks for.
  std::set<std::string> required;
  for (const std::string_view name : RequiredFiles) {
    // "end" stands in the list but names no file.
    if (name != "end") required.insert(UpperCase(name));
  }
  std::set<std::string> written;
  // Both sides are put in upper case, since the written names mix cases, as in "Warning.grf"
  // beside "KXS.BAS".
  for (const std::string& name : names) written.insert(UpperCase(name));
  EXPECT_EQ(written, required);
}

TEST_F(DataFilesTest, ASecondRunWritesTheSameBytes) {
  const auto again = FreshDir("again");
  WriteDataFiles(again);
  for (const auto& entry : std::filesystem::directory_iterator(dir())) {
    SCOPED_TRACE(entry.path().filename().string());
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files in full; the trace
    // names the file.
    EXPECT_TRUE(ReadAll(entry.path()) == ReadAll(again / entry.path().filename()));
  }
  std::filesystem::remove_all(again);
}

TEST(DataFilesWriter, CreatesMissingDirectoriesAndRefusesAFile) {
  const auto base = FreshDir("nested");
  WriteDataFiles(base / "a" / "b");
  EXPECT_TRUE(std::filesystem::exists(base / "a" / "b" / "RYE.BAS"));
  // A plain file now stands where the next call wants a directory, and that must throw.
  std::ofstream(base / "plain") << "x";
  EXPECT_THROW(WriteDataFiles(base / "plain"), std::runtime_error);
  std::filesystem::remove_all(base);
}

TEST(BlockFileBytes, LengthIsLittleEndianAndLimitedToSixteenBits) {
  // The two bytes of 0x1234 differ, so a swapped order would show.
  const std::vector<std::uint8_t> data(0x1234, 7);
  const auto bytes = BlockFileBytes(data);
  ASSERT_EQ(bytes.size(), 7u + 0x1234);
  EXPECT_EQ(bytes[0], 0xFD);
  EXPECT_EQ(bytes[5], 0x34);
  EXPECT_EQ(bytes[6], 0x12);
  EXPECT_EQ(bytes.back(), 7);
  // 0xFFFF is the largest length two bytes can hold; 0x10000 is the first that must be refused.
  EXPECT_NO_THROW(BlockFileBytes(std::vector<std::uint8_t>(0xFFFF)));
  EXPECT_THROW(BlockFileBytes(std::vector<std::uint8_t>(0x10000)), std::length_error);
}

// ---- pictures, loaded and pasted as the game does -------------------------

struct PictureCase {
  const char* name;
  int mode, x, y;
  std::size_t buffer_bytes;
  int main_colour, detail_colour;
};

// GoogleTest finds this by its name and parameters, and prints the file name instead of the bytes
// of the struct.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

// Takes the suite's files from one base and the picture to test from the other.
class PictureTest : public DataFilesTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureTest, PastesAtItsPlaceInOnlyItsTwoColours) {
  const PictureCase& c = GetParam();
  HeadlessPlatform platform;
  ScreenOps screen(platform, dir());
  screen.ChangeMode(c.mode);
  ImageBuffer buffer(c.buffer_bytes);
  screen.LoadBlock(c.name, buffer);
  // The loaded buffer starts with width and height, two bytes each, low byte first; the file
  // header is no longer in it.
  const int width = buffer[0] | buffer[1] << 8, height = buffer[2] | buffer[3] << 8;
  // The picture must fit on the screen at its place, or the counts below would not cover all of
  // it.
  ASSERT_LE(c.x + width, screen.mode_info().width);
  ASSERT_LE(c.y + height, screen.mode_info().height);
  // Xor leaves a picture's own colours only over colour 0, so the counts below also depend on the
  // screen being blank after the mode change.
  screen.PasteImage(c.x, c.y, buffer, PasteRule::Xor);

  // One count for each of the sixteen colours, taken over the whole screen, so stray pixels
  // outside the picture are found too.
  int counts[16] = {};
  for (int y = 0; y < screen.mode_info().height; ++y) {
    for (int x = 0; x < screen.mode_info().width; ++x) ++counts[screen.PixelAt(x, y, 0)];
  }
  for (int a = 0; a < 16; ++a) {
    // Colour 0 is let through because it is the background.
    if (a != 0 && a != c.main_colour && a != c.detail_colour) {
      EXPECT_EQ(counts[a], 0) << a;
    }
  }
  // Bold: the main colour covers a good part of the picture, the details show.
  EXPECT_GT(counts[c.main_colour], width * height / 6);
  EXPECT_GT(counts[c.detail_colour], width * height / 50);
}

// The name of each case is its first 7 letters, "Warning" or "Yousuck": test names may not contain
// the dot of the file name.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureTest,
    ::testing::Values(PictureCase{"Warning.grf", 8, kWarningPicture.x, kWarningPicture.y,
                                  kWarningPicture.buffer_bytes, 4, 7},
                      PictureCase{"Yousuck.grf", 12, kGameOverPicture.x, kGameOverPicture.y,
                                  kGameOverPicture.buffer_bytes, 4, 15}),
    [](const auto& param_info) { return std::string(param_info.param.name).substr(0, 7); });

TEST_F(DataFilesTest, EveryDropStartsRightUnderTheRedOfTheGameOverPicture) {
  HeadlessPlatform platform;
  ScreenOps screen(platform, dir());
  screen.ChangeMode(12);
  ImageBuffer buffer(kGameOverPicture.buffer_bytes);
  screen.LoadBlock("Yousuck.grf", buffer);
  screen.PasteImage(kGameOverPicture.x, kGameOverPicture.y, buffer, PasteRule::Replace);
  for (int k = 0; k < 25; ++k) {
    // The drop's image has its tip 5 pixels in from its left edge.
    const int x = static_cast<int>(std::lround(101 + 429.0 * k / 25)) + 5;
    // The 25 points climb to the right: k = 0 gives x = 106, y = 130, and k = 24 gives x = 518, y
    // = 92.
    const int y = static_cast<int>(std::lround(130 - 40.0 * k / 25));
    bool red_above = false;
    // Red within three pixels above the tip is enough, so the edge of the picture need not follow
    // the path exactly.
    for (int up = 1; up <= 3; ++up) red_above = red_above || screen.PixelAt(x, y - up, 0) == 4;
    EXPECT_TRUE(red_above) << "path point " << k;
  }
}

// ---- line animations, loaded through the game's loader --------------------

struct Line {
  int x1, y1, x2, y2;
  // The square of the length, which keeps the comparisons in whole numbers.
  int Length2() const { return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1); }
  // The same segment whichever end comes first.
  std::tuple<int, int, int, int> Undirected() const {
    // Takes the smaller of the two orders: (5,1)-(2,3) and (2,3)-(5,1) both give (2,3,5,1).
    return std::min(std::make_tuple(x1, y1, x2, y2), std::make_tuple(x2, y2, x1, y1));
  }
};

class Animations : public DataFilesTest {
 protected:
  Animations() : game_(platform_, dir()) {}
  LineAnimation Load(const LineSet& set) {
    LineAnimation animation;
    LoadLineSet(game_, set, animation);
    return animation;
  }
  static Line At(const LineAnimation& a, int f, int l) {
    return {a.At(a.XS, f, l), a.At(a.YS, f, l), a.At(a.XE, f, l), a.At(a.YE, f, l)};
  }
  // As a set this ignores the order of the lines and their direction. Lines laid twice fall
  // together, so the set is then smaller than the number of lines.
  static std::set<std::tuple<int, int, int, int>> Picture(const LineAnimation& a, int f,
                                                          int lines) {
    std::set<std::tuple<int, int, int, int>> out;
    for (int l = 0; l < lines; ++l) out.insert(At(a, f, l).Undirected());
    return out;
  }
  // The box round lines 0..lines-1 of frame f: left, top, right, bottom.
  static std::tuple<int, int, int, int> Box(const LineAnimation& a, int f, int lines) {
    // The limits start far outside the screen and the wrong way round, so the first line replaces
    // all four. At least one line is needed for a meaningful box.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -x0, y1 = -y0;
    for (int l = 0; l < lines; ++l) {
      const Line s = At(a, f, l);
      x0 = std::min({x0, s.x1, s.x2});
      y0 = std::min({y0, s.y1, s.y2});
      x1 = std::max({x1, s.x1, s.x2});
      y1 = std::max({y1, s.y1, s.y2});
    }
    return {x0, y0, x1, y1};
  }

  // Must stay before game_: members are built in the order they are declared, and game_ is built
  // from platform_.
  HeadlessPlatform platform_;
  Game game_;
};

struct AnimationCase {
  const LineSet* set;
  // The frame in which the letter stands finished. Where it is 0, the tests take the last frame as
  // the first one shown.
  int resting_frame;
  int lines_drawn;
};
const AnimationCase kAnimations[] = {{&kLetterK, 0, 53},
                                     {&kLetterP, 0, 8},
                                     {&kLetterZ, 144, 30},
                                     {&kLetterR, 300, kLetterRLinesDrawn}};

TEST_F(Animations, RestingLettersAreWholeAndStandAboveThePrompt) {
  for (const AnimationCase& c : kAnimations) {
    SCOPED_TRACE(c.set->files[0].name);
    const LineAnimation a = Load(*c.set);
    for (int l = 0; l < c.lines_drawn; ++l) {
      const Line s = At(a, c.resting_frame, l);
      // At least 4 pixels long: a line going 3 across and 3 down has 18 and passes, one going 3
      // across and 2 down has 13 and fails.
      EXPECT_GE(s.Length2(), 4 * 4) << "line " << l;
      for (const auto& [x, y] : {std::pair{s.x1, s.y1}, std::pair{s.x2, s.y2}}) {
        // y must stay below 184, which keeps the rows under the letter free for the prompt.
        EXPECT_TRUE(x >= 0 && x < 320 && y >= 0 && y < 184) << "line " << l;
      }
    }
    // No line is laid twice: the letter uses all its lines.
    EXPECT_EQ(Picture(a, c.resting_frame, c.lines_drawn).size(),
              static_cast<std::size_t>(c.lines_drawn));
  }
}

TEST_F(Animations, LinesMoveOnlyAFewPixelsFromFrameToFrame) {
  for (const AnimationCase& c : kAnimations) {
    SCOPED_TRACE(c.set->files[0].name);
    const LineAnimation a = Load(*c.set);
    int worst = 0;
    for (int f = 1; f < c.set->frames; ++f) {
      for (int l = 0; l < c.lines_drawn; ++l) {
        const Line p = At(a, f - 1, l), q = At(a, f, l);
        // Compares start with start and end with end, without Undirected(): a line whose ends were
        // swapped between two frames would count as a jump.
        worst = std::max({worst, std::abs(p.x1 - q.x1), std::abs(p.y1 - q.y1),
                          std::abs(p.x2 - q.x2), std::abs(p.y2 - q.y2)});
      }
    }
    // The limit holds for each coordinate on its own, so a point may move 6 pixels across and 6
    // down in one step.
    EXPECT_LE(worst, 6);
    // And they do move: the first frame shown is not the resting one.
    const int first = c.resting_frame == 0 ? c.set->frames - 1 : 0;
    EXPECT_NE(Picture(a, first, c.lines_drawn), Picture(a, c.resting_frame, c.lines_drawn));
  }
}

TEST_F(Animations, EachLetterTakesOverWhereTheOpeningLeavesTheLast) {
  const LineAnimation p = Load(kLetterP), z = Load(kLetterZ), r = Load(kLetterR),
                      k = Load(kLetterK);
  // The opening leaves P frame 1 standing: it is the resting P.
  EXPECT_EQ(Picture(p, 1, 8), Picture(p, 0, 8));
  // R starts from the lines of the finished Z, so the Z turns into the R.
  EXPECT_EQ(Picture(r, 0, kLetterRLinesDrawn), Picture(z, 144, 30));
  // What stands or is erased later keeps clear of the P behind it.
  const int p_right = std::get<2>(Box(p, 1, 8));
  // Compares the right edge of the P with the left edge of the other letter. Being strict, it
  // allows no shared column, whatever the heights.
  EXPECT_LT(p_right, std::get<0>(Box(z, 144, 30)));
  EXPECT_LT(p_right, std::get<0>(Box(r, 300, kLetterRLinesDrawn)));
  // The K is checked in frame 150 as well as at rest in frame 0, since its lines stand elsewhere
  // in between.
  EXPECT_LT(p_right, std::get<0>(Box(k, 150, 53)));
  EXPECT_LT(p_right, std::get<0>(Box(k, 0, 53)));
}

// ---- the program ----------------------------------------------------------

TEST(BraxMkdata, WritesIntoANewDirectoryAndRefusesWrongArguments) {
#ifndef BRAX_MKDATA_PATH
  GTEST_SKIP() << "built without the program's path";
#else
  const std::string program = BRAX_MKDATA_PATH;
  // system() returns a wait status that has to be unpacked. A program ended by a signal gives -1,
  // which matches none of the expected codes.
  auto exit_code = [](const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // Neither this directory nor its parent exists yet, so the program has to create both.
  const auto dir = FreshDir("program") / "game";
  EXPECT_EQ(exit_code(program + " '" + dir.string() + "'"), 0);
  EXPECT_EQ(ReadAll(dir / "PXS.BAS").size(), 7u + 5760);
  // No argument and two arguments must both end with code 1; the redirection keeps the error text
  // out of the test output.
  EXPECT_EQ(exit_code(program + " 2>/dev/null"), 1);
  EXPECT_EQ(exit_code(program + " a b 2>/dev/null"), 1);
  std::filesystem::remove_all(dir.parent_path());
#endif
}

}  // namespace
}  // namespace brax
