// One frame of each phase of the intro, composed as the animations compose
// them, from the coordinate files brax-mkdata writes.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "backends/headless/headless_platform.hpp"
#include "mkdata/data_files.hpp"
#include "shows/line_animation.hpp"
#include "shows/sparks.hpp"
#include "shows/spokes.hpp"
#include "shows/star_field.hpp"

namespace {

// Shared set-up for the benchmarks below. Each one builds its own before its loop, so opening the
// screen and loading coordinates stay outside the measured time.
struct IntroBench {
  IntroBench() : game(platform, Dir()) { game.screen.SetScreen(7, 1, 0); }
  static std::filesystem::path Dir() {
    // The static's initialiser runs once per process: the first benchmark pays for writing the
    // data files, and later ones reuse the folder.
    static const std::filesystem::path dir = [] {
      auto d = std::filesystem::temp_directory_path() / "brax-bench-intro";
      brax::WriteDataFiles(d);
      return d;
    }();
    return dir;
  }
  brax::LineAnimation Load(const brax::LineSet& set) {
    brax::LineAnimation animation;
    // Create comes first, giving the animation its frame and line counts before LoadLineSet fills
    // it.
    animation.Create(set.frames, set.lines);
    brax::LoadLineSet(game, set, animation);
    return animation;
  }
  // Must stay declared before game, which is constructed from it and destroyed ahead of it.
  brax::HeadlessPlatform platform;
  brax::Game game;
};

void LetterKFrame(benchmark::State& state) {
  IntroBench b;
  const brax::LineAnimation k = b.Load(brax::kLetterK);
  int f = 0;
  // The index runs 0 to 150 and then wraps to 0, so long runs repeat the whole animation.
  for (auto _ : state) brax::ComposeFrame(b.game, k, f++ % 151, 53, 14);
}
BENCHMARK(LetterKFrame);

void StarsAndPFrame(benchmark::State& state) {
  IntroBench b;
  const brax::LineAnimation p = b.Load(brax::kLetterP);
  brax::StarField stars;
  stars.Create();
  brax::PlaceStars(b.game, stars);
  stars.SetVelocities(false);
  int f = 0;
  auto& screen = b.game.screen;
  for (auto _ : state) {
    // Puts the previous pass's drawing on view before page 1 is overwritten with the background
    // from page 2.
    screen.CopyPage(1, 0);
    screen.CopyPage(2, 1);
    brax::DrawFrameLines(b.game, p, f++ % 360, 8, 14);
    brax::PlotAndMoveStars(b.game, stars);
  }
}
BENCHMARK(StarsAndPFrame);

void BurstFrame(benchmark::State& state) {
  IntroBench b;
  const brax::LineAnimation z = b.Load(brax::kLetterZ);
  std::vector<brax::SpokeDirection> directions(141);
  brax::DrawSpokeDirections(b.game, directions);
  const std::vector<brax::SpokeEnd> spokes = brax::BuildSpokeTable(directions);
  auto& screen = b.game.screen;
  std::size_t g = 0;
  int zf = 0;
  for (auto _ : state) {
    screen.CopyPage(2, 1);
    // g carries on across frames, so each frame draws the next 140 spokes, wrapping at the table's
    // end.
    for (int e = 0; e < 140; ++e, ++g) {
      const brax::SpokeEnd& end = spokes[g % spokes.size()];
      screen.DrawLine(160, 100, end.x, end.y, 6);
    }
    brax::DrawFrameLines(b.game, z, zf++ % 42, 30, 14);
    screen.CopyPage(1, 0);
  }
}
BENCHMARK(BurstFrame);

void SparksFrame(benchmark::State& state) {
  IntroBench b;
  const brax::LineAnimation z = b.Load(brax::kLetterZ);
  std::vector<brax::Spark> sparks(161);
  brax::PlaceSparks(b.game, sparks);
  auto& screen = b.game.screen;
  int t = 0;
  for (auto _ : state) {
    screen.CopyPage(1, 0);
    screen.CopyPage(2, 1);
    screen.DrawCircle(160, 100, 5, 6);
    // The circle just drawn in colour 6 is the border that stops this fill.
    screen.FloodFill(160, 100, 6, 6);
    for (const brax::SparkGroup& group : brax::kSparkGroups) {
      brax::StepSparks(b.game, sparks, group);
    }
    // Frames 42 to 144, following the 0 to 41 that BurstFrame cycles through.
    brax::DrawFrameLines(b.game, z, 42 + t++ % 103, 30, 14);
    // t is already incremented here, so sparks are first placed again after 160 frames, within the
    // timed loop.
    if (t % 160 == 0) brax::PlaceSparks(b.game, sparks);
  }
}
BENCHMARK(SparksFrame);

void LetterRFrame(benchmark::State& state) {
  IntroBench b;
  const brax::LineAnimation r = b.Load(brax::kLetterR);
  int f = 0;
  for (auto _ : state) brax::ComposeFrame(b.game, r, f++ % 301, brax::kLetterRLinesDrawn, 14);
}
BENCHMARK(LetterRFrame);

}  // namespace

BENCHMARK_MAIN();
