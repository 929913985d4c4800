// The costs that bound an animation frame: whole-page copies, lines, titles
// and turning a page into the back end's pixels.
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "backends/headless/headless_platform.hpp"
#include "output/frame_colours.hpp"
#include "screen/screen_ops.hpp"
#include "screen/vector_font.hpp"
#include "table/card_glyphs.hpp"

namespace {

using brax::HeadlessPlatform;
using brax::ScreenOps;

void CopyPage(benchmark::State& state) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  const int mode = static_cast<int>(state.range(0));
  screen.SetScreen(mode, 0, 0);
  for (auto _ : state) {
    screen.CopyPage(0, 1);
    benchmark::ClobberMemory();
  }
}
// Mode 12 has a single page, so there is nothing to copy there.
BENCHMARK(CopyPage)->Arg(7)->Arg(8);

void DrawLine(benchmark::State& state) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  screen.SetScreen(7, 1, 0);
  int i = 0;
  for (auto _ : state) {
    screen.DrawLine(i % 320, 0, 319 - i % 320, 199, 14);
    ++i;
  }
}
BENCHMARK(DrawLine);

// One frame of the K animation: background to work page, 53 lines, work page on view.
void AnimationFrame(benchmark::State& state) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  screen.SetScreen(7, 1, 0);
  std::vector<int> coords(53 * 4);
  for (std::size_t i = 0; i < coords.size(); ++i) coords[i] = static_cast<int>((i * 37) % 200);
  for (auto _ : state) {
    screen.CopyPage(2, 1);
    for (int l = 0; l < 53; ++l) {
      screen.DrawLine(coords[l * 4], coords[l * 4 + 1], coords[l * 4 + 2] + 60, coords[l * 4 + 3],
                      14);
    }
    screen.CopyPage(1, 0);
  }
}
BENCHMARK(AnimationFrame);

void VectorTitle(benchmark::State& state) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  screen.SetScreen(12, 0, 0);
  for (auto _ : state) brax::DrawTitle(screen, "BETTING TABLE", "BM180,70S12C12TA5");
}
BENCHMARK(VectorTitle);

// The same title on a screen that has not drawn it before: every letter's
// draw string worked out from its text.
void VectorTitleFirstTime(benchmark::State& state) {
  HeadlessPlatform platform;
  for (auto _ : state) {
    state.PauseTiming();
    ScreenOps screen(platform);
    screen.SetScreen(12, 0, 0);
    state.ResumeTiming();
    brax::DrawTitle(screen, "BETTING TABLE", "BM180,70S12C12TA5");
  }
}
BENCHMARK(VectorTitleFirstTime);

// A face-up card's big heart on its white face, as the table draws it: the
// outline and fill from the kept string, or the fill worked out afresh.
void BigSuit(benchmark::State& state) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  screen.SetScreen(8, 0, 0);
  const bool kept = state.range(0) != 0;
  const std::string_view heart = brax::BigSuitGlyphs[1];
  const std::string_view outline = heart.substr(0, heart.rfind('P'));
  for (auto _ : state) {
    screen.DrawLine(100, 150, 200, 80, 15, brax::LineKind::FilledBox);
    screen.Draw("C4");
    screen.Draw("BM150,125");
    if (kept) {
      screen.Draw(heart);
    } else {
      screen.Draw(outline);
      screen.FloodFill(screen.pen().PixelX(), screen.pen().PixelY(), 4, 4);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BigSuit)->ArgName("kept")->Arg(0)->Arg(1);

void FrameToPixels(benchmark::State& state) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  screen.SetScreen(12, 0, 0);
  for (int y = 0; y < 480; ++y) screen.DrawLine(0, y, 639, y, y % 16);
  std::vector<std::uint32_t> out;
  for (auto _ : state) {
    brax::FrameToArgb(screen.Visible(), out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(FrameToPixels);

}  // namespace

BENCHMARK_MAIN();
