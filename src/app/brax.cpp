// brax: the game in a window. It reads no command line, environment or
// configuration file and works in its current directory.
#include "flow/visit.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "table/game.hpp"

int main() {
  brax::SdlPlatform platform;
  brax::Game game(platform);
  try {
    brax::RunGame(game);
  } catch (const brax::ProgramEnd& end) {
    platform.FlushConsole();
    if (end.reason == brax::EndReason::Error) {
      platform.ShowFatalMessage(end.detail);
      return 2;
    }
  }
  return 0;
}
