#include "backends/sdl/sdl_platform.hpp"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "backends/sdl/beep_player.hpp"
#include "backends/sdl/console_text.hpp"
#include "backends/sdl/cp437.hpp"
#include "backends/sdl/frame_colours.hpp"
#include "backends/sdl/key_map.hpp"
#include "backends/sdl/video_output.hpp"
#include "platform/program_end.hpp"

namespace brax {
namespace {

// Presents are capped at the usual display rate; a faster stream of changes
// (a palette fade polled hundreds of times a second) shows its latest state.
constexpr double kPresentInterval = 1.0 / 60.0;

// Milliseconds for SDL_WaitEventTimeout: rounded up so that a wait never
// wakes early and spins; -1 waits for an event alone.
int TimeoutMs(double seconds) {
  if (std::isinf(seconds)) return -1;
  const double ms = std::ceil(seconds * 1000.0);
  return static_cast<int>(std::clamp(ms, 1.0, static_cast<double>(INT_MAX / 2)));
}

// SDL's event queue, its clock and its SIGTERM handler live as long as this.
struct SdlSession {
  SdlSession() {
    // A game left waiting at a prompt should not keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, sdl::kWindowTitle);
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
      throw std::runtime_error(std::string("SDL cannot start: ") + SDL_GetError());
    }
  }
  ~SdlSession() { SDL_Quit(); }
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
};

void WriteOut(const std::string& bytes) {
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

}  // namespace

struct SdlPlatform::Impl {
  SdlSession session;  // first in, last out
  sdl::BeepPlayer beeper;
  sdl::VideoOutput video;
  sdl::FrameCopy frame;
  bool pending = false;  // the window shows something older than `frame`
  double last_present = -kPresentInterval;
  Uint64 start = SDL_GetPerformanceCounter();
  double counter_seconds = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  bool terminal = isatty(fileno(stdout)) != 0;
  sdl::ConsoleText console{terminal};
  std::string collected;  // the start-up text for the message box

  double Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) * counter_seconds;
  }

  void ShowCollected() {
    if (collected.empty()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, sdl::kWindowTitle, collected.c_str(),
                             video.window());
    collected.clear();
  }

  void OpenWindow() {
    if (video.is_open()) return;
    std::fflush(stdout);
    ShowCollected();
    std::string error;
    if (!video.Open(error)) {
      throw ProgramEnd{EndReason::Error, "The window cannot open: " + error};
    }
    pending = true;
  }

  void RenderNow() {
    video.Show(frame.View());
    last_present = Now();
    pending = false;
  }

  void RenderIfDue() {
    if (pending && video.is_open() && Now() >= last_present + kPresentInterval) RenderNow();
  }

  void Handle(const SDL_Event& event, std::vector<Key>& keys) {
    switch (event.type) {
      case SDL_QUIT:
        throw ProgramEnd{EndReason::WindowClosed, ""};
      case SDL_TEXTINPUT:
        for (char c : sdl::Utf8ToCp437(event.text.text)) {
          keys.push_back(Key::Char(static_cast<std::uint8_t>(c)));
        }
        break;
      case SDL_KEYDOWN:
        if (sdl::IsFullscreenToggle(event.key.keysym)) {
          if (!event.key.repeat) video.ToggleFullscreen();
        } else if (const std::optional<Key> key = sdl::KeyForKeyDown(event.key.keysym)) {
          keys.push_back(*key);
        }
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            pending = true;
            break;
          default:
            break;
        }
        break;
      case SDL_RENDER_DEVICE_RESET:
        video.DropTextures();
        pending = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
        pending = true;
        break;
      default:
        break;
    }
  }
};

SdlPlatform::SdlPlatform() : impl_(std::make_unique<Impl>()) {}

SdlPlatform::~SdlPlatform() {
  FlushConsole();
  impl_->beeper.Drain();
}

void SdlPlatform::Present(const FrameView& frame) {
  Impl& s = *impl_;
  if (!s.frame.Matches(frame)) {
    s.frame.Assign(frame);
    s.pending = true;
  }
  if (!s.pending) return;
  if (!s.video.is_open()) {
    // The character screen's text is in the terminal; no window for it.
    if (frame.mode == 0) {
      s.pending = false;
      return;
    }
    s.OpenWindow();
  }
  s.RenderIfDue();
}

void SdlPlatform::PollKeys(std::vector<Key>& keys) {
  Impl& s = *impl_;
  SDL_Event event;
  while (SDL_PollEvent(&event)) s.Handle(event, keys);
  s.RenderIfDue();
  s.beeper.Service(s.Now());
}

void SdlPlatform::Wait(const WaitRequest& request, std::vector<Key>& keys) {
  Impl& s = *impl_;
  Present(request.frame);
  // A wait for a key alone needs a window to type into.
  if (request.deadline == kForever) s.OpenWindow();
  std::fflush(stdout);
  const std::size_t before = keys.size();
  for (;;) {
    s.RenderIfDue();
    const double now = s.Now();
    const double sound_wake = s.beeper.Service(now);
    if (keys.size() > before || now >= request.deadline) return;
    double wake = std::min(request.deadline, sound_wake);
    if (s.pending && s.video.is_open()) wake = std::min(wake, s.last_present + kPresentInterval);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, TimeoutMs(wake - now))) {
      s.Handle(event, keys);
      while (SDL_PollEvent(&event)) s.Handle(event, keys);
    }
  }
}

double SdlPlatform::Now() { return impl_->Now(); }

LocalDateTime SdlPlatform::LocalNow() {
  using std::chrono::system_clock;
  const system_clock::time_point now = system_clock::now();
  std::time_t whole = system_clock::to_time_t(now);
  double fraction = std::chrono::duration<double>(now - system_clock::from_time_t(whole)).count();
  if (fraction < 0) {  // to_time_t may round up
    --whole;
    fraction += 1.0;
  }
  fraction = std::clamp(fraction, 0.0, 0.999999);
  std::tm local{};
  localtime_r(&whole, &local);
  LocalDateTime out;
  out.year = local.tm_year + 1900;
  out.month = local.tm_mon + 1;
  out.day = local.tm_mday;
  // A leap second counts as the last second of its minute.
  out.seconds_since_midnight =
      local.tm_hour * 3600.0 + local.tm_min * 60.0 + std::min(local.tm_sec, 59) + fraction;
  return out;
}

void SdlPlatform::Beep() { impl_->beeper.Beep(impl_->Now()); }

void SdlPlatform::WriteConsole(std::string_view text, int colour) {
  Impl& s = *impl_;
  const std::string bytes = s.console.Text(text, colour);
  WriteOut(bytes);
  if (!s.terminal) s.collected += bytes;
}

void SdlPlatform::ConsoleLineEnd() {
  Impl& s = *impl_;
  const std::string bytes = s.console.LineEnd();
  WriteOut(bytes);
  std::fflush(stdout);
  if (!s.terminal) s.collected += bytes;
}

void SdlPlatform::FlushConsole() {
  Impl& s = *impl_;
  WriteOut(s.console.Finish());
  std::fflush(stdout);
  s.ShowCollected();
}

void SdlPlatform::AddNote(const std::string& line) {
  Impl& s = *impl_;
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  if (!s.terminal) s.collected += line + "\n";
}

void SdlPlatform::ShowFatalMessage(const std::string& message) {
  Impl& s = *impl_;
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  if (s.video.is_open() || isatty(fileno(stderr)) == 0) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, sdl::kWindowTitle, message.c_str(),
                             s.video.window());
  }
}

}  // namespace brax
