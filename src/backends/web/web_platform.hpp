#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "backends/web/text_view.hpp"
#include "output/frame_colours.hpp"
#include "platform/platform.hpp"

namespace brax {

// The game's platform in the browser page: the picture on the page's canvas,
// keys from its keyboard events, the beep through Web Audio and the start-up
// text as coloured HTML. Waits block the game through Asyncify while the page
// goes on; a busy game hands the page the thread once a frame.
class WebPlatform : public Platform {
 public:
  WebPlatform();
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  void Present(const FrameView& frame) override;
  void PollKeys(std::vector<Key>& keys) override;
  void Wait(const WaitRequest& request, std::vector<Key>& keys) override;
  double Now() override;
  LocalDateTime LocalNow() override;
  void Beep() override;
  void WriteConsole(std::string_view text, int colour) override;
  void ConsoleLineEnd() override;
  // One tab holds one game: the page takes a Web Lock before the game starts,
  // so no other game can write the saves meanwhile, and lock files (which
  // would stay behind in the lasting storage) are not needed.
  std::unique_ptr<HeldLock> LockFile(const std::filesystem::path& file) override;
  // Once a save's file is renamed into place (the last step of every save),
  // the saves folder is written through to the browser's storage before the
  // game goes on.
  void SaveStepReached(SaveStep step) override;
  bool NeedsPollPoints() const override { return true; }
  void AtPollPoint() override;

  // The program's last picture and words, shown at once: nothing waits after
  // them to show them.
  void ShowLast(const FrameView& frame);

  // The words on screen, for the page's live region: the game's observer.
  web::TextView& text_view() { return text_; }

 private:
  void RenderIfDue();
  void Render();
  void TakeKeys(std::vector<Key>& keys);
  void SayText();

  FrameCopy frame_;
  std::vector<std::uint32_t> argb_;
  std::vector<std::uint8_t> rgba_;
  bool pending_ = false;  // the canvas shows something older than frame_
  bool shown_once_ = false;
  double last_present_ = -1;
  double last_yield_ = 0;
  web::TextView text_;
  std::array<char, 64> key_name_{};  // where the page puts a key's name
  std::array<int, 2> whole_size_{};  // where the page gets a whole-pixel size
};

}  // namespace brax
