#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/step_source.hpp"
#include "files/file_lock.hpp"
#include "platform/platform.hpp"

namespace brax {

namespace step {
struct Press {
  Key key;
  operator ScriptStep() const { return {ScriptStep::Kind::Press, key, {}, 0}; }
};
struct Ahead {
  std::string text;
  operator ScriptStep() const { return {ScriptStep::Kind::Ahead, {}, text, 0}; }
};
struct Delay {
  double seconds;
  operator ScriptStep() const { return {ScriptStep::Kind::Delay, {}, {}, seconds}; }
};
struct Shot {  // a picture of the visible page at the game's next wait
  std::string name;
  operator ScriptStep() const { return {ScriptStep::Kind::Shot, {}, name, 0}; }
};
// Seeds pin the Randomize calls in order, whatever else the script holds.
struct Seed {
  double value;
  operator ScriptStep() const { return {ScriptStep::Kind::Seed, {}, {}, 0, value}; }
};
struct Close {  // the window is closed at the game's first wait once the wait before it passed
  operator ScriptStep() const { return {ScriptStep::Kind::Close, {}, {}, 0}; }
};
}  // namespace step

// Keys of a text, one character each (no translation).
std::vector<ScriptStep> TypeSteps(std::string_view text);

// Tests and the scripted runner: virtual time that moves only when the game
// waits, keys from a script, pictures on request. A run is deterministic.
class HeadlessPlatform : public Platform {
 public:
  struct Options {
    LocalDateTime start{2026, 6, 1, 12 * 3600.0};
    double idle_seconds = 10;   // run on this long after the script ran out
    double max_seconds = 3600;  // then stop as a time-out
    // Tests of saves: the process kills itself when the nth save (from 1)
    // reaches this step, as a power cut or a kill would stop it.
    std::optional<SaveStep> kill_at_step;
    int kill_at_save = 1;
    // Real seconds a save waits for another game's lock; tests of a refused
    // lock shorten it.
    double lock_wait_seconds = kLockWaitSeconds;
    // Off, every paced step takes the full Wait (tests compare the two).
    bool advance_idle = true;
  };

  HeadlessPlatform() : HeadlessPlatform(Options{}) {}
  explicit HeadlessPlatform(Options options);

  // Steps held in memory, after whatever the source below still holds.
  void AddSteps(std::vector<ScriptStep> steps);
  void Type(std::string_view text) { AddSteps(TypeSteps(text)); }
  // The runner's script, read as the game takes it; the source outlives the
  // platform.
  void StreamSteps(StepSource& source) {
    source_ = &source;
    next_known_ = false;
  }
  void Press(Key key) { AddSteps({step::Press{key}}); }

  // Called for each Shot step with the picture; the runner writes the file.
  std::function<void(const std::string& name, const FrameView& frame)> on_shot;

  // The start-up character screen, as written (for tests).
  const std::string& console() const { return console_; }
  int beeps() const { return beeps_; }
  double elapsed() const { return now_; }
  // Paced steps AdvanceIdle took without a full wait.
  long idle_steps() const { return idle_steps_; }
  bool script_done() { return NextStep() == nullptr; }

  void Present(const FrameView& frame) override;
  void PollKeys(std::vector<Key>& keys) override;
  void Wait(const WaitRequest& request, std::vector<Key>& keys) override;
  bool AdvanceIdle(double deadline, bool key_buffer_empty) override;
  double Now() override { return now_; }
  // The virtual clock moves only in Wait; a subclass whose Now() moves on
  // by itself says so.
  bool ClockMovesWhileComputing() const override { return false; }
  LocalDateTime LocalNow() override;
  void Beep() override { ++beeps_; }
  void WriteConsole(std::string_view text, int colour) override;
  void ConsoleLineEnd() override { console_ += '\n'; }
  // Other games may share the folder, so this waits in real time; the
  // virtual clock does not move.
  std::unique_ptr<HeldLock> LockFile(const std::filesystem::path& file) override {
    return LockWithFlock(file, options_.lock_wait_seconds);
  }
  void SaveStepReached(SaveStep step) override;
  std::optional<double> TakePinnedSeed() override;

 private:
  void TakeShots(const FrameView& frame);
  // The parts of a wait, in turn.
  bool TakeDueShot(const WaitRequest& request);
  void CloseWhenDue(const WaitRequest& request);
  bool OfferKey(const WaitRequest& request, std::vector<Key>& keys);
  void MoveClock(const WaitRequest& request);
  // Waits ask for the next step many times over; it is looked up once.
  const ScriptStep* NextStep() {
    if (!next_known_) FindNextStep();
    return next_;
  }
  void FindNextStep();
  void PopStep();

  Options options_;
  StepSource* source_ = nullptr;  // the runner's script, first
  MemorySteps added_;
  const ScriptStep* next_ = nullptr;  // what NextStep gives while next_known_
  bool next_known_ = false, next_from_source_ = false;
  double now_ = 0;
  double not_before_ = 0;   // the earliest time the next key may arrive
  double ran_out_at_ = -1;  // when the script's last step took effect
  std::string console_;
  int beeps_ = 0;
  long idle_steps_ = 0;
  int saves_reaching_kill_step_ = 0;
};

}  // namespace brax
