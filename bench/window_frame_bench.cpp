// What one shown frame costs the window (palette lookup, scaling, present),
// in a 960 x 720 window as the game first opens on a 1280 x 1024 screen,
// next to a bare program's present of a 640 x 480 streaming texture. Needs a
// display (bench/with_xvfb.sh); the renderer is the game's choice for it, or
// SDL_RENDER_DRIVER's.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "backends/sdl/scaling.hpp"
#include "backends/sdl/sharp_scale.hpp"
#include "backends/sdl/video_output.hpp"

namespace {

using brax::FrameView;
using brax::Palette;

constexpr int kWindowWidth = 960, kWindowHeight = 720;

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
  options.size = brax::sdl::Size{kWindowWidth, kWindowHeight};
  brax::sdl::VideoOutput output(options);
  std::string error;
  if (!output.Open(error)) {
    state.SkipWithError(error.c_str());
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
BENCHMARK(ShownFrame)->Arg(7)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond);

// The floor: bench/bare/bare_sdl.cpp's frame, with the same renderer.
void BarePresent(benchmark::State& state) {
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kWindowWidth, kWindowHeight, SDL_WINDOW_RESIZABLE);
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
  std::vector<std::uint32_t> pixels(640 * 480, 0xFF0000AAu);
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
BENCHMARK(BarePresent)->Unit(benchmark::kMillisecond);

// The software renderer's scaling pass alone (no display needed).
void SharpScale(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const int width = mode == 7 ? 320 : 640, height = mode == 12 ? 480 : 200;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i / 7 % 16);
  Palette palette{};
  const brax::sdl::Size shown{kWindowWidth, kWindowHeight};
  const brax::sdl::Prescale factors = brax::sdl::PrescaleFactors({width, height}, shown, {});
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
BENCHMARK(SharpScale)->Arg(7)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond);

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
