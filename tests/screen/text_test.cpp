/*
 * Prints text on a headless mode-12 screen and checks the result from two sides: the runs of text
 * a recording observer was told of, and the pixels on page 0. The fixture attaches the observer
 * before it sets the mode, so each test starts with the cursor at row 1, column 1 of a clear
 * screen. Rows and columns of text count from 1, pixels from 0; a mode-12 cell is 8 pixels wide
 * and 16 high, which makes 80 columns and 30 rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless_platform.hpp"
#include "recording_observer.hpp"
#include "screen/screen_ops.hpp"

namespace brax {
namespace {

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen.SetObserver(&seen);
    screen.SetScreen(12, 0, 0);
  }
  // The characters of one text row as the trace saw them written last.
  std::string Row(int row) {
    // Runs are laid over a blank row in the order they were written, so a later one covers an
    // earlier one. Columns count from 1, hence the step back by one. Scrolling is not followed: a
    // run stays under the row it was written on.
    std::string line(80, ' ');
    for (const auto& run : seen.texts) {
      if (run.row == row) line.replace(run.column - 1, run.text.size(), run.text);
    }
    return line;
  }
  // The platform stands before the screen because members are built in this order and the screen
  // is built on the platform.
  HeadlessPlatform platform;
  ScreenOps screen{platform};
  testing::RecordingObserver seen;
};

// A number takes a blank or a minus in front and a blank behind: " 500 " and "-5 " followed by "x"
// give " 500 -5 x". DecimalText has the place for the sign but not the blank behind.
TEST_F(TextTest, NumbersHaveTheirBlanks) {
  screen.PrintText({PrintItem{500LL}}, Ending::Stay);
  screen.PrintText({PrintItem{-5LL}, PrintItem{std::string_view("x")}}, Ending::Stay);
  EXPECT_EQ(Row(1).substr(0, 9), " 500 -5 x");
  EXPECT_EQ(ScreenOps::DecimalText(500), " 500");
  EXPECT_EQ(ScreenOps::DecimalText(-5), "-5");
  EXPECT_EQ(ScreenOps::DecimalText(0), " 0");
}

// The text ends exactly in column 80. The wrap and the line end must not both count, or the cursor
// would stand on row 3.
TEST_F(TextTest, FullRowWithLineEndMovesOneRowDown) {
  screen.PrintText(std::string(80, 'a'), Ending::LineEnd);
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_EQ(screen.cursor_column(), 1);
}

// From column 60 only 21 columns are left, so the 30 characters move whole to row 6 and are not
// split. From column 1 the same length fits, and the text stays on row 8.
TEST_F(TextTest, ItemThatDoesNotFitStartsTheNextRow) {
  screen.MoveCursor(5, 60);
  screen.PrintText(std::string(30, 'b'), Ending::Stay);
  EXPECT_EQ(seen.texts.back().row, 6);
  EXPECT_EQ(seen.texts.back().column, 1);
  screen.MoveCursor(8, 1);
  screen.PrintText(std::string(30, 'c'), Ending::Stay);
  EXPECT_EQ(seen.texts.back().row, 8);
}

// 85 characters fit on no row, so they are split: 80 fill row 1, 5 go to row 2, and the cursor
// waits in column 6.
TEST_F(TextTest, LongTextWrapsAtTheLastColumn) {
  screen.PrintText(std::string(85, 'd'), Ending::Stay);
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_EQ(screen.cursor_column(), 6);
}

TEST_F(TextTest, LineEndOnTheBottomRowScrolls) {
  screen.MoveCursor(2, 1);
  screen.PrintText("top", Ending::Stay);
  screen.MoveCursor(30, 1);
  screen.PrintText("bottom", Ending::LineEnd);
  EXPECT_EQ(screen.CursorRow(), 30);
  EXPECT_EQ(screen.cursor_column(), 1);
  // "top" moved from text row 2 to row 1: its pixels are now in the first 16 lines.
  bool lit_row1 = false, lit_row2 = false;
  // 24 pixels are the three cells of "top". Row 2 must be dark afterwards because it now holds
  // what was the empty row 3.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) lit_row1 = lit_row1 || screen.PixelAt(x, y, 0) != 0;
  for (int y = 16; y < 32; ++y)
    for (int x = 0; x < 24; ++x) lit_row2 = lit_row2 || screen.PixelAt(x, y, 0) != 0;
  EXPECT_TRUE(lit_row1);
  EXPECT_FALSE(lit_row2);
  bool bottom_clear = true;
  for (int y = 464; y < 480; ++y)
    for (int x = 0; x < 640; ++x) bottom_clear = bottom_clear && screen.PixelAt(x, y, 0) == 0;
  EXPECT_TRUE(bottom_clear);
}

TEST_F(TextTest, CellsAreWrittenWholeInTheTextColour) {
  // The box puts another colour under the cell, so a pixel that the character failed to write
  // would show as 9. The blank further down must likewise write 0 over the block and not leave it
  // standing.
  screen.DrawLine(0, 0, 7, 15, 9, LineKind::FilledBox);
  screen.SetTextColour(4);
  screen.PrintText(std::string(1, '\xDB'), Ending::Stay);  // the full block
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(screen.PixelAt(x, y, 0), 4);
  screen.MoveCursor(1, 1);
  screen.PrintText(" ", Ending::Stay);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(screen.PixelAt(x, y, 0), 0);
}

// Text is painted a row's part at a time; each cell must come out as the
// character written alone there, on both cell heights and across the wrap.
TEST(TextPainting, ARunAcrossTheRowEndPaintsEachCellAsItsCharacterAlone) {
  std::string text;
  // The codes run from 33 to 232, above the control characters and the blank. As 7 and 200 share
  // no factor, the 100 characters all differ, so a cell painted with its neighbour's character
  // shows up.
  for (int i = 0; i < 100; ++i) text += static_cast<char>(33 + (i * 7) % 200);
  for (const int mode : {8, 12}) {
    HeadlessPlatform platform;
    ScreenOps run{platform}, alone{platform};
    for (ScreenOps* screen : {&run, &alone}) {
      screen->SetScreen(mode, 0, 0);
      screen->SetTextColour(13);
    }
    run.MoveCursor(3, 1);
    run.PrintText(text, Ending::Stay);
    for (std::size_t i = 0; i < text.size(); ++i) {
      const int cell = static_cast<int>(i);
      // Cell 85, for example, is row 4, column 6: the place where the wrapped run must have put
      // the same character.
      alone.MoveCursor(3 + cell / 80, cell % 80 + 1);
      alone.PrintText(text.substr(i, 1), Ending::Stay);
    }
    EXPECT_EQ(std::vector<std::uint8_t>(run.page(0).begin(), run.page(0).end()),
              std::vector<std::uint8_t>(alone.page(0).begin(), alone.page(0).end()))
        << "mode " << mode;
    // 100 characters from column 1 fill row 3 and put 20 on row 4, which leaves the cursor in
    // column 21.
    EXPECT_EQ(run.CursorRow(), 4);
    EXPECT_EQ(run.cursor_column(), 21);
  }
}

TEST_F(TextTest, TabWritesBlanksUpToTheColumn) {
  screen.MoveCursor(19, 1);
  screen.PrintText({PrintItem{Tab{35}}, PrintItem{std::string_view("Brax & Dex")}},
                   Ending::LineEnd);
  // Tab 35 names a column counted from 1, so blanks fill columns 1 to 34 and the text begins at
  // index 34 of the row.
  EXPECT_EQ(Row(19).substr(34, 10), "Brax & Dex");
  EXPECT_EQ(Row(19).substr(0, 34), std::string(34, ' '));
}

struct PictureCase {
  const char* picture;
  long long number;
  const char* text;
};

// Digits stand at the right of their places, and unused places, commas among them, become blanks:
// 7 in "#,###" is four blanks and a 7. A number too large for its picture is written in full
// behind a "%", as 10000 in "#,###" is "%10,000". The "$" is printed as it stands, before that
// sign.
TEST_F(TextTest, PicturesFormatNumbers) {
  const PictureCase cases[] = {
      {"$###", 5, "$  5"},
      {"$###", 500, "$500"},
      {"$###", 999, "$999"},
      {"$###,###", 1000, "$  1,000"},
      {"$###,###", 1500, "$  1,500"},
      {"$###,###", 15000, "$ 15,000"},
      {"$###,###", 25000, "$ 25,000"},
      {"$###,###", 999999, "$999,999"},
      {"$###,###", 1000000, "$%1,000,000"},
      {"$###,###,###", 1000000, "$  1,000,000"},
      {"$###,###,###", 1000000000, "$%1,000,000,000"},
      {"##.", 3, " 3."},
      {"##.", 10, "10."},
      {"#,###", 7, "    7"},
      {"#,###", 9999, "9,999"},
      {"#,###", 10000, "%10,000"},
  };
  int row = 1;
  for (const PictureCase& c : cases) {
    screen.MoveCursor(row, 1);
    screen.PrintPicture(c.picture, c.number, Ending::Stay);
    EXPECT_EQ(seen.texts.back().text, c.text) << c.picture << " " << c.number;
    EXPECT_EQ(screen.CursorRow(), row);
    ++row;
  }
}

// No SetScreen is called here, so this needs a screen of its own; the fixture's is already in mode
// 12. The text goes to the platform's console, and the observer is still told its row, column and
// colour. "File " takes five columns, so the second run starts in column 6.
TEST_F(TextTest, StartUpScreenGoesToTheConsole) {
  HeadlessPlatform console_platform;
  ScreenOps start(console_platform);
  start.SetObserver(&seen);
  start.SetTextColour(14);
  start.PrintText("File ", Ending::Stay);
  start.PrintText("X.BAS", Ending::LineEnd);
  EXPECT_EQ(console_platform.console(), "File X.BAS\n");
  EXPECT_EQ(seen.texts.back().row, 1);
  EXPECT_EQ(seen.texts.back().column, 6);
  EXPECT_EQ(seen.texts.back().colour, 14);
}

}  // namespace
}  // namespace brax
