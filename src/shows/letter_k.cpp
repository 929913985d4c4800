#include "shows/letter_k.hpp"

#include "shows/line_animation.hpp"
#include "shows/tick_watch.hpp"

namespace brax {
namespace {

constexpr int kLines = 53;
constexpr int kColour = 14;

// One shown frame, paced at the fixed frame interval of all the intro's
// animations; true when a key asks to stop (the tick is then off).
bool KFrame(Game& game, const LineAnimation& k, int f) {
  ComposeFrame(game, k, f, kLines, kColour);
  game.screen.PaceFrame();
  if (!SkipRequested(game)) return false;
  game.screen.TickOff();
  return true;
}

bool PlayPasses(Game& game, const LineAnimation& k) {
  const int last = k.F - 1;
  for (int f = last; f >= 0; --f) {
    if (KFrame(game, k, f)) return true;
  }
  game.screen.WaitClockPassed(kLetterKHoldSeconds, [&game] { return SkipRequested(game); });
  if (SkipRequested(game)) {
    game.screen.TickOff();
    return true;
  }
  for (int f = 0; f <= last; ++f) {
    if (KFrame(game, k, f)) return true;
  }
  // Page 1 still holds the background with the last frame: draw it again in
  // black and show that.
  DrawFrameLines(game, k, last, kLines, 0);
  game.screen.CopyPage(1, 0);
  return false;
}

}  // namespace

void PlayLetterK(Game& game) {
  // Nothing is cleared: the picture on view becomes the background.
  game.screen.SetScreen(7, 1, 0);
  LineAnimation k;
  BeginLoading(game);
  LoadLineSet(game, kLetterK, k);
  EndLoading(game);
  // A key typed while loading is still in the buffer for the first tick.
  ArmKeyWatch(game);
  PlayPasses(game, k);
  k.Release();
}

}  // namespace brax
