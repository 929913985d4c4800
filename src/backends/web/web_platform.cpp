#include "backends/web/web_platform.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "backends/web/browser_keys.hpp"
#include "output/beep_tone.hpp"
#include "output/cp437.hpp"
#include "output/scaling.hpp"
#include "screen/screen_ops.hpp"

// The page's own script (web/page.js) defines BraxPage; these only reach it.
// clang-format off
EM_JS(void, brax_show_picture, (const std::uint8_t* rgba, int width, int height), {
  BraxPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(void, brax_show_console, (), { BraxPage.showConsole(); });
// The page asks the game's own table what each keyboard event means; the key's
// name goes through `buffer`. Called straight, not through ccall, which takes
// any call made while the game waits for one that waited itself.
EM_JS(void, brax_bind_keys, (char* buffer, int size), {
  BraxPage.keyFor = (name, held) => {
    stringToUTF8(name, buffer, size);
    return _brax_key_for(buffer, held);
  };
});
// Whole-pixel scaling as the window does it: the picture's size in device
// pixels for a source of sw x sh in an output of ow x oh, or null.
EM_JS(void, brax_bind_scaling, (int* size), {
  BraxPage.wholeFit = (sw, sh, ow, oh) => {
    if (!_brax_whole_fit(sw, sh, ow, oh, size)) return null;
    return [HEAP32[size >> 2], HEAP32[(size >> 2) + 1]];
  };
});
EM_JS(int, brax_take_key, (), { return BraxPage.takeKey(); });
EM_JS(void, brax_set_wait, (int kind), { BraxPage.setWait(kind); });
EM_JS(void, brax_say, (const char* text), { BraxPage.say(UTF8ToString(text)); });
EM_JS(void, brax_beep, (double hertz, double seconds, double loudness, double fade), {
  BraxPage.beep(hertz, seconds, loudness, fade);
});
EM_JS(void, brax_console_text, (const char* text, const char* colour), {
  BraxPage.consoleText(UTF8ToString(text), UTF8ToString(colour));
});
EM_JS(void, brax_console_line_end, (), { BraxPage.consoleLineEnd(); });
EM_JS(void, brax_local_now, (int* date, double* seconds), {
  const now = new Date();
  HEAP32[date >> 2] = now.getFullYear();
  HEAP32[(date >> 2) + 1] = now.getMonth() + 1;
  HEAP32[(date >> 2) + 2] = now.getDate();
  HEAPF64[seconds >> 3] = now.getHours() * 3600 + now.getMinutes() * 60 +
                          Math.min(now.getSeconds(), 59) + now.getMilliseconds() / 1000;
});
// Resolves at the first key, or after `ms` (never when negative).
EM_ASYNC_JS(void, brax_wait, (double ms), { await BraxPage.wait(ms); });
EM_ASYNC_JS(void, brax_yield, (), { await BraxPage.yieldToPage(); });
EM_ASYNC_JS(int, brax_sync_saves, (), {
  // Saves kept in memory alone (no IndexedDB) have nowhere to go.
  if (typeof indexedDB === 'undefined' || !indexedDB) {
    BraxPage.saveWritten(false);
    return 0;
  }
  const ok = await new Promise((resolve) => FS.syncfs(false, (error) => {
    if (error) console.error("Brax's BlackJack: the save did not reach the browser's storage:", error);
    resolve(!error);
  }));
  BraxPage.saveWritten(ok);
  return ok ? 1 : 0;
});
// clang-format on

namespace brax {
namespace {

// Pictures are put on the canvas at most at the display's usual rate; a
// faster stream of changes (a palette fade) shows its latest state.
constexpr double kPresentInterval = 1.0 / 60.0;
// A game that computes without waiting hands the page the thread this often,
// so that the page stays responsive and its pictures are painted.
constexpr double kYieldInterval = 1.0 / 60.0;
// A wait with more than this left counts as waiting for the player.
constexpr double kKeyWaitSeconds = 0.5;

enum WaitKind { kNotWaiting = 0, kWaitingForKey = 1, kWaitingForTime = 2 };

std::string CssColour(int colour) {
  const Rgb& c = StandardColours()[static_cast<std::size_t>(colour & 15)];
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", LevelTo8Bit(c.r), LevelTo8Bit(c.g),
                LevelTo8Bit(c.b));
  return text;
}

}  // namespace

WebPlatform::WebPlatform() {
  brax_bind_keys(key_name_.data(), static_cast<int>(key_name_.size()));
  brax_bind_scaling(whole_size_.data());
}

double WebPlatform::Now() { return emscripten_get_now() / 1000.0; }

LocalDateTime WebPlatform::LocalNow() {
  int date[3] = {2026, 1, 1};
  double seconds = 0;
  brax_local_now(date, &seconds);
  LocalDateTime out;
  out.year = date[0];
  out.month = date[1];
  out.day = date[2];
  out.seconds_since_midnight = std::min(std::max(seconds, 0.0), 86399.999);
  return out;
}

void WebPlatform::Render() {
  const FrameView view = frame_.View();
  if (view.mode == 0 || !view.pixels) {
    brax_show_console();
  } else {
    FrameToArgb(view, argb_);
    rgba_.resize(argb_.size() * 4);
    for (std::size_t i = 0; i < argb_.size(); ++i) {
      const std::uint32_t c = argb_[i];
      rgba_[i * 4] = static_cast<std::uint8_t>(c >> 16);
      rgba_[i * 4 + 1] = static_cast<std::uint8_t>(c >> 8);
      rgba_[i * 4 + 2] = static_cast<std::uint8_t>(c);
      rgba_[i * 4 + 3] = 255;
    }
    brax_show_picture(rgba_.data(), view.width, view.height);
  }
  last_present_ = Now();
  pending_ = false;
}

void WebPlatform::RenderIfDue() {
  if (pending_ && (last_present_ < 0 || Now() >= last_present_ + kPresentInterval)) Render();
}

void WebPlatform::Present(const FrameView& frame) {
  if (!frame_.Matches(frame) || !shown_once_) {
    frame_.Assign(frame);
    pending_ = true;
    shown_once_ = true;
  }
  RenderIfDue();
}

void WebPlatform::ShowLast(const FrameView& frame) {
  if (!frame_.Matches(frame) || pending_) {
    frame_.Assign(frame);
    Render();
  }
  SayText();
}

void WebPlatform::TakeKeys(std::vector<Key>& keys) {
  for (int packed = brax_take_key(); packed >= 0; packed = brax_take_key()) {
    keys.push_back(Key{static_cast<std::uint8_t>(packed & 0xFF),
                       static_cast<std::uint8_t>((packed >> 8) & 0xFF)});
  }
}

void WebPlatform::SayText() {
  if (!text_.TakeChanged()) return;
  std::string all;
  for (const std::string& line : text_.Lines()) all += line + "\n";
  brax_say(all.c_str());
}

void WebPlatform::PollKeys(std::vector<Key>& keys) {
  TakeKeys(keys);
  RenderIfDue();
}

void WebPlatform::Wait(const WaitRequest& request, std::vector<Key>& keys) {
  Present(request.frame);
  const std::size_t before = keys.size();
  const double start = Now();
  const bool for_key = request.key_buffer_empty &&
                       (std::isinf(request.deadline) || request.deadline - start > kKeyWaitSeconds);
  bool told = false;
  for (;;) {
    RenderIfDue();
    TakeKeys(keys);
    const double now = Now();
    if (keys.size() > before || now >= request.deadline) break;
    double wake = request.deadline;
    if (pending_) wake = std::min(wake, last_present_ + kPresentInterval);
    SayText();
    if (!told) {
      brax_set_wait(for_key ? kWaitingForKey : kWaitingForTime);
      told = true;
    }
    // Rounded up to whole milliseconds so that a wait never wakes early and spins.
    brax_wait(std::isinf(wake) ? -1.0 : std::max(1.0, std::ceil((wake - now) * 1000.0)));
  }
  if (told) brax_set_wait(kNotWaiting);
  last_yield_ = Now();
}

void WebPlatform::AtPollPoint() {
  const double now = Now();
  if (now - last_yield_ < kYieldInterval) return;
  RenderIfDue();
  brax_yield();
  last_yield_ = Now();
}

void WebPlatform::Beep() { brax_beep(kBeepHertz, kBeepSeconds, kBeepLoudness, kBeepFadeSeconds); }

void WebPlatform::WriteConsole(std::string_view text, int colour) {
  std::string utf8;
  for (const char c : text) utf8 += Cp437ToUtf8(static_cast<std::uint8_t>(c));
  brax_console_text(utf8.c_str(), CssColour(colour).c_str());
}

void WebPlatform::ConsoleLineEnd() { brax_console_line_end(); }

std::unique_ptr<HeldLock> WebPlatform::LockFile(const std::filesystem::path& /*file*/) {
  return std::make_unique<HeldLock>();
}

void WebPlatform::SaveStepReached(SaveStep step) {
  // A failed write-through cannot fail the save any more (the file is already
  // in place and is written through with the next save); the page logs it
  // as an error.
  if (step == SaveStep::Renamed) brax_sync_saves();
}

}  // namespace brax

// The page asks, for each keyboard event, what it means for the game.
extern "C" EMSCRIPTEN_KEEPALIVE int brax_key_for(const char* name, int modifiers) {
  const brax::web::Modifiers held{(modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0};
  return brax::web::PackBrowserKey(brax::web::KeyForBrowserKey(name ? name : "", held));
}

// The page's "Whole pixels" choice: the size of the picture in device pixels.
extern "C" EMSCRIPTEN_KEEPALIVE int brax_whole_fit(int source_width, int source_height,
                                                   int output_width, int output_height, int* size) {
  const std::optional<brax::WholeFit> fit =
      brax::WholeScale({source_width, source_height}, {output_width, output_height});
  if (!fit) return 0;
  size[0] = fit->rect.width;
  size[1] = fit->rect.height;
  return 1;
}
