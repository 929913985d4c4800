#pragma once

#include <cstdint>
#include <vector>

namespace brax::sdl {

// Plays the beep through SDL's audio, started at the first beep and apart
// from the video, so that a machine without sound still runs the game: then
// every beep is silent and the reason is logged once, in one line. The device
// is open only while a beep sounds, so an idle game keeps no audio running.
// With sound switched off no audio is ever started.
class BeepPlayer {
 public:
  explicit BeepPlayer(bool enabled = true) : unavailable_(!enabled) {}
  BeepPlayer(const BeepPlayer&) = delete;
  BeepPlayer& operator=(const BeepPlayer&) = delete;
  ~BeepPlayer();

  void Beep(double now);
  // Closes the device once the beep has played out. Returns when it wants
  // to be called again (infinity: not until the next beep).
  double Service(double now);
  // Lets queued sound finish (the program is about to end), at most a second.
  void Drain();

 private:
  bool Open();
  void Close();

  bool subsystem_ = false;
  bool unavailable_ = false;  // switched off, or no sound here (already logged)
  std::uint32_t device_ = 0;
  double busy_until_ = 0;  // when the queued sound has surely played out
  std::vector<std::int16_t> samples_;
};

}  // namespace brax::sdl
