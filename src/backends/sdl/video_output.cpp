#include "backends/sdl/video_output.hpp"

#include "backends/sdl/frame_colours.hpp"
#include "backends/sdl/scaling.hpp"

namespace brax::sdl {
namespace {

// Mesa's software OpenGL (a machine without a graphics card, a virtual
// machine, Xvfb) costs several times the CPU of SDL's own software renderer
// for the same picture.
bool IsSoftwareOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get_string) return false;
  const auto* name = reinterpret_cast<const char*>(get_string(kGlRenderer));
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (SDL_strstr(name, soft)) return true;
  }
  return false;
}

Size UsableDisplaySize() {
  SDL_Rect bounds{};
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) return {};
  return {bounds.w, bounds.h};
}

}  // namespace

VideoOutput::~VideoOutput() {
  DropTextures();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool VideoOutput::Open(std::string& error) {
  if (window_) return true;
  if (!subsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return false;
    }
    subsystem_ = true;
  }
  const Size size = InitialWindowSize(UsableDisplaySize());
  window_ =
      SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                       size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kSmallestWindow.width, kSmallestWindow.height);
  // Vsync keeps the picture whole; presents are also capped at the display's
  // rate by the caller, so a present rarely waits for it.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer_ && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && IsSoftwareOpenGl(renderer_)) {
    SDL_DestroyRenderer(renderer_);
    // Straight into the window's own frame buffer, not through OpenGL again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    max_texture_width_ = info.max_texture_width;
    max_texture_height_ = info.max_texture_height;
  }
  SDL_StartTextInput();
  return true;
}

void VideoOutput::DropTextures() {
  if (source_) SDL_DestroyTexture(source_);
  if (prescaled_) SDL_DestroyTexture(prescaled_);
  source_ = prescaled_ = nullptr;
  source_width_ = source_height_ = prescaled_width_ = prescaled_height_ = 0;
}

bool VideoOutput::EnsureTexture(SDL_Texture*& texture, int& width, int& height, int want_width,
                                int want_height, int access, SDL_ScaleMode scale) {
  if (texture && width == want_width && height == want_height) return true;
  if (texture) SDL_DestroyTexture(texture);
  texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, want_width, want_height);
  width = texture ? want_width : 0;
  height = texture ? want_height : 0;
  if (texture) SDL_SetTextureScaleMode(texture, scale);
  return texture != nullptr;
}

void VideoOutput::Show(const FrameView& frame) {
  if (!renderer_) return;
  Size output{};
  if (SDL_GetRendererOutputSize(renderer_, &output.width, &output.height) != 0) return;
  const bool picture = frame.mode != 0 && frame.pixels && frame.width > 0 && frame.height > 0;
  SDL_Texture* shown = nullptr;
  const Rect rect = LetterboxRect(output);
  if (picture && EnsureTexture(source_, source_width_, source_height_, frame.width, frame.height,
                               SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest)) {
    FrameToArgb(frame, argb_);
    SDL_UpdateTexture(source_, nullptr, argb_.data(), frame.width * 4);
    shown = source_;
    const Prescale p = PrescaleFactors({frame.width, frame.height}, {rect.width, rect.height},
                                       {max_texture_width_, max_texture_height_});
    if (targets_ &&
        EnsureTexture(prescaled_, prescaled_width_, prescaled_height_, frame.width * p.x,
                      frame.height * p.y, SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear) &&
        SDL_SetRenderTarget(renderer_, prescaled_) == 0) {
      SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      shown = prescaled_;
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (shown) {
    const SDL_Rect dest{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderCopy(renderer_, shown, nullptr, &dest);
  }
  SDL_RenderPresent(renderer_);
}

void VideoOutput::ToggleFullscreen() {
  if (!window_) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace brax::sdl
