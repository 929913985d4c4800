/*
 * Checks how ConsoleText turns PC text and colours into terminal output. The object remembers the
 * colour last set, so the order of calls decides which escape codes appear.
 */
#include <gtest/gtest.h>

#include "backends/sdl/console_text.hpp"

namespace brax::sdl {
namespace {

TEST(ConsoleColours, PcOrderToTerminalCodes) {
  // The PC's colour bits put blue lowest and red highest, ANSI the other way round: 1 gives 34 and
  // 4 gives 31. Colours from 8 on use the bright codes from 90.
  const int expected[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(AnsiColourCode(colour), expected[colour]) << "colour " << colour;
  }
}

TEST(ConsoleText, TerminalGetsColourOnlyWhenItChanges) {
  ConsoleText console(true);
  EXPECT_EQ(console.Text("File ", 14), "\x1b[93mFile ");
  EXPECT_EQ(console.Text("X", 14), "X");
  EXPECT_EQ(console.Text("KXS.BAS", 6), "\x1b[33mKXS.BAS");
  EXPECT_EQ(console.LineEnd(), "\x1b[0m\n");
  // After the reset the colour is set again.
  EXPECT_EQ(console.Text("a", 6), "\x1b[33ma");
  EXPECT_EQ(console.Finish(), "\x1b[0m");
  EXPECT_EQ(console.Finish(), "");
}

TEST(ConsoleText, PlainWhenNoTerminal) {
  ConsoleText console(false);
  EXPECT_EQ(console.Text("File ", 14), "File ");
  EXPECT_EQ(console.Text("\x81", 6), "\xC3\xBC");
  EXPECT_EQ(console.LineEnd(), "\n");
  EXPECT_EQ(console.Finish(), "");
}

TEST(ConsoleText, PcBytesCannotSteerTheTerminal) {
  ConsoleText console(false);
  // The Esc byte comes out as its PC picture, a left arrow, so "[2J" is left as plain text.
  EXPECT_EQ(console.Text("\x1b[2J", 7), "\xE2\x86\x90[2J");
  EXPECT_EQ(console.Text(std::string_view("\r\0", 2), 7), "\xE2\x99\xAA ");
}

}  // namespace
}  // namespace brax::sdl
