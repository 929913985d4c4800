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

// Sets only the time of day and leaves the date at its default. For example, 23, 59, 59.9 gives
// 86399.9 seconds.
HeadlessPlatform::Options StartAt(int h, int m, double s) {
  HeadlessPlatform::Options options;
  options.start.seconds_since_midnight = h * 3600.0 + m * 60.0 + s;
  return options;
}

// Exact comparison is sound here: each numerator is below 2^24 and the divisor is 2^24, so a float
// holds the quotient without rounding.
TEST(Random, FirstValuesAfterStartAreFixed) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  // 327680 stepped once, twice, three times.
  EXPECT_EQ(screen.Random(), 11837123.0f / 16777216.0f);
  EXPECT_EQ(screen.Random(), 8949370.0f / 16777216.0f);
  EXPECT_EQ(screen.Random(), 9722709.0f / 16777216.0f);
}

TEST(Random, RandomizeReplacesTheHighBitsOnly) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  screen.Randomize(43200.0);  // bits 0x40E51800_00000000: 0x40E5 ^ 0x1800 = 0x58E5
  // The low byte of 327680 (0x50000) is 0, so the state becomes 0x58E500.
  EXPECT_EQ(screen.random_state(), (0x58E5u << 8) | (327680u & 0xFF));
  EXPECT_EQ(screen.Random(), 9236419.0f / 16777216.0f);
  const float second = screen.Random();
  screen.Randomize(43200.0);
  screen.Random();  // the low byte differs now, so the sequence does too
  // A new ScreenOps begins from the initial state even on the same platform, so the same seed must
  // give the same second number.
  ScreenOps again(platform);
  again.Randomize(43200.0);
  again.Random();
  EXPECT_EQ(again.Random(), second);
}

TEST(Random, StaysInUnitInterval) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  for (int i = 0; i < 20000; ++i) {
    const float r = screen.Random();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
  }
}

TEST(Keyboard, ReadKeyIsEmptyWithoutKeysAndSplitsSpecialKeys) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  EXPECT_EQ(screen.ReadKey(), "");
  platform.AddSteps({step::Press{Key::Special(scan::Up)}});
  // A special key reads as a zero character followed by its scan code, and one press therefore
  // answers two calls.
  EXPECT_EQ(screen.WaitKeyChar(), '\0');
  EXPECT_EQ(screen.WaitKeyChar(), static_cast<char>(72));
  platform.AddSteps({step::Press{Key::Special(scan::Del)}});
  screen.Pause(1);
  // The s suffix keeps the embedded zero and a length of two. A plain literal would end at the
  // zero and compare as empty.
  EXPECT_EQ(screen.ReadKey(), "\0\x53"s);
}

// The pause ends at 1 of its 3 seconds, and the key that ended it must still be there for ReadKey.
TEST(Keyboard, PauseIsCutShortByAKeyThatStays) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  platform.AddSteps({step::Delay{1.0}, step::Press{Key::Char('k')}});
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
  // Three keys typed ahead plus the one that ended the wait: the observer hears of discarded keys
  // too.
  EXPECT_EQ(seen.keys.size(), 4u);
  EXPECT_EQ(seen.keys.back(), Key::Char('d'));
  EXPECT_EQ(screen.keys_waiting(), 0u);
}

TEST(Keyboard, ReadLineKeepsBlanksAndCommasAndEdits) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  screen.SetScreen(12, 0, 0);
  // The backspace removes the x, so 1,5 and 0 join to 1,50. Blanks at both ends survive, and Enter
  // puts the cursor at the start of row 2.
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
  // This takes only the zero. The scan code 72, which is also the letter H, is still pending and
  // would otherwise begin the line as "Hbob".
  EXPECT_EQ(screen.WaitKeyChar(), '\0');  // a yes/no question passes over it
  platform.Type("bob\r");
  EXPECT_EQ(screen.ReadLine(""), "bob");
}

TEST(Keyboard, ReadLineStopsAtTheEndOfTheRow) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  screen.SetScreen(12, 0, 0);
  screen.MoveCursor(3, 75);
  platform.Type(std::string(10, 'z') + "\r");
  // Columns 75 to 80 hold six characters, so the last four of the ten are refused.
  EXPECT_EQ(screen.ReadLine("", true), "zzzzzz");
  EXPECT_EQ(screen.CursorRow(), 4);
}

TEST(Clock, StepsInTimerTicksAndWrapsAtMidnight) {
  HeadlessPlatform platform(StartAt(23, 59, 59.9));
  ScreenOps screen(platform);
  const float before = screen.Clock();
  EXPECT_NEAR(before, 86399.9f, 0.06f);
  // The clock shows the last timer tick, so it may lag the true time by about 0.055 seconds but
  // must not run ahead.
  EXPECT_LE(before, 86399.9f);
  screen.Pause(1);
  EXPECT_LT(screen.Clock(), 1.0f);
  EXPECT_EQ(screen.Today(), "06-02-2026");
}

TEST(Clock, WaitAcrossMidnightLastsItsTime) {
  HeadlessPlatform platform(StartAt(23, 59, 55));
  ScreenOps screen(platform);
  // The wait starts at 86395 and ends at 5 past midnight. Comparing the clock with 86405 would
  // never succeed, as it returns to 0 at 86400.
  screen.WaitClockPassed(10.0f);
  // Measured on the clock's ticks: it may end up to one tick early in real time.
  EXPECT_GT(platform.elapsed(), 10.0 - 1 / 18.2);
  EXPECT_LT(platform.elapsed(), 10.2);
}

TEST(Clock, TodayFormat) {
  HeadlessPlatform::Options options;
  options.start = {1992, 3, 5, 100};
  HeadlessPlatform platform(options);
  ScreenOps screen(platform);
  EXPECT_EQ(screen.Today(), "03-05-1992");
}

TEST(Tick, DeliveredOnceASecondOnlyWhileOn) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  int calls = 0;
  screen.SetTickHandler([&] { ++calls; });
  screen.WaitClockPassed(2.5f);
  EXPECT_EQ(calls, 0);  // installing does not enable
  screen.TickOn();
  screen.WaitClockPassed(3.5f);
  // Ticks fall 1, 2 and 3 seconds after TickOn. The half second left over keeps the count clear of
  // a boundary.
  EXPECT_EQ(calls, 3);
  screen.TickOff();
  screen.WaitClockPassed(2.5f);
  EXPECT_EQ(calls, 3);
}

TEST(Tick, HandlerThatTurnsItOffIsNotCalledAgain) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  int calls = 0;
  screen.SetTickHandler([&] {
    ++calls;
    screen.TickOff();
  });
  screen.TickOn();
  screen.WaitClockPassed(5.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(screen.tick_on());
}

TEST(Tick, SuspendedWhileTheHandlerRunsThenDelivered) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  std::vector<double> at;
  bool nested = false;
  screen.SetTickHandler([&] {
    at.push_back(platform.elapsed());
    if (at.size() == 1) {
      screen.WaitClockPassed(1.5f);  // a second runs out in here
      // More than one entry here would mean the handler had been entered again during its own
      // wait.
      nested = at.size() > 1;
    }
  });
  screen.TickOn();
  screen.WaitClockPassed(3.2f);
  EXPECT_FALSE(nested);
  ASSERT_GE(at.size(), 2u);
  EXPECT_NEAR(at[1], at[0] + 1.55, 0.1);  // right after the handler returned
}

TEST(Tick, SecondsMissedWhileSuspendedMakeOneTickAndKeepTheRhythm) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  std::vector<double> at;
  screen.SetTickHandler([&] {
    at.push_back(platform.elapsed());
    // The first call comes at 1 second and returns near 3.55, so the ticks due at 2 and 3 merge
    // into one.
    if (at.size() == 1) screen.WaitClockPassed(2.5f);  // two seconds run out in here
  });
  screen.TickOn();
  screen.WaitClockPassed(5.2f);
  ASSERT_GE(at.size(), 4u);
  EXPECT_NEAR(at[1], at[0] + 2.55, 0.1);  // one tick for both, right after the return
  // Late delivery must not shift the beat: the next tick comes at 4 seconds, not one second after
  // the late one.
  EXPECT_NEAR(at[2], at[0] + 3.0, 1e-9);  // then on the beat of the first
  EXPECT_NEAR(at[3], at[0] + 4.0, 1e-9);
}

TEST(Tick, DueTickEndsAPause) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  int calls = 0;
  screen.SetTickHandler([&] { ++calls; });
  screen.TickOn();
  screen.Pause(3);
  EXPECT_EQ(calls, 1);
  // The tick due at 1 second cuts the 3-second pause short, just as a key would.
  EXPECT_NEAR(platform.elapsed(), 1.0, 1e-9);
}

TEST(Pacing, FramesKeepOneFixedInterval) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  for (int i = 0; i < 50; ++i) screen.PaceFrame();
  EXPECT_NEAR(platform.elapsed(), 50 * kFrameSeconds, 1e-9);
  screen.Pause(1);  // after a gap the first frame still gets its interval
  screen.PaceFrame();
  // A pacer working from a fixed timetable would find this frame overdue and return at once,
  // giving a total one interval shorter.
  EXPECT_NEAR(platform.elapsed(), 51 * kFrameSeconds + 1, 1e-9);
}

// A back end that must hand the thread back now and then (the browser's) is
// asked at every polling point, also through a long stretch without a wait.
class PollCounting : public HeadlessPlatform {
 public:
  bool NeedsPollPoints() const override { return true; }
  void AtPollPoint() override { ++polls; }
  int polls = 0;
};

TEST(PollPoints, EveryOperationAsksTheBackEndEvenWithoutAWait) {
  PollCounting platform;
  ScreenOps screen(platform);
  screen.SetScreen(12, 0, 0);
  // Leaves the polls made by SetScreen out of the count.
  const int before = platform.polls;
  for (int x = 0; x < 100; ++x) screen.PlotPixel(x, 10, 15);
  screen.Random();
  // One hundred plots and one random number make 101 operations. An operation may poll more than
  // once, hence the lower bound.
  EXPECT_GE(platform.polls - before, 101);
  EXPECT_EQ(platform.elapsed(), 0.0);  // no wait came in between
}

// Notes the picture on the display when a lock is asked for.
class LockWatching : public HeadlessPlatform {
 public:
  void Present(const FrameView& frame) override {
    shown.assign(frame.pixels, frame.pixels + frame.width * frame.height);
  }
  std::unique_ptr<HeldLock> LockFile(const std::filesystem::path&) override {
    shown_at_lock = shown;
    return std::make_unique<HeldLock>();
  }
  std::vector<std::uint8_t> shown, shown_at_lock;
};

// A save that must wait for another game's lock is seen waiting: what was
// drawn up to it is on the display before the wait begins.
TEST(LockFile, ShowsThePictureBeforeTheWait) {
  LockWatching platform;
  ScreenOps screen(platform);
  screen.ChangeMode(12);
  screen.PrintText("Saving...", Ending::LineEnd);
  EXPECT_NE(screen.LockFile("ACCOUNTS.DAT"), nullptr);
  const std::span<const std::uint8_t> page = screen.page(0);
  EXPECT_EQ(platform.shown_at_lock, std::vector<std::uint8_t>(page.begin(), page.end()));
  EXPECT_NE(std::count(page.begin(), page.end(), 15), 0) << "nothing was printed";
}

}  // namespace
}  // namespace brax
