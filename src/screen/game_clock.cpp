#include "screen/game_clock.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace brax {
namespace {

// The PC timer runs at 1193182 / 65536 ticks a second, about 18.2.
constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
constexpr double kSecondsPerDay = 86400.0;

}  // namespace

GameClock::GameClock(Platform& platform, Display& display, KeyBuffer& keys)
    : platform_(platform),
      display_(display),
      keys_(keys),
      clock_moves_(platform.ClockMovesWhileComputing()),
      polls_platform_(platform.NeedsPollPoints()) {}

void GameClock::PollDue() {
  // A picture that has waited a whole frame for the game's next wait (a long
  // load, whose notice has no wait to be shown in) is shown here.
  if (clock_moves_ && display_.dirty()) display_.PresentIfDirtyFor(platform_.Now(), kFrameSeconds);
  if (!tick_on_ || tick_running_ || !tick_handler_) return;
  const double now = platform_.Now();
  if (now < tick_due_) return;
  // The seconds run on from the last one that ran out, not from this delivery;
  // seconds that ran out unserved make one due tick, not a burst.
  tick_due_ += 1.0;
  if (tick_due_ <= now) tick_due_ += std::floor(now - tick_due_) + 1.0;
  // Runs to its end here; a tick that falls due meanwhile waits for its return.
  std::function<void()> handler = tick_handler_;
  tick_running_ = true;
  ++ticks_delivered_;
  try {
    handler();
  } catch (...) {
    tick_running_ = false;
    throw;
  }
  tick_running_ = false;
}

double GameClock::NextTickDeadline() const {
  return tick_on_ && !tick_running_ && tick_handler_ ? tick_due_ : kForever;
}

void GameClock::WaitUntil(double deadline) {
  display_.PresentIfDirty();
  WaitRequest request;
  request.deadline = std::min(deadline, NextTickDeadline());
  request.key_buffer_empty = keys_.idle();
  request.frame = display_.Visible();
  std::vector<Key> arrived;
  platform_.Wait(request, arrived);
  keys_.Pull(arrived);
  PollPoint();
}

// WaitUntil for a step in which the platform has nothing to deliver (most of
// a fade's hundreds of steps): it moves its clock itself, and no request is
// built. Whether the clock reached the deadline (not only a tick due before
// it); nothing when the full wait is needed.
std::optional<bool> GameClock::AdvanceIdle(double deadline) {
  display_.PresentIfDirty();
  const double until = std::min(deadline, NextTickDeadline());
  if (!platform_.AdvanceIdle(until, keys_.idle())) return std::nullopt;
  PollPoint();
  return until >= deadline;
}

void GameClock::Pause(long seconds) {
  PollPoint();
  const bool timed = seconds > 0 && seconds < 131072;
  const double deadline = timed ? platform_.Now() + static_cast<double>(seconds) : kForever;
  const unsigned ticks_before = ticks_delivered_;
  // A key ends the pause and stays for the next read; so does a tick.
  while (keys_.idle() && ticks_delivered_ == ticks_before && platform_.Now() < deadline) {
    WaitUntil(deadline);
  }
}

float GameClock::Clock() {
  PollPoint();
  const double seconds = platform_.LocalNow().seconds_since_midnight;
  const double ticks = std::floor(seconds * kTicksPerSecond);
  return static_cast<float>(ticks / kTicksPerSecond);
}

std::string GameClock::Today() {
  PollPoint();
  const LocalDateTime now = platform_.LocalNow();
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", now.month, now.day, now.year);
  return text;
}

void GameClock::TickOn() {
  if (tick_on_ && !tick_running_) return;
  tick_on_ = true;
  if (!tick_running_) tick_due_ = platform_.Now() + 1.0;
}

void GameClock::WaitClockPassed(float seconds, const std::function<bool()>& stop) {
  const float t0 = Clock();
  for (;;) {
    if (stop && stop()) return;
    double elapsed = static_cast<double>(Clock()) - t0;
    if (elapsed < 0) elapsed += kSecondsPerDay;  // midnight passed
    if (elapsed > seconds) return;
    // Aim half a timer tick past the point where the clock shows the time.
    WaitUntil(platform_.Now() + (seconds - elapsed) + 0.5 / kTicksPerSecond);
  }
}

void GameClock::PaceTo(double& next, double interval) {
  // After a gap (or at the first call) the rhythm starts afresh: the picture
  // just composed still stays up for one whole interval.
  const double now = platform_.Now();
  if (next < now - interval) next = now + interval;
  for (;;) {
    // A cheap step that reached `next` needs no look at the clock.
    if (const std::optional<bool> reached = AdvanceIdle(next)) {
      if (*reached) break;
    } else {
      WaitUntil(next);
    }
    if (platform_.Now() >= next) break;
  }
  next += interval;
}

}  // namespace brax
