// What one shown frame costs the window (palette lookup, scaling, present)
// at the window sizes a player meets (800 x 600 up to a 1920 x 1080 full
// screen), next to a bare program's present of a 640 x 480 streaming texture
// in a window of the same size and the plain lookup of a 640 x 480 frame.
// Needs a display at least 1920 x 1080 (XVFB_SCREEN=1920x1080x24
// bench/with_xvfb.sh); the renderer is the game's choice for it, or
// SDL_RENDER_DRIVER's.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "backends/sdl/sharp_scale.hpp"
#include "backends/sdl/video_output.hpp"
#include "output/frame_colours.hpp"
#include "output/scaling.hpp"

namespace {

using brax::FrameView;
using brax::Palette;

// Arguments: the mode, then the window's size; without modes, each size once.
void WindowSizes(benchmark::internal::Benchmark* b, bool modes) {
  b->ArgNames(modes ? std::vector<std::string>{"mode", "w", "h"}
                    : std::vector<std::string>{"w", "h"});
  for (const int mode : {7, 8, 12}) {
    for (const auto& [w, h] : {std::pair{800, 600}, {960, 720}, {1280, 960}, {1920, 1080}}) {
      if (modes) {
        b->Args({mode, w, h});
      } else if (mode == 7) {
        b->Args({w, h});
      }
    }
  }
}
void ModesAndSizes(benchmark::internal::Benchmark* b) { WindowSizes(b, true); }
void Sizes(benchmark::internal::Benchmark* b) { WindowSizes(b, false); }

void Drain() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
}

// A mode's frame, the palette changed every time so that every pixel is
// coloured anew.
void ShownFrame(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const int width = mode == 7 ? 320 : 640, height = mode == 12 ? 480 : 200;
  brax::sdl::WindowOptions options;
  options.size = brax::Size{static_cast<int>(state.range(1)), static_cast<int>(state.range(2))};
  brax::sdl::VideoOutput output(options);
  std::string error;
  if (!output.Open(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(output.window(), &w, &h);
  if (w != options.size->width || h != options.size->height) {
    state.SkipWithError("the window did not get its size: the screen is too small");
    return;
  }
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i / 7 % 16);
  Palette palette{};
  Drain();
  int n = 0;
  for (auto _ : state) {
    palette[1] = {static_cast<std::uint8_t>(n++ % 64), 0, 0};
    output.Show(FrameView{mode, width, height, pixels.data(), &palette});
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(SDL_GetRenderer(output.window()), &info);
  state.SetLabel(info.name);
}
BENCHMARK(ShownFrame)->Apply(ModesAndSizes)->Unit(benchmark::kMillisecond);

// The floor: bench/bare/bare_sdl.cpp's frame, with the same renderer.
void BarePresent(benchmark::State& state) {
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        static_cast<int>(state.range(0)),
                                        static_cast<int>(state.range(1)), SDL_WINDOW_RESIZABLE);
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (!asked || !*asked) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, asked && *asked ? 0 : SDL_RENDERER_SOFTWARE);
  Uint32 format = SDL_GetWindowPixelFormat(window);
  if (SDL_BYTESPERPIXEL(format) != 4) format = SDL_PIXELFORMAT_ARGB8888;
  SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, 640, 480);
  if (!texture) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  std::vector<std::uint32_t> pixels(std::size_t{640} * 480, 0xFF0000AAu);
  Drain();
  std::uint32_t n = 0;
  for (auto _ : state) {
    pixels[n++ % pixels.size()] = 0xFFFFFF55u;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 640 * 4);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  state.SetLabel(info.name);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
}
BENCHMARK(BarePresent)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// The other half of the floor: a 640 x 480 frame coloured by its palette
// into window pixels, as plainly as it can be.
void PaletteLookup(benchmark::State& state) {
  std::vector<std::uint8_t> pixels(std::size_t{640} * 480);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i / 7 % 16);
  Palette palette{};
  std::vector<std::uint32_t> out;
  int n = 0;
  for (auto _ : state) {
    palette[1] = {static_cast<std::uint8_t>(n++ % 64), 0, 0};
    brax::FrameToArgb(FrameView{12, 640, 480, pixels.data(), &palette}, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(PaletteLookup)->Unit(benchmark::kMillisecond);

// The software renderer's scaling pass alone (no display needed).
void SharpScale(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const int width = mode == 7 ? 320 : 640, height = mode == 12 ? 480 : 200;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i / 7 % 16);
  Palette palette{};
  // The picture's 4:3 part of the window, as the window scales into.
  const brax::Rect rect =
      brax::LetterboxRect({static_cast<int>(state.range(1)), static_cast<int>(state.range(2))});
  const brax::Size shown{rect.width, rect.height};
  const brax::Prescale factors = brax::PrescaleFactors({width, height}, shown, {});
  std::vector<std::uint32_t> out(static_cast<std::size_t>(shown.width) * shown.height);
  brax::sdl::SharpScaler scaler;
  int n = 0;
  for (auto _ : state) {
    palette[1] = {static_cast<std::uint8_t>(n++ % 64), 0, 0};
    scaler.Scale(FrameView{mode, width, height, pixels.data(), &palette}, factors, shown,
                 out.data(), shown.width);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(SharpScale)->Apply(ModesAndSizes)->Unit(benchmark::kMillisecond);

}  // namespace

// SDL's video is started once for all: started and stopped for each
// benchmark, it soon fails to start again.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SDL_Init(SDL_INIT_EVENTS);
  std::string error;
  if (!brax::sdl::StartVideo(error)) {
    std::fprintf(stderr, "window_frame_bench: no display: %s\n", error.c_str());
    SDL_Quit();
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SDL_Quit();
  return 0;
}
