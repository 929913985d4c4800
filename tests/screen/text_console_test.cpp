/*
 * Checks where printed text lands, where the cursor ends up and what the observer is told, by
 * driving a TextConsole over a Display and a fake platform. Most tests print from a chosen cell,
 * then compare the console's row and column with the runs recorded in `seen` or the pixels on the
 * display. The last one switches to the character screen, where the text reaches the platform
 * instead.
 */
#include "screen/text_console.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "fake_platform.hpp"
#include "screen/display.hpp"
#include "support/recording_observer.hpp"

namespace brax {
namespace {

// The console alone, on mode 7's 40 x 25 cells of 8 x 8 pixels.
class TextConsoleTest : public ::testing::Test {
 protected:
  TextConsoleTest() {
    display.ResetMode(*FindMode(7), 0, 0);
    console.SetObserver(&seen);
  }
  void Print(std::string_view text, Ending ending = Ending::Stay) {
    // The whole text goes in as one item, so the rule for items that do not fit a row applies to
    // it as a unit.
    console.Print({PrintItem{text}}, ending);
  }
  // Whether any pixel of the cell holds ink.
  bool Inked(int row, int column) const {
    // Cells count from 1 and pixels from 0: row 3, column 40 covers y 16 to 23 and x 312 to 319.
    for (int y = (row - 1) * 8; y < row * 8; ++y) {
      for (int x = (column - 1) * 8; x < column * 8; ++x) {
        if (display.PixelAt(x, y, 0) != 0) return true;
      }
    }
    return false;
  }

  testing::FakePlatform platform;
  Display display{platform};
  TextConsole console{display, platform};
  testing::RecordingObserver seen;
};

TEST_F(TextConsoleTest, TextLongerThanTheRowWrapsAndEachRowIsOneRun) {
  console.MoveTo(3, 1);
  Print(std::string(40, 'A') + "BBBBB");
  EXPECT_EQ(console.row(), 4);
  EXPECT_EQ(console.column(), 6);
  ASSERT_EQ(seen.texts.size(), 2u);
  EXPECT_EQ(seen.texts[0].row, 3);
  EXPECT_EQ(seen.texts[0].text, std::string(40, 'A'));
  EXPECT_EQ(seen.texts[1].row, 4);
  EXPECT_EQ(seen.texts[1].column, 1);
  EXPECT_EQ(seen.texts[1].text, "BBBBB");
  EXPECT_TRUE(Inked(3, 40));
  EXPECT_TRUE(Inked(4, 5));
  EXPECT_FALSE(Inked(4, 6));
}

TEST_F(TextConsoleTest, AnItemThatDoesNotFitTheRestOfTheRowStartsTheNext) {
  console.MoveTo(3, 31);  // room for 10
  Print("abcdefghijklmnop");
  ASSERT_EQ(seen.texts.size(), 1u);
  EXPECT_EQ(seen.texts[0].row, 4);
  EXPECT_EQ(seen.texts[0].column, 1);
  EXPECT_FALSE(Inked(3, 31));
}

TEST_F(TextConsoleTest, ACharacterInTheLastColumnLeavesTheCursorWaitingBeyondIt) {
  console.MoveTo(5, 40);
  Print("Z");
  EXPECT_EQ(console.row(), 5);
  EXPECT_EQ(console.column(), 41);
  EXPECT_TRUE(console.PastRowEnd());
  // The cursor at column 41 still belongs to row 5, so this leads to row 6; wrapping first would
  // give row 7.
  console.LineEnd();  // one row down, not two
  EXPECT_EQ(console.row(), 6);
  EXPECT_EQ(console.column(), 1);
  console.MoveTo(7, 40);
  Print("Y");
  Print("X");  // only this one wraps
  EXPECT_EQ(console.row(), 8);
  EXPECT_EQ(console.column(), 2);
  EXPECT_TRUE(Inked(8, 1));
}

TEST_F(TextConsoleTest, LineEndOnTheBottomRowScrollsThePageUpOneCellRow) {
  display.SetPixel(0, 3, 12);     // in the top row, which goes
  display.SetPixel(100, 10, 13);  // in the second, which becomes the first
  console.MoveTo(25, 1);
  Print("W");
  // Presenting before the scroll lets the dirty check at the end speak for the scroll, not for the
  // drawing above.
  display.Present();
  console.LineEnd();
  EXPECT_EQ(console.row(), 25);
  EXPECT_EQ(console.column(), 1);
  // One cell row up is 8 pixels, so y 10 becomes y 2.
  EXPECT_EQ(display.PixelAt(100, 2, 0), 13);
  EXPECT_EQ(display.PixelAt(0, 3, 0), 0);
  EXPECT_TRUE(Inked(24, 1)) << "the W moved up a row";
  EXPECT_FALSE(Inked(25, 1)) << "the new bottom row is blank";
  EXPECT_TRUE(display.dirty());
}

TEST_F(TextConsoleTest, TheCharacterScreenGoesToThePlatformsConsole) {
  display.ResetMode(*FindMode(0), 0, 0);
  Print("C:\\>", Ending::LineEnd);
  Print("OK");
  EXPECT_EQ(platform.console, "C:\\>\nOK");
  EXPECT_EQ(platform.presents, 0);
}

}  // namespace
}  // namespace brax
