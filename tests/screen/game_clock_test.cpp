#include "screen/game_clock.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/headless_platform.hpp"
#include "fake_platform.hpp"
#include "screen/display.hpp"
#include "screen/key_buffer.hpp"
#include "screen/screen_ops.hpp"

namespace brax {
namespace {

HeadlessPlatform::Options StartAt(int h, int m, double s) {
  HeadlessPlatform::Options options;
  options.start.seconds_since_midnight = h * 3600.0 + m * 60.0 + s;
  return options;
}

TEST(Clock, StepsInTimerTicksAndWrapsAtMidnight) {
  HeadlessPlatform platform(StartAt(23, 59, 59.9));
  ScreenOps screen(platform);
  const float before = screen.Clock();
  EXPECT_NEAR(before, 86399.9f, 0.06f);
  EXPECT_LE(before, 86399.9f);
  screen.Pause(1);
  EXPECT_LT(screen.Clock(), 1.0f);
  EXPECT_EQ(screen.Today(), "06-02-2026");
}

TEST(Clock, WaitAcrossMidnightLastsItsTime) {
  HeadlessPlatform platform(StartAt(23, 59, 55));
  ScreenOps screen(platform);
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
    if (at.size() == 1) screen.WaitClockPassed(2.5f);  // two seconds run out in here
  });
  screen.TickOn();
  screen.WaitClockPassed(5.2f);
  ASSERT_GE(at.size(), 4u);
  EXPECT_NEAR(at[1], at[0] + 2.55, 0.1);  // one tick for both, right after the return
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
  EXPECT_NEAR(platform.elapsed(), 1.0, 1e-9);
}

// On a clock that also moves while the game composes each frame: a fixed
// rhythm absorbs the work, "one interval from now" would add it to every frame.
TEST(Pacing, FramesKeepOneFixedInterval) {
  constexpr double kCompose = 0.007;
  testing::FakePlatform platform;
  ScreenOps screen(platform);
  for (int i = 0; i < 50; ++i) {
    platform.now += kCompose;
    screen.PaceFrame();
  }
  // The rhythm starts when the first frame is composed.
  const double fiftieth = kCompose + 50 * kFrameSeconds;
  EXPECT_NEAR(platform.now, fiftieth, 1e-9);
  screen.Pause(1);  // after a gap the first frame still gets its interval
  platform.now += kCompose;
  screen.PaceFrame();
  EXPECT_NEAR(platform.now, fiftieth + 1 + kCompose + kFrameSeconds, 1e-9);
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
  const int before = platform.polls;
  for (int x = 0; x < 100; ++x) screen.PlotPixel(x, 10, 15);
  screen.Random();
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

// The clock alone, on a platform whose time also moves while the game
// computes.
struct ClockParts {
  testing::FakePlatform platform;
  Display display{platform};
  KeyBuffer keys;
  GameClock clock{platform, display, keys};
};

TEST(GameClock, TickComesOnlyAtPollingPointsOnTheBeatOfItsFirstSecond) {
  ClockParts parts;
  int calls = 0;
  parts.clock.SetTickHandler([&] { ++calls; });
  parts.clock.TickOn();  // due at 1
  parts.platform.now = 1.5;
  EXPECT_EQ(calls, 0) << "a tick never interrupts the work between two polling points";
  parts.clock.PollPoint();
  EXPECT_EQ(calls, 1);
  parts.clock.PollPoint();
  EXPECT_EQ(calls, 1);  // the next is due at 2
  parts.platform.now = 4.7;
  parts.clock.PollPoint();
  EXPECT_EQ(calls, 2);  // three seconds ran out unserved: one tick
  parts.platform.now = 4.99;
  parts.clock.PollPoint();
  EXPECT_EQ(calls, 2);
  parts.platform.now = 5.0;
  parts.clock.PollPoint();
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(parts.clock.ticks_delivered(), 3u);
}

TEST(GameClock, PacingKeepsItsRhythmWhileComputingTakesTime) {
  ClockParts parts;
  parts.platform.now = 10;
  std::vector<double> shown_at;
  for (int frame = 0; frame < 6; ++frame) {
    if (frame > 0) parts.platform.now += 0.013;  // composing the frame
    parts.clock.PaceFrame();
    shown_at.push_back(parts.platform.now);
  }
  for (int frame = 0; frame < 6; ++frame)
    EXPECT_NEAR(shown_at[frame], 10 + (frame + 1) * kFrameSeconds, 1e-9) << "frame " << frame;
  // A frame that took longer than its interval is not waited for; the next
  // one is back on the beat.
  parts.platform.now += 0.03;
  parts.clock.PaceFrame();
  EXPECT_NEAR(parts.platform.now, 10.15, 1e-9);
  parts.platform.now += 0.005;
  parts.clock.PaceFrame();
  EXPECT_NEAR(parts.platform.now, 10.16, 1e-9);
  // After a gap the rhythm starts afresh, a whole interval from now.
  parts.platform.now += 1.0;
  parts.clock.PaceFrame();
  EXPECT_NEAR(parts.platform.now, 11.16 + kFrameSeconds, 1e-9);
}

TEST(GameClock, APictureLeftChangedForAFrameIsShownAtAPollingPoint) {
  ClockParts parts;
  parts.display.ResetMode(*FindMode(7), 1, 0);
  parts.clock.PollPoint();  // first seen changed at 0
  parts.platform.now = kFrameSeconds / 2;
  parts.clock.PollPoint();
  EXPECT_EQ(parts.platform.presents, 0);
  parts.platform.now = kFrameSeconds;
  parts.clock.PollPoint();
  EXPECT_EQ(parts.platform.presents, 1);
  // Drawing on the hidden page changes nothing the player sees.
  parts.display.RawLine(0, 0, 10, 0, 9);
  parts.platform.now = 1;
  parts.clock.PollPoint();
  parts.platform.now = 2;
  parts.clock.PollPoint();
  EXPECT_EQ(parts.platform.presents, 1);
}

TEST(GameClock, AWaitShowsTheChangedPictureFirstAndFillsTheKeyBuffer) {
  ClockParts parts;
  parts.display.ResetMode(*FindMode(12), 0, 0);
  parts.display.SetPixel(5, 5, 9);
  parts.platform.arriving = {Key::Char('a'), Key::Special(scan::Up)};
  parts.clock.WaitUntil(kForever);
  EXPECT_EQ(parts.platform.presents, 1);
  ASSERT_EQ(parts.platform.shown.size(), 640u * 480u);
  EXPECT_EQ(parts.platform.shown[5 * 640 + 5], 9);
  ASSERT_EQ(parts.platform.waits.size(), 1u);
  EXPECT_TRUE(parts.platform.waits[0].key_buffer_empty);
  EXPECT_EQ(parts.platform.waits[0].deadline, kForever);
  EXPECT_EQ(parts.platform.waits[0].frame.pixels, parts.display.page(0).data());
  EXPECT_EQ(parts.keys.waiting(), 2u);
  // With keys waiting the platform is told so, and a tick bounds the wait.
  int calls = 0;
  parts.clock.SetTickHandler([&] { ++calls; });
  parts.clock.TickOn();
  parts.clock.WaitUntil(kForever);
  ASSERT_EQ(parts.platform.waits.size(), 2u);
  EXPECT_FALSE(parts.platform.waits[1].key_buffer_empty);
  EXPECT_EQ(parts.platform.waits[1].deadline, 1.0);
  EXPECT_EQ(calls, 1) << "the tick that ended the wait is delivered at its end";
  EXPECT_EQ(parts.platform.presents, 1) << "an unchanged picture is not shown again";
}
// Paced frames and polls with a tick on and a key due later: the cheap step
// (the platform moves its own clock) and the full wait deliver the ticks and
// the key at the same moments.
TEST(Pacing, TheCheapStepDeliversTicksAndKeysAsTheFullWait) {
  auto play = [](bool advance_idle) {
    HeadlessPlatform::Options options;
    options.advance_idle = advance_idle;
    HeadlessPlatform platform(options);
    platform.AddSteps({step::Delay{2.5}, step::Press{Key::Char('k')}, step::Delay{1},
                       step::Press{Key::Char('j')}});
    ScreenOps screen(platform);
    std::vector<double> events;
    screen.SetTickHandler([&] { events.push_back(platform.elapsed()); });
    screen.TickOn();
    while (platform.elapsed() < 5) {
      if (screen.keys_waiting() > 0) {
        screen.ReadKey();
        events.push_back(-platform.elapsed());
      }
      if (events.size() % 2 == 0) {
        screen.PaceFrame();
      } else {
        screen.PacePoll();
      }
    }
    return std::pair{events, platform.idle_steps()};
  };
  const auto [cheap, cheap_steps] = play(true);
  const auto [full, full_steps] = play(false);
  EXPECT_EQ(cheap, full);
  EXPECT_EQ(std::count_if(full.begin(), full.end(), [](double t) { return t < 0; }), 2);
  EXPECT_GE(full.size(), 6u);
  EXPECT_GE(cheap.size(), 6u);
  EXPECT_GT(cheap_steps, 100);
  EXPECT_EQ(full_steps, 0);
}

}  // namespace
}  // namespace brax
