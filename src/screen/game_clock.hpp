#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/platform.hpp"
#include "screen/display.hpp"
#include "screen/key_buffer.hpp"

namespace brax {

// Pacing of the loops the game leaves unpaced: one animation frame, and one
// pass of a loop that only polls the keyboard (glows and pulses).
inline constexpr double kFrameSeconds = 1.0 / 50.0;
inline constexpr double kPollSliceSeconds = 1.0 / 320.0;

// The game's time: every wait (which shows the changed picture and fills the
// key buffer), the polling points where the once-a-second tick is delivered,
// pauses, the clock and the date, and the pacing of unpaced loops.
class GameClock {
 public:
  GameClock(Platform& platform, Display& display, KeyBuffer& keys);

  // Runs a due tick and shows a picture that has waited a frame. Inline while
  // neither can be due: a shuffle passes one for each of its random numbers.
  void PollPoint() {
    if (polls_platform_) platform_.AtPollPoint();
    if ((clock_moves_ && display_.dirty()) || (tick_on_ && !tick_running_)) PollDue();
  }
  // Shows the picture if it changed, then waits in the platform until the
  // deadline, the next tick or a key; a tick that fell due is delivered.
  void WaitUntil(double deadline);

  void Pause(long seconds);
  float Clock();
  std::string Today();

  void SetTickHandler(std::function<void()> handler) { tick_handler_ = std::move(handler); }
  void TickOn();
  void TickOff() { tick_on_ = false; }
  bool tick_on() const { return tick_on_; }
  unsigned ticks_delivered() const { return ticks_delivered_; }

  // Waits until Clock has moved on by more than `seconds` since the call, or
  // `stop` says so; counts across midnight.
  void WaitClockPassed(float seconds, const std::function<bool()>& stop = {});
  // One paced animation frame / one paced keyboard-polling pass.
  void PaceFrame() { PaceTo(next_frame_, kFrameSeconds); }
  void PacePoll() { PaceTo(next_poll_, kPollSliceSeconds); }

 private:
  void PollDue();
  double NextTickDeadline() const;
  void PaceTo(double& next, double interval);
  std::optional<bool> AdvanceIdle(double deadline);

  Platform& platform_;
  Display& display_;
  KeyBuffer& keys_;
  const bool clock_moves_;     // the platform's clock runs on while the game computes
  const bool polls_platform_;  // the platform is told of each polling point

  std::function<void()> tick_handler_;
  bool tick_on_ = false;
  bool tick_running_ = false;
  double tick_due_ = 0;
  unsigned ticks_delivered_ = 0;

  double next_frame_ = -1e9, next_poll_ = -1e9;
};

}  // namespace brax
