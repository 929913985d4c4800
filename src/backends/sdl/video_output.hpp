#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/sharp_scale.hpp"
#include "output/scaling.hpp"
#include "platform/platform.hpp"

namespace brax::sdl {

inline constexpr char kWindowTitle[] = "Brax's BlackJack";

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// How the window opens and shows the game.
struct WindowOptions {
  bool fullscreen = false;
  std::optional<Size> size;        // none: sized for the screen it opens on
  std::optional<Point> position;   // none: centred
  bool whole = false;              // whole scaling (see WholeScale) instead of sharp
  int icon_size = 0;               // the icon: icon_size x icon_size RGBA pixels
  std::vector<std::uint8_t> icon;  //
};

// The window as the player left it: full screen or not, and the size and
// place of the window even when it was left in full screen.
struct WindowState {
  bool fullscreen = false;
  Size size;
  std::optional<Point> position;  // none: never known (it opened in full screen, centred)
};

// Starts SDL's video. A driver that shows nothing (offscreen, dummy) is taken
// only when SDL_VIDEODRIVER asks for it, so that a machine without a display
// says so at once. False, with the reason in `error`, when there is none.
bool StartVideo(std::string& error);

// The game's window: each frame is coloured into a texture of its own size,
// enlarged by whole numbers into a second texture (nearest), and that one is
// smoothly scaled into the largest 4:3 rectangle of the window, black around;
// with whole scaling the enlarged texture is shown as it is. On the software
// renderer the same picture is made in one pass on the processor
// (SharpScaler) and copied into the window unscaled.
class VideoOutput {
 public:
  explicit VideoOutput(WindowOptions options) : options_(std::move(options)) {}
  VideoOutput(const VideoOutput&) = delete;
  VideoOutput& operator=(const VideoOutput&) = delete;
  ~VideoOutput();

  bool is_open() const { return window_ != nullptr; }
  // Whether a picture would be seen: open, and neither minimised nor hidden.
  bool CanShow() const;
  // Opens the window; false (with the reason in `error`) when it cannot.
  bool Open(std::string& error);
  // False when nothing was presented (no renderer, or nothing to be seen).
  bool Show(const FrameView& frame);
  void ToggleFullscreen();
  // After any window event: keeps the windowed size and place, and the
  // pointer hidden in full screen only.
  void Track();
  WindowState State();
  // After the renderer lost its textures.
  void DropTextures();
  SDL_Window* window() const { return window_; }

 private:
  bool EnsureTexture(SDL_Texture*& texture, int& width, int& height, int want_width,
                     int want_height, int access, SDL_ScaleMode scale, Uint32 format);
  // The software renderer's frame: coloured and scaled in one pass into a
  // texture of the picture's size on screen, which is then copied as it is.
  SDL_Texture* ScaleOnce(const FrameView& frame, const Rect& rect, const Prescale* whole);
  void PlaceWindow(Size& size, int& x, int& y) const;

  WindowOptions options_;
  WindowState state_;
  bool place_pending_ = false;  // the asked place still waits for the frame to be known
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool targets_ = false;
  bool software_ = false;
  Uint32 copy_format_ = SDL_PIXELFORMAT_ARGB8888;
  int max_texture_width_ = 0, max_texture_height_ = 0;
  SDL_Texture* source_ = nullptr;
  int source_width_ = 0, source_height_ = 0;
  SDL_Texture* prescaled_ = nullptr;
  int prescaled_width_ = 0, prescaled_height_ = 0;
  std::vector<std::uint32_t> argb_;
  SDL_Texture* scaled_ = nullptr;
  int scaled_width_ = 0, scaled_height_ = 0;
  SharpScaler scaler_;
};

}  // namespace brax::sdl
