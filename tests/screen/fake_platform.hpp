#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

namespace brax::testing {

// A platform whose clock the test moves by hand, also while the game
// computes (as a real machine's does), and whose waits go straight to their
// deadline. It notes what the screen layer asked of it.
class FakePlatform : public Platform {
 public:
  void Present(const FrameView& frame) override {
    ++presents;
    shown.assign(frame.pixels, frame.pixels + static_cast<std::size_t>(frame.width) * frame.height);
  }
  void PollKeys(std::vector<Key>& keys) override {
    keys.insert(keys.end(), arriving.begin(), arriving.end());
    arriving.clear();
  }
  void Wait(const WaitRequest& request, std::vector<Key>& keys) override {
    waits.push_back(request);
    // Keys arrive at once; otherwise the wait lasts until its deadline.
    if (!arriving.empty()) {
      PollKeys(keys);
      return;
    }
    if (request.deadline != kForever) now = std::max(now, request.deadline);
  }
  double Now() override { return now; }
  bool ClockMovesWhileComputing() const override { return true; }
  LocalDateTime LocalNow() override { return {2026, 6, 1, 12 * 3600.0 + now}; }
  void Beep() override {}
  void WriteConsole(std::string_view text, int /*colour*/) override { console += text; }
  void ConsoleLineEnd() override { console += '\n'; }
  std::unique_ptr<HeldLock> LockFile(const std::filesystem::path&) override {
    return std::make_unique<HeldLock>();
  }

  double now = 0;
  std::vector<Key> arriving;  // handed over at the next poll or wait
  int presents = 0;
  std::vector<std::uint8_t> shown;
  std::vector<WaitRequest> waits;
  std::string console;
};

}  // namespace brax::testing
