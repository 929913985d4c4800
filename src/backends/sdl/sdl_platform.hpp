#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/sdl/screenshot.hpp"
#include "platform/platform.hpp"
#include "shell/settings.hpp"

namespace brax {

struct SdlOptions {
  Settings settings;  // how the window opens, and whether it beeps
  // Where screenshots go: the desktop's pictures folder, else the fallback.
  sdl::ScreenshotPlaces screenshots{{}, {}, "."};
  // Where to stamp the time of the first frame shown (see
  // first_frame_stamp.hpp); nowhere when empty.
  std::string first_frame_stamp;
};

// The game's platform on SDL2: a window that opens at the first graphics
// frame (so a start-up message appears in the terminal alone), the keyboard,
// the clock, the beep, and the start-up character screen on standard output.
// The display is checked at once: without one the constructor throws
// std::runtime_error ("no display: ...").
class SdlPlatform : public Platform {
 public:
  explicit SdlPlatform(SdlOptions options = {});
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;
  ~SdlPlatform() override;

  void Present(const FrameView& frame) override;
  void PollKeys(std::vector<Key>& keys) override;
  void Wait(const WaitRequest& request, std::vector<Key>& keys) override;
  double Now() override;
  LocalDateTime LocalNow() override;
  void Beep() override;
  void WriteConsole(std::string_view text, int colour) override;
  void ConsoleLineEnd() override;
  // Keeps the window alive while another game holds the lock: it repaints,
  // and a close ends the program at once, before anything is written.
  std::unique_ptr<HeldLock> LockFile(const std::filesystem::path& file) override;

  // When standard output is no terminal, the start-up text is also collected
  // and shown in a message box: before the window opens, or here. Shown once;
  // the destructor calls it too.
  void FlushConsole();
  // A message that stops the program: on standard error, and in a message box
  // when there is a window or no terminal to read it in.
  void ShowFatalMessage(const std::string& message);
  // A line about the program, not the game (where it looked for its files):
  // on standard error, and with the start-up text in its message box when
  // there is no terminal.
  void AddNote(const std::string& line);
  // The settings given, with the window as the player left it: full screen
  // or not, and the windowed size and place (kept while in full screen).
  // Unchanged when no window was opened.
  Settings FinalSettings();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace brax
