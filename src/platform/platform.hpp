#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace brax {

// One key as the keyboard buffer holds it: a character, or a special key that
// reads as a zero character followed by its scan code.
struct Key {
  std::uint8_t code = 0;  // the character; 0 for a special key
  std::uint8_t scan = 0;  // the scan code of a special key
  bool operator==(const Key&) const = default;

  static constexpr Key Char(std::uint8_t c) { return Key{c, 0}; }
  static constexpr Key Special(std::uint8_t s) { return Key{0, s}; }
  constexpr bool IsSpecial() const { return code == 0; }
};

// Scan codes of the special keys the back ends deliver.
namespace scan {
inline constexpr std::uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79,
                              Down = 80, PgDn = 81, Ins = 82, Del = 83, F1 = 59, F10 = 68,
                              F11 = 133, F12 = 134;
}

// A displayed colour, each level 0..63 as the PC palette registers hold them.
struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

using Palette = std::array<Rgb, 16>;

// What the player sees: the visible page of the current mode, one attribute
// byte per pixel, and the palette that colours it.
struct FrameView {
  int mode = 0;  // 0 is the character screen the program started on
  int width = 0;
  int height = 0;
  const std::uint8_t* pixels = nullptr;  // width * height attributes
  const Palette* palette = nullptr;
};

struct LocalDateTime {
  int year = 2026, month = 1, day = 1;
  double seconds_since_midnight = 0;  // 0 <= s < 86400
};

inline constexpr double kForever = std::numeric_limits<double>::infinity();

// How the game waits. The headless runner uses the kind to decide when a run
// has stalled and when scripted keys may be offered.
struct WaitRequest {
  double deadline = kForever;  // monotonic seconds; kForever waits for a key only
  bool key_buffer_empty = true;
  FrameView frame;  // the visible picture at this moment
};

// An exclusive lock on a saved file, held until the object goes. A lock never
// outlives its process.
class HeldLock {
 public:
  virtual ~HeldLock() = default;
};

// The steps of replacing a saved file, for tests that stop a run between them.
enum class SaveStep { Written, Synced, Renamed };

// How long a save waits for another game to finish with the file, in real
// time in every back end.
inline constexpr double kLockWaitSeconds = 10;

// The only way out to the machine: window, keyboard, time, sound and the
// start-up terminal. ScreenOps owns all game state; a back end only carries it.
class Platform {
 public:
  virtual ~Platform() = default;

  // Shows the frame if it changed since the last call (paced to the display).
  virtual void Present(const FrameView& frame) = 0;
  // Moves pending key events into `keys` without waiting.
  virtual void PollKeys(std::vector<Key>& keys) = 0;
  // Blocks until the deadline passes or a key arrives (appended to `keys`).
  // Never spins. May throw ProgramEnd (window closed, a runner stop).
  virtual void Wait(const WaitRequest& request, std::vector<Key>& keys) = 0;
  // A paced loop's step, cheaply: where a wait until `deadline` could only
  // move the clock there (no key, picture, stall or time-out due), moves it
  // and returns true; false leaves everything to Wait. Only a platform whose
  // clock is its own can say.
  virtual bool AdvanceIdle(double /*deadline*/, bool /*key_buffer_empty*/) { return false; }
  // Monotonic seconds since the platform started.
  virtual double Now() = 0;
  // False where Now() moves on only inside Wait (virtual time): then no
  // picture waits a whole frame between two waits, and the polling points
  // need not read the clock for one.
  virtual bool ClockMovesWhileComputing() const { return true; }
  virtual LocalDateTime LocalNow() = 0;
  virtual void Beep() = 0;
  // Text on the character screen of start-up, in a PC text colour 0..15.
  virtual void WriteConsole(std::string_view text, int colour) = 0;
  virtual void ConsoleLineEnd() = 0;
  // Takes the exclusive lock on the saved file `file` (through a lock file
  // beside it, made when absent), waiting up to kLockWaitSeconds; nullptr
  // when it cannot be had.
  virtual std::unique_ptr<HeldLock> LockFile(const std::filesystem::path& file) = 0;
  // Told as a save passes each step; tests stop there, and the browser makes
  // the replaced file lasting once it is renamed into place.
  virtual void SaveStepReached(SaveStep /*step*/) {}
  // Called at every polling point, however busy the game is; a back end that
  // must hand the thread back now and then (the browser's) does it here, and
  // says so: the others are not called, since a shuffle passes thousands.
  virtual bool NeedsPollPoints() const { return false; }
  virtual void AtPollPoint() {}
  // A replay gives each Randomize the seed its recording saw, so that a timer
  // tick crossed while the game computes cannot change a deck. Each call uses
  // one up; nothing means the game's own clock reading stands.
  virtual std::optional<double> TakePinnedSeed() { return std::nullopt; }
};

}  // namespace brax
