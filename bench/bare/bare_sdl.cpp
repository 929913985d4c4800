// bare_sdl: the least an SDL2 program does to show the game's kind of
// picture, as the floor the game's window is measured against
// (bench/compare_window.sh):
//   bare_sdl --once     one frame, then it ends
//   bare_sdl --wait     one frame, then it waits for events (SDL_WaitEvent)
//   bare_sdl --fps50    a 640 x 480 streaming texture updated and shown 50 times a second
// Options: --size WxH (the window; by default the game's first window for the
// screen), --renderer NAME (SDL's render driver; by default the software
// renderer drawing straight into the window, which the game takes on a
// display whose OpenGL is a software one). BRAX_FIRST_FRAME_STAMP names a
// file for the time of the first shown frame, written as the game writes it.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "backends/sdl/first_frame_stamp.hpp"

namespace {

enum class Mode { Once, Wait, Fps50 };

constexpr int kWidth = 640, kHeight = 480;

// The game's rule for its first window: the largest multiple of 320 x 240,
// from 640 x 480 up, within 85 % of the usable screen.
void FirstWindowSize(int& width, int& height) {
  SDL_Rect usable{};
  width = 960;
  height = 720;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
  const int steps = SDL_min(usable.w * 85 / 100 / 320, usable.h * 85 / 100 / 240);
  if (steps >= 2) {
    width = 320 * steps;
    height = 240 * steps;
  }
}

void Fill(std::vector<std::uint32_t>& pixels, int frame) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool light = (((x + frame) >> 4) ^ (y >> 4)) & 1;
      pixels[static_cast<std::size_t>(y) * kWidth + x] = light ? 0xFFFFFF55u : 0xFF0000AAu;
    }
  }
}

void Show(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<std::uint32_t>& pixels) {
  SDL_UpdateTexture(texture, nullptr, pixels.data(), kWidth * 4);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
}

int Usage() {
  std::fputs("usage: bare_sdl --once|--wait|--fps50 [--size WxH] [--renderer NAME]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Mode mode = Mode::Once;
  int width = 0, height = 0;
  std::string renderer_name;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--once") {
      mode = Mode::Once;
    } else if (arg == "--wait") {
      mode = Mode::Wait;
    } else if (arg == "--fps50") {
      mode = Mode::Fps50;
    } else if (arg == "--size" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        return Usage();
      }
    } else if (arg == "--renderer" && i + 1 < argc) {
      renderer_name = argv[++i];
    } else {
      return Usage();
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  if (width == 0) FirstWindowSize(width, height);
  SDL_Window* window = SDL_CreateWindow("bare_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = nullptr;
  if (window && renderer_name.empty()) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  } else if (window) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer_name.c_str());
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  }
  if (!renderer) {
    std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  // The window's own format, without blending: the renderer's plainest copy.
  Uint32 format = SDL_GetWindowPixelFormat(window);
  if (SDL_BYTESPERPIXEL(format) != 4) format = SDL_PIXELFORMAT_ARGB8888;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  if (!texture) {
    std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);

  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  int frame = 0;
  Fill(pixels, frame);
  Show(renderer, texture, pixels);
  if (const char* stamp = std::getenv(brax::sdl::kFirstFrameStampVariable); stamp && *stamp) {
    brax::sdl::WriteFirstFrameStamp(stamp);
  }

  bool running = mode != Mode::Once;
  Uint64 next = SDL_GetTicks64() + 20;
  while (running) {
    SDL_Event event;
    if (mode == Mode::Wait) {
      if (!SDL_WaitEvent(&event)) break;
      if (event.type == SDL_QUIT) running = false;
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        Show(renderer, texture, pixels);
      }
      continue;
    }
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
    }
    const Uint64 now = SDL_GetTicks64();
    if (now < next) {
      SDL_Delay(static_cast<Uint32>(next - now));
      continue;
    }
    next += 20;
    if (next < now) next = now + 20;  // fell behind: no burst to catch up
    Fill(pixels, ++frame);
    Show(renderer, texture, pixels);
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
