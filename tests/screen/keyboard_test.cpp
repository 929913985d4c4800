/*
 * Runs the keyboard calls of ScreenOps on a headless platform that is given its keys and delays in
 * advance. Steps or typed text are queued before the call that is to meet them; then the result,
 * the elapsed time or the cursor is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "backends/headless/headless_platform.hpp"
#include "recording_observer.hpp"
#include "screen/screen_ops.hpp"

namespace brax {
namespace {

using namespace std::string_literals;

TEST(Keyboard, ReadKeyIsEmptyWithoutKeysAndSplitsSpecialKeys) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  EXPECT_EQ(screen.ReadKey(), "");
  platform.AddSteps({step::Press{Key::Special(scan::Up)}});
  EXPECT_EQ(screen.WaitKeyChar(), '\0');
  EXPECT_EQ(screen.WaitKeyChar(), static_cast<char>(72));
  platform.AddSteps({step::Press{Key::Special(scan::Del)}});
  // ReadKey does not wait for a key, so the pause lets the queued press arrive first.
  screen.Pause(1);
  EXPECT_EQ(screen.ReadKey(), "\0\x53"s);
}

TEST(Keyboard, PauseIsCutShortByAKeyThatStays) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  platform.AddSteps({step::Delay{1.0}, step::Press{Key::Char('k')}});
  // The key at 1 s ends the 3 s pause but is not taken, so ReadKey still gets it.
  screen.Pause(3);
  EXPECT_NEAR(platform.elapsed(), 1.0, 1e-9);
  EXPECT_EQ(screen.ReadKey(), "k");
}

TEST(Keyboard, PauseRunsItsTimeWithoutKeys) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  platform.AddSteps({step::Delay{10.0}, step::Press{Key::Char('k')}});
  screen.Pause(2);
  EXPECT_NEAR(platform.elapsed(), 2.0, 1e-9);
  EXPECT_EQ(screen.ReadKey(), "");
}

TEST(Keyboard, WaitForKeyDiscardsTypeAhead) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  testing::RecordingObserver seen;
  screen.SetObserver(&seen);
  platform.AddSteps({step::Ahead{"abc"}});
  screen.Pause(1);  // the three keys arrive while the game is busy
  platform.AddSteps({step::Delay{0.5}, step::Press{Key::Char('d')}});
  screen.WaitForKey();
  // The three discarded keys are reported too, which makes four with the d that ends the wait.
  EXPECT_EQ(seen.keys.size(), 4u);
  EXPECT_EQ(seen.keys.back(), Key::Char('d'));
  EXPECT_EQ(screen.keys_waiting(), 0u);
}

TEST(Keyboard, ReadLineKeepsBlanksAndCommasAndEdits) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  screen.SetScreen(12, 0, 0);
  // The backspace removes the x, so the 0 follows the 5; the outer blanks stay and Enter is not
  // part of the result.
  platform.Type("  1,5x\b0 \r");
  EXPECT_EQ(screen.ReadLine("> "), "  1,50 ");
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_EQ(screen.CursorRow(), 2);
}

TEST(Keyboard, ReadLineDropsTheRestOfASpecialKeyReadBefore) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  screen.SetScreen(12, 0, 0);
  platform.AddSteps({step::Press{Key::Special(scan::Up)}});
  EXPECT_EQ(screen.WaitKeyChar(), '\0');  // a yes/no question passes over it
  // The scan code of Up, 72, is still pending here; if kept, it would put an H before bob.
  platform.Type("bob\r");
  EXPECT_EQ(screen.ReadLine(""), "bob");
}

TEST(Keyboard, ReadLineStopsAtTheEndOfTheRow) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  screen.SetScreen(12, 0, 0);
  screen.MoveCursor(3, 75);
  // From column 75 an 80-column row has six cells left, so four of the ten z's are dropped.
  platform.Type(std::string(10, 'z') + "\r");
  EXPECT_EQ(screen.ReadLine("", {.masked = true}), "zzzzzz");
  EXPECT_EQ(screen.CursorRow(), 4);
}

}  // namespace
}  // namespace brax
