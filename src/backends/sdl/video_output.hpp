#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace brax::sdl {

inline constexpr char kWindowTitle[] = "Brax's BlackJack";

// The game's window: each frame is coloured into a texture of its own size,
// enlarged by whole numbers into a second texture (nearest), and that one is
// smoothly scaled into the largest 4:3 rectangle of the window, black around.
class VideoOutput {
 public:
  VideoOutput() = default;
  VideoOutput(const VideoOutput&) = delete;
  VideoOutput& operator=(const VideoOutput&) = delete;
  ~VideoOutput();

  bool is_open() const { return window_ != nullptr; }
  // Opens the window; false (with the reason in `error`) when it cannot.
  bool Open(std::string& error);
  void Show(const FrameView& frame);
  void ToggleFullscreen();
  // After the renderer lost its textures.
  void DropTextures();
  SDL_Window* window() const { return window_; }

 private:
  bool EnsureTexture(SDL_Texture*& texture, int& width, int& height, int want_width,
                     int want_height, int access, SDL_ScaleMode scale);

  bool subsystem_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool targets_ = false;
  int max_texture_width_ = 0, max_texture_height_ = 0;
  SDL_Texture* source_ = nullptr;
  int source_width_ = 0, source_height_ = 0;
  SDL_Texture* prescaled_ = nullptr;
  int prescaled_width_ = 0, prescaled_height_ = 0;
  std::vector<std::uint32_t> argb_;
};

}  // namespace brax::sdl
