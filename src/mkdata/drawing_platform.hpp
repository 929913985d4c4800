#pragma once

#include "platform/platform.hpp"

namespace brax::art {

// The generator draws its pictures with the game's own ScreenOps and shows
// them nowhere: no window, no clock, no keys.
class DrawingPlatform final : public Platform {
 public:
  void Present(const FrameView&) override {}
  void PollKeys(std::vector<Key>&) override {}
  void Wait(const WaitRequest&, std::vector<Key>&) override {}
  double Now() override { return 0; }
  LocalDateTime LocalNow() override { return {}; }
  void Beep() override {}
  void WriteConsole(std::string_view, int) override {}
  void ConsoleLineEnd() override {}
  std::unique_ptr<HeldLock> LockFile(const std::filesystem::path&) override { return nullptr; }
};

}  // namespace brax::art
