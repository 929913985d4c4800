#include "backends/sdl/sdl_platform.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "backends/sdl/beep_player.hpp"
#include "backends/sdl/console_text.hpp"
#include "backends/sdl/first_frame_stamp.hpp"
#include "backends/sdl/key_map.hpp"
#include "backends/sdl/screenshot.hpp"
#include "backends/sdl/video_output.hpp"
#include "files/file_lock.hpp"
#include "mkdata/icon.hpp"
#include "output/cp437.hpp"
#include "output/frame_colours.hpp"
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

// The icon SDL hands the window manager: one size, which it scales for the
// title bar and the task switcher. The 32-pixel one, with its upright cards on
// whole pixels, stays clearest shrunk into a title bar.
constexpr int kWindowIconSize = 32;

// SDL's event queue, its clock, its video and its SIGTERM handler live as
// long as this. The display is checked here, before the game says anything,
// so that a player without one learns it at once.
struct SdlSession {
  SdlSession() {
    // A game left waiting at a prompt should not keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, sdl::kWindowTitle);
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
      throw std::runtime_error(std::string("SDL cannot start: ") + SDL_GetError());
    }
    std::string error;
    if (!sdl::StartVideo(error)) {
      SDL_Quit();
      throw std::runtime_error("no display: " + error);
    }
  }
  ~SdlSession() { SDL_Quit(); }
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
};

void WriteOut(const std::string& bytes) {
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

// Writes the digits of `n` at `out`; returns the end. Safe in a signal handler.
char* PutDecimal(char* out, long n) {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

// Uses only calls that are safe in a signal handler (open, read, close, kill,
// getpid, raise). SDL shows a message box from a child process of its own:
// that one gets the signal too, or its box would stay up with nobody behind
// it. The handler runs with its signal blocked and its action reset to the
// default, so the raised signal ends the process the moment it returns.
void EndAtOnce(int signal) {
  char path[64] = "/proc/self/task/";
  char* end = PutDecimal(path + sizeof "/proc/self/task/" - 1, ::getpid());
  const char kChildren[] = "/children";
  for (const char c : kChildren) *end++ = c;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    char text[256];
    const ssize_t got = ::read(fd, text, sizeof text);
    ::close(fd);
    long pid = 0;
    for (ssize_t i = 0; i <= got; ++i) {
      if (i < got && text[i] >= '0' && text[i] <= '9') {
        pid = pid * 10 + (text[i] - '0');
      } else if (pid > 0) {
        ::kill(static_cast<pid_t>(pid), signal);
        pid = 0;
      }
    }
  }
  std::raise(signal);
}

// While a message box is up SDL reads no events, so the quit its SIGTERM
// handler posts would never be seen: for that while, SIGTERM and SIGINT end
// the program at once, as they end any program that does not catch them.
class MessageBoxSignals {
 public:
  MessageBoxSignals() {
    struct sigaction now {};
    now.sa_handler = EndAtOnce;
    now.sa_flags = SA_RESETHAND;
    sigemptyset(&now.sa_mask);
    ::sigaction(SIGTERM, &now, &term_);
    ::sigaction(SIGINT, &now, &interrupt_);
  }
  ~MessageBoxSignals() {
    ::sigaction(SIGTERM, &term_, nullptr);
    ::sigaction(SIGINT, &interrupt_, nullptr);
  }
  MessageBoxSignals(const MessageBoxSignals&) = delete;
  MessageBoxSignals& operator=(const MessageBoxSignals&) = delete;

 private:
  struct sigaction term_ = {};
  struct sigaction interrupt_ = {};
};

void ShowMessageBox(Uint32 kind, const char* text, SDL_Window* window) {
  const MessageBoxSignals signals;
  SDL_ShowSimpleMessageBox(kind, sdl::kWindowTitle, text, window);
}

sdl::WindowOptions WindowOptionsFor(const Settings& settings) {
  sdl::WindowOptions options;
  options.fullscreen = settings.fullscreen;
  if (settings.window_size) {
    options.size = Size{settings.window_size->width, settings.window_size->height};
  }
  if (settings.x && settings.y) options.position = sdl::Point{*settings.x, *settings.y};
  options.whole = settings.scaling == Scaling::Whole;
  options.icon_size = kWindowIconSize;
  options.icon = MakeIcon(kWindowIconSize);
  return options;
}

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

struct SdlPlatform::Impl {
  explicit Impl(SdlOptions given)
      : options(std::move(given)),
        beeper(options.settings.sound),
        video(WindowOptionsFor(options.settings)) {}

  SdlSession session;  // first in, last out
  SdlOptions options;
  sdl::BeepPlayer beeper;
  sdl::VideoOutput video;
  FrameCopy frame;
  bool pending = false;  // the window shows something older than `frame`
  bool stamped = false;  // the first frame's time is written
  double last_present = -kPresentInterval;
  Uint64 start = SDL_GetPerformanceCounter();
  double counter_seconds = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  bool terminal = isatty(fileno(stdout)) != 0;
  sdl::ConsoleText console{terminal};
  std::string collected;  // the start-up text for the message box
  // Keys typed while a save waits for another game's lock. The game is busy
  // then, and keys typed while it is busy wait for its next read, as they do
  // everywhere else; they are handed on at the next poll or wait.
  std::vector<Key> typed_while_locking;

  double Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) * counter_seconds;
  }

  void ShowCollected() {
    if (collected.empty()) return;
    ShowMessageBox(SDL_MESSAGEBOX_INFORMATION, collected.c_str(), video.window());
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
    const bool shown = video.Show(frame.View());
    last_present = Now();
    pending = false;
    if (shown && !stamped && !options.first_frame_stamp.empty()) {
      stamped = true;
      if (!sdl::WriteFirstFrameStamp(options.first_frame_stamp)) {
        std::fprintf(stderr, "brax: could not write the first frame's time to %s\n",
                     options.first_frame_stamp.c_str());
      }
    }
  }

  // Nothing is drawn into a minimised window; it is redrawn when restored.
  void RenderIfDue() {
    if (pending && video.CanShow() && Now() >= last_present + kPresentInterval) RenderNow();
  }

  void SaveScreenshot() {
    const std::string said = sdl::SaveScreenshot(frame.View(), options.screenshots, LocalTimeNow());
    std::fprintf(stderr, "%s\n", said.c_str());
    std::fflush(stderr);
  }

  void Handle(const SDL_Event& event, std::vector<Key>& keys) {
    switch (event.type) {
      case SDL_QUIT:
        throw ProgramEnd{EndReason::WindowClosed, ""};
      case SDL_TEXTINPUT:
        for (char c : Utf8ToCp437(event.text.text)) {
          keys.push_back(Key::Char(static_cast<std::uint8_t>(c)));
        }
        break;
      case SDL_KEYDOWN:
        if (sdl::IsFullscreenToggle(event.key.keysym)) {
          if (!event.key.repeat) video.ToggleFullscreen();
        } else if (sdl::IsScreenshotKey(event.key.keysym)) {
          if (!event.key.repeat) SaveScreenshot();
        } else if (const std::optional<Key> key = sdl::KeyForKeyDown(event.key.keysym)) {
          keys.push_back(*key);
        }
        break;
      case SDL_WINDOWEVENT:
        video.Track();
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

  // Handles what is waiting and shows a picture that fell due: a poll, and
  // each try of a busy lock.
  void Pump(std::vector<Key>& keys) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, keys);
    RenderIfDue();
    beeper.Service(Now());
  }

  void HandOnTypedKeys(std::vector<Key>& keys) {
    keys.insert(keys.end(), typed_while_locking.begin(), typed_while_locking.end());
    typed_while_locking.clear();
  }
};

SdlPlatform::SdlPlatform(SdlOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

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
  s.HandOnTypedKeys(keys);
  s.Pump(keys);
}

void SdlPlatform::Wait(const WaitRequest& request, std::vector<Key>& keys) {
  Impl& s = *impl_;
  Present(request.frame);
  // A wait for a key alone needs a window to type into.
  if (request.deadline == kForever) s.OpenWindow();
  std::fflush(stdout);
  const std::size_t before = keys.size();
  s.HandOnTypedKeys(keys);  // typed before this wait began: it ends at once
  for (;;) {
    s.RenderIfDue();
    const double now = s.Now();
    const double sound_wake = s.beeper.Service(now);
    if (keys.size() > before || now >= request.deadline) return;
    double wake = std::min(request.deadline, sound_wake);
    if (s.pending && s.video.CanShow()) wake = std::min(wake, s.last_present + kPresentInterval);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, TimeoutMs(wake - now))) {
      s.Handle(event, keys);
      while (SDL_PollEvent(&event)) s.Handle(event, keys);
    }
  }
}

std::unique_ptr<HeldLock> SdlPlatform::LockFile(const std::filesystem::path& file) {
  Impl& s = *impl_;
  // A close throws from a try, before the lock is held: nothing of the save
  // is written, and the lock file's descriptor closes on the way out.
  return LockWithFlock(file, kLockWaitSeconds, [&s] { s.Pump(s.typed_while_locking); });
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
    ShowMessageBox(SDL_MESSAGEBOX_ERROR, message.c_str(), s.video.window());
  }
}

Settings SdlPlatform::FinalSettings() {
  Impl& s = *impl_;
  Settings settings = s.options.settings;
  if (!s.video.is_open()) return settings;
  const sdl::WindowState state = s.video.State();
  settings.fullscreen = state.fullscreen;
  if (state.size.width > 0 && state.size.height > 0) {
    settings.window_size = WindowSize{state.size.width, state.size.height};
  }
  if (state.position) {
    settings.x = state.position->x;
    settings.y = state.position->y;
  }
  return settings;
}

}  // namespace brax
