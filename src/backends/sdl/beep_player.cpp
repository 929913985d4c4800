#include "backends/sdl/beep_player.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "backends/sdl/quiet_stderr.hpp"
#include "output/beep_tone.hpp"

namespace brax::sdl {
namespace {

constexpr int kSampleRate = 48000;
// More than this much queued sound, and another beep adds nothing.
constexpr Uint32 kMostQueuedBytes = kSampleRate * 2;
// After the queue is empty the device and the sound server still hold the
// tone's end; the device closes only after this.
constexpr double kTailSeconds = 0.3;
constexpr double kCheckSeconds = 0.05;

}  // namespace

BeepPlayer::~BeepPlayer() {
  Close();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool BeepPlayer::Open() {
  if (device_ != 0) return true;
  if (unavailable_) return false;
  std::string failure;
  {
    const QuietStderr quiet;
    // Its own subsystem: a combined start fails whole when only sound is missing.
    if (!subsystem_) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        subsystem_ = true;
      } else {
        failure = std::string("no sound (") + SDL_GetError() + ")";
      }
    }
    if (subsystem_) {
      SDL_AudioSpec want{};
      want.freq = kSampleRate;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 1024;
      SDL_AudioSpec have{};
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      if (device_ == 0) {
        failure = std::string("no sound device (") + SDL_GetError() + ")";
        // Nothing of the audio stays running, nor says anything later.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
      }
    }
  }
  if (device_ == 0) {
    std::fprintf(stderr, "brax: %s; beeps are silent\n", failure.c_str());
    unavailable_ = true;
    return false;
  }
  if (samples_.empty()) samples_ = BeepSamples(kSampleRate);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void BeepPlayer::Close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void BeepPlayer::Beep(double now) {
  if (!Open()) return;
  if (SDL_GetQueuedAudioSize(device_) > kMostQueuedBytes) return;
  const auto bytes = static_cast<Uint32>(samples_.size() * sizeof(samples_[0]));
  if (SDL_QueueAudio(device_, samples_.data(), bytes) != 0) return;
  const double queued = static_cast<double>(SDL_GetQueuedAudioSize(device_)) / (2.0 * kSampleRate);
  busy_until_ = std::max(busy_until_, now + queued + kTailSeconds);
}

double BeepPlayer::Service(double now) {
  if (device_ == 0) return std::numeric_limits<double>::infinity();
  if (SDL_GetQueuedAudioSize(device_) > 0) {
    busy_until_ = std::max(busy_until_, now + kTailSeconds);
    return now + kCheckSeconds;
  }
  if (now < busy_until_) return busy_until_;
  Close();
  return std::numeric_limits<double>::infinity();
}

void BeepPlayer::Drain() {
  if (device_ == 0) return;
  for (int waited = 0; waited < 1000 && SDL_GetQueuedAudioSize(device_) > 0; waited += 10) {
    SDL_Delay(10);
  }
  SDL_Delay(static_cast<Uint32>(kTailSeconds * 1000));
  Close();
}

}  // namespace brax::sdl
