// brax: the game in a window. It reads no command line, environment or
// configuration file and works in its current directory.
#include <cstdio>
#include <exception>

#include "backends/sdl/sdl_platform.hpp"
#include "flow/visit.hpp"
#include "game/game.hpp"

int main() {
  try {
    brax::SdlPlatform platform;
    brax::Game game(platform);
    try {
      brax::RunGame(game);
    } catch (const brax::ProgramEnd& end) {
      platform.FlushConsole();
      switch (end.reason) {
        case brax::EndReason::Error:
          platform.ShowFatalMessage(end.detail);
          return 2;
        case brax::EndReason::MissingFile:
          // The start-up check has said so on the character screen.
          break;
        case brax::EndReason::UnreadableFile:
          // Said so on the character screen too, unless the file went bad
          // during play, when the window is all the player sees.
          if (game.screen.mode() != 0)
            platform.ShowFatalMessage("File " + end.detail + " can't be read!");
          break;
        default:
          break;
      }
    }
  } catch (const std::exception& failure) {
    // The display itself could not be had; there is nowhere else to say so.
    std::fprintf(stderr, "brax: %s\n", failure.what());
    return 2;
  }
  return 0;
}
