#include "shows/opening_animation.hpp"

#include <vector>

#include "screen/print_at.hpp"
#include "shows/sparks.hpp"
#include "shows/spokes.hpp"
#include "shows/tick_watch.hpp"

namespace brax {
namespace {

constexpr int kYellow = 14;
constexpr int kBrown = 6;
constexpr int kCentreX = 160, kCentreY = 100;

// Every shown frame ends here: one fixed interval (the same for all the
// intro's animations, so they run at one speed on any machine), then the key
// test.
bool FrameDone(Game& game) {
  game.screen.PaceFrame();
  if (!SkipRequested(game)) return false;
  game.screen.TickOff();
  return true;
}

void ShowPrompt(ScreenOps& screen) {
  screen.SetScreen(7, 2, 0);
  screen.ClearScreen();
  screen.SetTextColour(15);
  // The cursor stays on the line so that the bottom row does not scroll.
  PrintAt(screen, 24, 3, "Press The H Key To See High Scores", Ending::Stay);
  PrintAt(screen, 25, 3, "Or Any Other Key To Play The Game.", Ending::Stay);
  screen.SetScreen(7, 1, 0);
  screen.ClearScreen();
}

struct Burst {
  const std::vector<SpokeEnd>& spokes;
  const LineAnimation& z;
  int zf = 0;
  std::size_t g = 0;

  void DrawZ(Game& game) {
    DrawFrameLines(game, z, zf, kLetterZ.lines, kYellow);
    ++zf;
  }
  void DrawSpoke(Game& game, std::size_t i) {
    game.screen.DrawLine(kCentreX, kCentreY, spokes[i].x, spokes[i].y, kBrown);
  }

  // The spokes grow from the centre out to the widest block...
  bool Out(Game& game) {
    for (int frame = 0; frame < kSpokeBlocks; ++frame) {
      game.screen.CopyPage(2, 1);
      for (int e = 1; e <= kSpokes; ++e) DrawSpoke(game, g++);
      DrawZ(game);
      game.screen.CopyPage(1, 0);
      if (FrameDone(game)) return true;
    }
    return false;
  }
  // ...and shrink back through the same blocks in reverse.
  bool In(Game& game) {
    for (int frame = 0; frame < kSpokeBlocks; ++frame) {
      game.screen.CopyPage(2, 1);
      for (int e = 1; e <= kSpokes; ++e) DrawSpoke(game, --g);
      DrawZ(game);
      game.screen.CopyPage(1, 0);
      if (FrameDone(game)) return true;
    }
    return false;
  }
  bool SparkPhase(Game& game, std::vector<Spark>& sparks) {
    ScreenOps& screen = game.screen;
    for (int t = 1; t <= kSparkFrames; ++t) {
      screen.CopyPage(1, 0);
      screen.CopyPage(2, 1);
      if (t < 10) {
        screen.DrawCircle(kCentreX, kCentreY, static_cast<float>(10 - t), kBrown);
        screen.FloodFill(kCentreX, kCentreY, kBrown, kBrown);
      }
      if (SparkGroupLive(kSparkGroups[0], t)) StepSparks(game, sparks, kSparkGroups[0]);
      DrawFrameLines(game, z, zf, kLetterZ.lines, kYellow);
      if (++zf > kLetterZLastFrame) zf = kLetterZLastFrame;
      for (std::size_t i = 1; i < kSparkGroups.size(); ++i) {
        if (SparkGroupLive(kSparkGroups[i], t)) StepSparks(game, sparks, kSparkGroups[i]);
      }
      if (FrameDone(game)) return true;
    }
    return false;
  }
};

bool PlayLetterR(Game& game, const LineAnimation& r) {
  for (int rf = 0; rf < r.F; ++rf) {
    ComposeFrame(game, r, rf, kLetterRLinesDrawn, kYellow);
    if (FrameDone(game)) return true;
  }
  // Page 1 holds the background with the last frame: wipe its lines in black.
  DrawFrameLines(game, r, r.F - 1, kLetterRLinesDrawn, 0);
  game.screen.CopyPage(1, 0);
  game.screen.TickOff();
  return false;
}

}  // namespace

bool PlayStarPhase(Game& game, const LineAnimation& letter_p, StarField& stars) {
  ScreenOps& screen = game.screen;
  int f = kStarPasses;
  do {
    screen.CopyPage(1, 0);
    screen.CopyPage(2, 1);
    if (f == kStarTurnFrame) stars.SetVelocities(true);
    --f;
    if (f < letter_p.F) DrawFrameLines(game, letter_p, f, kLetterP.lines, kYellow);
    PlotAndMoveStars(game, stars);
    // The last pass's picture (P frame 0) is never shown.
    if (FrameDone(game)) return true;
  } while (f != 0);
  return false;
}

void PlayOpening(Game& game) {
  ScreenOps& screen = game.screen;
  screen.Randomize(screen.Clock());

  LineAnimation p, z, r;
  p.Create(kLetterP.frames, kLetterP.lines);
  z.Create(kLetterZ.frames, kLetterZ.lines);
  StarField stars;
  stars.Create();
  std::vector<Spark> sparks(kSparkCount);
  std::vector<SpokeDirection> directions(kSpokes + 1);

  screen.SetScreen(7, 1, 0);
  BeginLoading(game);
  LoadLineSet(game, kLetterP, p);
  LoadLineSet(game, kLetterZ, z);
  // Still under the loading watch: the draws take their time on a slow machine too.
  PlaceStars(game, stars);
  PlaceSparks(game, sparks);
  DrawSpokeDirections(game, directions);
  EndLoading(game);

  ShowPrompt(screen);
  stars.SetVelocities(false);
  // Keys typed before this (the warning screen, the loading) do not count.
  while (!screen.ReadKey().empty()) {
  }
  ArmKeyWatch(game);

  if (PlayStarPhase(game, p, stars)) return;

  stars.Release();
  p.Release();
  const std::vector<SpokeEnd> spokes = BuildSpokeTable(directions);
  std::vector<SpokeDirection>().swap(directions);

  // The background from now on: prompt, P frame 1 and the stars where they stopped.
  screen.CopyPage(0, 2);
  Burst burst{spokes, z};
  if (burst.Out(game) || burst.In(game)) return;

  // Clear the centre on the background page itself, which is on view meanwhile.
  screen.SetScreen(7, 2, 2);
  screen.DrawLine(157, 97, 163, 103, 0, LineKind::FilledBox);
  screen.SetScreen(7, 1, 0);

  if (burst.SparkPhase(game, sparks)) return;

  std::vector<Spark>().swap(sparks);
  z.Release();
  // The key watch stays on while R loads; no notice.
  LoadLineSet(game, kLetterR, r);
  PlayLetterR(game, r);
}

}  // namespace brax
