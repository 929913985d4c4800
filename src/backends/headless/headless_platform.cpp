/*
 * Plays a script of keys, delays, pictures and a window close against a virtual clock. Wait tries
 * the script's next step in a fixed order: pictures, a close, then a key, and moves the clock to
 * the deadline if none of them is due. Delays do not move the clock themselves; they push back
 * not_before_, the time before which the following step may not take effect. Steps come from the
 * streamed source first and then from those held in memory, through one cached pointer that must
 * be dropped whenever a step is taken or added. Time-outs, stalls and closes leave as a thrown
 * ProgramEnd.
 */
#include "backends/headless/headless_platform.hpp"

#include <algorithm>
#include <cmath>
#include <csignal>

#include "platform/program_end.hpp"

namespace brax {
namespace {

// Days since 1970-01-01 of a Gregorian date, and back.
long DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day last, so January and February belong to
  // the year before. For 1970-01-01 this gives y 1969, era 4, yoe 369, doy 306 and doe 135080, and
  // 4 * 146097 + 135080 - 719468 is 0.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(long z, int& y, int& m, int& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // mp counts months from March as 0. Day 0 gives doy 306 and mp 10, which is January, and the
  // last line adds the 1 that turns 1969 back into 1970.
  const long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

}  // namespace

std::vector<ScriptStep> TypeSteps(std::string_view text) {
  std::vector<ScriptStep> steps;
  steps.reserve(text.size());
  for (char c : text) {
    // The cast keeps a byte above 127 from becoming negative where char is signed.
    steps.push_back(step::Press{Key::Char(static_cast<std::uint8_t>(c))});
  }
  return steps;
}

HeadlessPlatform::HeadlessPlatform(Options options) : options_(options) {}

void HeadlessPlatform::AddSteps(std::vector<ScriptStep> steps) {
  added_.Add(std::move(steps));
  // The cached answer may be "no step left", which the new steps make untrue. If there is a step
  // now, the idle time after the script's end is counted afresh.
  next_known_ = false;
  if (NextStep() != nullptr) ran_out_at_ = -1;
}

void HeadlessPlatform::FindNextStep() {
  // A null next_ is a valid cached answer, so next_known_ and not the pointer tells whether the
  // lookup was done. next_from_source_ tells PopStep which queue to take the step from.
  next_ = source_ != nullptr ? source_->Front() : nullptr;
  next_from_source_ = next_ != nullptr;
  if (next_ == nullptr) next_ = added_.Front();
  next_known_ = true;
}

void HeadlessPlatform::PopStep() {
  if (NextStep() == nullptr) return;
  if (next_from_source_) {
    source_->Pop();
  } else {
    added_.Pop();
  }
  next_known_ = false;
}

void HeadlessPlatform::Present(const FrameView&) {}

void HeadlessPlatform::PollKeys(std::vector<Key>&) {
  // Scripted keys arrive only while the game waits, as a player's would.
}

LocalDateTime HeadlessPlatform::LocalNow() {
  const LocalDateTime& start = options_.start;
  const double total = start.seconds_since_midnight + now_;
  // A start at 23:59:50 and 20 seconds of play give a total of 86410: one whole day is added to
  // the date and 10 seconds remain.
  const double whole_days = std::floor(total / 86400.0);
  LocalDateTime now;
  CivilFromDays(DaysFromCivil(start.year, start.month, start.day) + static_cast<long>(whole_days),
                now.year, now.month, now.day);
  now.seconds_since_midnight = total - whole_days * 86400.0;
  return now;
}

void HeadlessPlatform::WriteConsole(std::string_view text, int) { console_ += text; }

void HeadlessPlatform::TakeShots(const FrameView& frame) {
  while (const ScriptStep* next = NextStep()) {
    if (next->kind == ScriptStep::Kind::Delay) {
      // A delay counts from now or from the end of the delay before it, whichever is later. At
      // time 5, with not_before_ at 3, two delays of 2 seconds give 7 and then 9.
      not_before_ = std::max(not_before_, now_) + next->seconds;
      PopStep();
      continue;
    }
    if (next->kind != ScriptStep::Kind::Shot || now_ < not_before_) return;
    // The step is popped after the call because its text is still in use here.
    if (on_shot) on_shot(next->text, frame);
    PopStep();
  }
}

void HeadlessPlatform::Wait(const WaitRequest& request, std::vector<Key>& keys) {
  if (now_ >= options_.max_seconds) throw ProgramEnd{EndReason::Timeout, ""};
  // Pictures wait until the game has taken the keys it was given. This call also consumes the
  // delays at the front, so the steps below see an up-to-date not_before_.
  if (request.key_buffer_empty) TakeShots(request.frame);
  if (TakeDueShot(request)) return;
  CloseWhenDue(request);
  if (OfferKey(request, keys)) return;
  MoveClock(request);
}

// Only when Wait would do nothing but MoveClock's plain step: the script's
// next step is a key that cannot arrive before the deadline (or the buffer is
// full), so no shot, delay, close, key, stall or time-out is due.
bool HeadlessPlatform::AdvanceIdle(double deadline, bool key_buffer_empty) {
  if (!options_.advance_idle || std::isinf(deadline) || now_ >= options_.max_seconds ||
      deadline > options_.max_seconds)
    return false;
  const ScriptStep* next = NextStep();
  if (next == nullptr ||
      (next->kind != ScriptStep::Kind::Press && next->kind != ScriptStep::Kind::Ahead) ||
      (key_buffer_empty && not_before_ <= deadline))
    return false;
  // A deadline already passed must not turn the clock back.
  now_ = std::max(now_, deadline);
  ++idle_steps_;
  return true;
}

// A picture due later while the game waits for a key alone: the player sits
// idle until then, and the picture is taken in that wait.
bool HeadlessPlatform::TakeDueShot(const WaitRequest& request) {
  const ScriptStep* next = NextStep();
  if (next == nullptr || next->kind != ScriptStep::Kind::Shot || !request.key_buffer_empty ||
      !std::isinf(request.deadline))
    return false;
  // The picture would be due after the run's limit, so the clock stops at the limit and the run
  // times out.
  if (not_before_ > options_.max_seconds) {
    now_ = options_.max_seconds;
    throw ProgramEnd{EndReason::Timeout, ""};
  }
  now_ = std::max(now_, not_before_);
  TakeShots(request.frame);
  // If this picture was the last step, the idle time starts here.
  if (NextStep() == nullptr) ran_out_at_ = now_;
  return true;
}

// A window is closed whatever the game is doing, so the buffer may hold keys.
void HeadlessPlatform::CloseWhenDue(const WaitRequest& request) {
  const ScriptStep* next = NextStep();
  if (next == nullptr || next->kind != ScriptStep::Kind::Close ||
      !(not_before_ <= request.deadline))
    return;
  now_ = std::max(now_, not_before_);
  if (now_ >= options_.max_seconds) throw ProgramEnd{EndReason::Timeout, ""};
  PopStep();
  throw ProgramEnd{EndReason::WindowClosed, ""};
}

bool HeadlessPlatform::OfferKey(const WaitRequest& request, std::vector<Key>& keys) {
  const ScriptStep* next = NextStep();
  if (next == nullptr) return false;
  const bool is_key =
      next->kind == ScriptStep::Kind::Press || next->kind == ScriptStep::Kind::Ahead;
  // With an infinite deadline any finite not_before_ is in time. Otherwise a key due after the
  // deadline stays in the script for a later wait.
  if (!is_key || !request.key_buffer_empty || !(not_before_ <= request.deadline)) return false;
  now_ = std::max(now_, not_before_);
  if (now_ >= options_.max_seconds) throw ProgramEnd{EndReason::Timeout, ""};
  if (next->kind == ScriptStep::Kind::Press) {
    keys.push_back(next->key);
  } else {
    // Ahead puts its whole text into the buffer at one moment, as typing ahead would, while Press
    // delivers one key per wait.
    for (char c : next->text) keys.push_back(Key::Char(static_cast<std::uint8_t>(c)));
  }
  PopStep();
  if (NextStep() == nullptr) ran_out_at_ = now_;
  return true;
}

// Reached when no step could take effect in this wait. It moves the clock to the deadline, or ends
// the run if no more progress can come.
void HeadlessPlatform::MoveClock(const WaitRequest& request) {
  const bool script_left = NextStep() != nullptr;
  if (script_left) {
    // Nothing can arrive for a wait on a key alone.
    if (std::isinf(request.deadline)) throw ProgramEnd{EndReason::Stalled, ""};
  } else {
    // A closing wait line takes effect once its time has passed.
    if (ran_out_at_ < 0) ran_out_at_ = std::max(now_, not_before_);
    if (std::isinf(request.deadline) || now_ >= ran_out_at_ + options_.idle_seconds)
      throw ProgramEnd{EndReason::Stalled, ""};
  }

  double until = request.deadline;
  // With the script finished at 20 and idle_seconds 10, a deadline of 35 moves the clock only to
  // 30, and the next wait ends as stalled.
  if (!script_left) until = std::min(until, ran_out_at_ + options_.idle_seconds);
  if (until > options_.max_seconds) {
    now_ = options_.max_seconds;
    throw ProgramEnd{EndReason::Timeout, ""};
  }
  now_ = std::max(now_, until);
}

std::optional<double> HeadlessPlatform::TakePinnedSeed() {
  // Seeds in the streamed script come before those held in memory, the same order as the steps.
  if (source_ != nullptr) {
    if (const std::optional<double> seed = source_->TakeSeed()) return seed;
  }
  return added_.TakeSeed();
}

void HeadlessPlatform::SaveStepReached(SaveStep step) {
  // An unset kill_at_step equals no step, so ordinary runs return here.
  if (options_.kill_at_step != step) return;
  // SIGKILL cannot be caught, so no destructor runs and no buffer is flushed, and the files stay
  // as this step left them.
  if (++saves_reaching_kill_step_ == options_.kill_at_save) ::raise(SIGKILL);
}

}  // namespace brax
