#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "platform/program_end.hpp"
#include "screen/screen_ops.hpp"

namespace brax {

// What the recording's first line names (made whole paths), so that it reads as
// the command that replays it from anywhere.
struct RecordingPlaces {
  std::filesystem::path data;    // --dir
  std::filesystem::path saves;   // --saves, when not the data folder
  std::filesystem::path script;  // the recording itself
};

// `brax --record`: a Platform that hands every call on to the real one and
// writes the visit as a brax-script script, each key with the time it came,
// measured the way the runner offers it. As the game's ScreenObserver it also
// writes a `seed` line for every Randomize, so that the replay shuffles the
// same decks, and passes every event on to `next`.
class KeyRecorder : public Platform, public ScreenObserver {
 public:
  KeyRecorder(Platform& inner, std::ostream& out, const RecordingPlaces& places,
              ScreenObserver* next = nullptr);

  void Present(const FrameView& frame) override { inner_.Present(frame); }
  void PollKeys(std::vector<Key>& keys) override;
  void Wait(const WaitRequest& request, std::vector<Key>& keys) override;
  double Now() override { return inner_.Now(); }
  bool ClockMovesWhileComputing() const override { return inner_.ClockMovesWhileComputing(); }
  LocalDateTime LocalNow() override { return inner_.LocalNow(); }
  void Beep() override { inner_.Beep(); }
  void WriteConsole(std::string_view text, int colour) override {
    inner_.WriteConsole(text, colour);
  }
  void ConsoleLineEnd() override { inner_.ConsoleLineEnd(); }
  std::unique_ptr<HeldLock> LockFile(const std::filesystem::path& file) override {
    return inner_.LockFile(file);
  }
  void SaveStepReached(SaveStep step) override { inner_.SaveStepReached(step); }
  bool NeedsPollPoints() const override { return inner_.NeedsPollPoints(); }
  void AtPollPoint() override { inner_.AtPollPoint(); }
  std::optional<double> TakePinnedSeed() override { return inner_.TakePinnedSeed(); }

  void OnMode(int mode, int active, int visible) override;
  void OnClear(int page) override;
  void OnText(int page, int row, int column, int colour, std::string_view text) override;
  void OnTitle(std::string_view text, std::string_view prefix) override;
  void OnRandomize(double seed) override;
  void OnKey(const Key& key) override;
  void OnBeep() override;

  // The closing lines: the time the player sat on after the last key, a
  // `close` for a closed window, and how the visit ended.
  void Finish(const ProgramEnd& end);
  // Whether every line reached the stream.
  bool good() const { return out_.good(); }

 private:
  void Note(const std::vector<Key>& keys, std::size_t from);
  void WriteWaitUntil(double at);
  void Line(const std::string& text);

  Platform& inner_;
  std::ostream& out_;
  ScreenObserver* next_;
  double origin_;  // the inner clock's reading when the replay's clock reads 0
  // The runner counts a key's wait from the game's first wait with an empty
  // buffer after the key before it came; until then there is no base.
  std::optional<double> base_;
};

// The script line that gives one key: `type C` for a plain character, else
// `key NAME` with the runner's names or `key 0xNN`. Empty for a special key
// whose scan code the runner has no name for.
std::string KeyLine(const Key& key);
// Seconds for a `wait` line: to the microsecond, without trailing zeros.
std::string WaitSeconds(double seconds);
// A number that reads back as the same double, as short as possible.
std::string ExactSeed(double seed);
// The runner's --start value: "YYYY-MM-DD HH:MM:SS.fff", the fraction cut to
// the millisecond.
std::string StartText(const LocalDateTime& start);
// A word as a POSIX shell reads it back (quoted when it needs to be).
std::string ShellWord(const std::string& word);

}  // namespace brax
