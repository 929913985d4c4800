/*
 * Brings up SDL's video side, opens the game's window with a renderer suited to the machine, and
 * draws each frame into it. StartVideo comes first, then Open; Show returns false until there is a
 * renderer and a visible window. Show sends a frame down one of two paths: SharpScaler fills one
 * texture at the shown size for a software renderer, while other renderers enlarge by whole
 * numbers and then scale smoothly. Track, called from Open, State and ToggleFullscreen, records
 * the windowed size and place in state_, and place_pending_ holds that recording back until the
 * window has been put where it was asked to be.
 */
#include "backends/sdl/video_output.hpp"

#include <cstdlib>
#include <string_view>

#include "backends/sdl/quiet_stderr.hpp"
#include "backends/sdl/renderer_choice.hpp"
#include "output/frame_colours.hpp"
#include "output/scaling.hpp"

namespace brax::sdl {
namespace {

// Mesa's software OpenGL (a machine without a graphics card, a virtual
// machine, Xvfb) costs several times the CPU of SDL's own software renderer
// for the same picture.
bool IsSoftwareOpenGl(SDL_Renderer* renderer) {
  // The six-letter comparison takes in SDL's "opengles2" renderer as well as "opengl". glGetString
  // answers only for a current context, so this has to run after the renderer has been created.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get_string) return false;
  const auto* name = reinterpret_cast<const char*>(get_string(kGlRenderer));
  return name && IsSoftwareGlName(name);
}

// Straight into the window's own frame buffer, not through OpenGL.
SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// A null result is left to Open, which then tries less particular renderers.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
  const RendererPlan plan = PlanRenderer(FactsFor(window));
  if (plan == RendererPlan::Software) return CreateSoftwareRenderer(window);
  // Vsync keeps the picture whole; presents are also capped at the display's
  // rate by the caller, so a present rarely waits for it.
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // Only the Probe plan pays for this check: the driver's name cannot be read before an
  // accelerated renderer exists, so one is made first and given up if the name is a software one.
  if (renderer && plan == RendererPlan::Probe && IsSoftwareOpenGl(renderer)) {
    // SDL allows one renderer a window, so the first must go before the second is created.
    SDL_DestroyRenderer(renderer);
    renderer = CreateSoftwareRenderer(window);
  }
  return renderer;
}

// The software renderer copies a texture in the window's own format without
// converting it.
Uint32 CopyFormat(SDL_Window* window) {
  // RGB888 here is SDL's 32-bit format with an unused top byte. Its colour bits lie where ARGB8888
  // has them, so the scaler's 0xAARRGGBB words fit either one.
  const Uint32 format = SDL_GetWindowPixelFormat(window);
  return format == SDL_PIXELFORMAT_RGB888 ? format : Uint32{SDL_PIXELFORMAT_ARGB8888};
}

Size UsableDisplaySize(int display) {
  SDL_Rect bounds{};
  if (SDL_GetDisplayUsableBounds(display, &bounds) != 0) return {};
  return {bounds.w, bounds.h};
}

std::vector<Rect> DisplayBounds() {
  std::vector<Rect> displays;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(i, &bounds) == 0) {
      displays.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
    }
  }
  return displays;
}

// Drivers that show nothing to anybody.
bool ShowsNothing(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// While any of these is set, the window's size and place are not those to restore later, so Track
// leaves state_ alone. The full-screen bit is also part of SDL_WINDOW_FULLSCREEN_DESKTOP, so both
// kinds of full screen match.
constexpr Uint32 kNotNormal =
    SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN;

}  // namespace

bool StartVideo(std::string& error) {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  // A driver the user has named is kept, even one that shows nothing; SDL_GetHint also sees the
  // environment variable of that name.
  if (!asked || !*asked) {
    // Every driver but those that show nothing, in SDL's own order.
    std::string real;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
      const char* name = SDL_GetVideoDriver(i);
      if (!name || ShowsNothing(name)) continue;
      if (!real.empty()) real += ",";
      real += name;
    }
    if (!real.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, real.c_str());
  }
  int failed = 0;
  {
    // Wayland's library prints its own line when it finds no display.
    const QuietStderr quiet;
    failed = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (failed == 0) return true;
  error = SDL_GetError();
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as not set. When only WAYLAND_DISPLAY has a value,
  // SDL's message stands as it is.
  if ((!x11 || !*x11) && (!wayland || !*wayland)) {
    error += " (DISPLAY and WAYLAND_DISPLAY are not set)";
  } else if (x11 && *x11) {
    error += std::string(" (DISPLAY=") + x11 + ")";
  }
  return false;
}

// Textures belong to the renderer and the renderer to the window, so they are freed in that order.
VideoOutput::~VideoOutput() {
  DropTextures();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void VideoOutput::PlaceWindow(Size& size, int& x, int& y) const {
  const std::vector<Rect> displays = DisplayBounds();
  int display = 0;
  // The ranges leave out the far edge: with a 1920-pixel display at 0 and another at 1920, x =
  // 1920 falls on the second. A position on no display leaves the choice at display 0.
  if (options_.position) {
    for (std::size_t i = 0; i < displays.size(); ++i) {
      const Rect& d = displays[i];
      if (options_.position->x >= d.x && options_.position->x < d.x + d.width &&
          options_.position->y >= d.y && options_.position->y < d.y + d.height) {
        display = static_cast<int>(i);
        break;
      }
    }
  }
  const Size usable = UsableDisplaySize(display);
  // The size is settled before the position, because whether the place is reachable depends on how
  // large the window is.
  size = options_.size ? AskedWindowSize(*options_.size, usable) : InitialWindowSize(usable);
  if (options_.position &&
      PlaceIsReachable(options_.position->x, options_.position->y, size, displays)) {
    x = options_.position->x;
    y = options_.position->y;
  } else {
    // This is a marker that names the display, not a coordinate; Open must test for it before
    // storing x and y as a place.
    x = y = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  }
}

bool VideoOutput::Open(std::string& error) {
  // A second call does nothing. A failed one leaves window_ null, so Open can be tried again.
  if (window_) return true;
  Size size;
  int x = 0, y = 0;
  PlaceWindow(size, x, y);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(kWindowTitle, x, y, size.width, size.height, flags);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  state_.size = size;
  if (!SDL_WINDOWPOS_ISCENTERED(x)) state_.position = Point{x, y};
  renderer_ = CreateRenderer(window_);
  // First any renderer SDL will give without conditions, then the software one by name.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_RendererInfo info{};
  // targets_ decides whether Show can do its enlarging pass, and software_ whether it goes through
  // ScaleOnce instead.
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    max_texture_width_ = info.max_texture_width;
    max_texture_height_ = info.max_texture_height;
  }
  copy_format_ = CopyFormat(window_);
  // After the renderer: choosing it may make the window anew, and the new
  // one has lost its hints.
  SDL_SetWindowMinimumSize(window_, kSmallestWindow.width, kSmallestWindow.height);
  // The surface reads the icon's bytes in place, without a copy, so the count must match exactly:
  // a 64-pixel icon needs 64 * 64 * 4 = 16384 bytes. Any other count means no icon, and the window
  // still opens.
  if (options_.icon_size > 0 &&
      options_.icon.size() ==
          static_cast<std::size_t>(options_.icon_size) * options_.icon_size * 4) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        options_.icon.data(), options_.icon_size, options_.icon_size, 32, options_.icon_size * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (icon) {
      SDL_SetWindowIcon(window_, icon);
      SDL_FreeSurface(icon);
    }
  }
  // Set before Track runs, or Track would replace the asked position with wherever the window
  // first appeared. A centred window has no position yet and lets Track read the real one.
  place_pending_ = state_.position.has_value() && !options_.fullscreen;
  SDL_StartTextInput();
  Track();
  return true;
}

bool VideoOutput::CanShow() const {
  return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void VideoOutput::Track() {
  if (!window_) return;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if (place_pending_) {
    // The window manager put its frame where the window was asked to be;
    // once the frame is known the window itself goes there, or it would creep
    // down by a title bar at every start.
    int top = 0, left = 0, bottom = 0, right = 0;
    // Borders that are all zero are taken as not known yet, and the move waits for a later Track.
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
        (top | left | bottom | right) != 0) {
      place_pending_ = false;
      SDL_SetWindowPosition(window_, state_.position->x, state_.position->y);
    }
    // Full screen has no frame to wait for. The stored place survives, and ToggleFullscreen asks
    // for the move again on the way back.
    if ((flags & SDL_WINDOW_FULLSCREEN) != 0) place_pending_ = false;
  }
  if ((flags & kNotNormal) == 0 && !place_pending_) {
    SDL_GetWindowSize(window_, &state_.size.width, &state_.size.height);
    Point place;
    SDL_GetWindowPosition(window_, &place.x, &place.y);
    state_.position = place;
  }
  // A pointer over the picture in full screen is only in the way.
  const bool full = (flags & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_ShowCursor(full ? SDL_DISABLE : SDL_ENABLE);
}

WindowState VideoOutput::State() {
  Track();
  if (window_) state_.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  return state_;
}

void VideoOutput::DropTextures() {
  if (source_) SDL_DestroyTexture(source_);
  if (prescaled_) SDL_DestroyTexture(prescaled_);
  if (scaled_) SDL_DestroyTexture(scaled_);
  // Null pointers and zero sizes make a second call harmless and have EnsureTexture build each
  // texture afresh.
  source_ = prescaled_ = scaled_ = nullptr;
  source_width_ = source_height_ = prescaled_width_ = prescaled_height_ = 0;
  scaled_width_ = scaled_height_ = 0;
}

bool VideoOutput::EnsureTexture(SDL_Texture*& texture, int& width, int& height, int want_width,
                                int want_height, int access, SDL_ScaleMode scale, Uint32 format) {
  // Only the size is compared, so each texture must be asked for with the same access, scale mode
  // and format every time. After a failure the pointer is null, and the next call tries again.
  if (texture && width == want_width && height == want_height) return true;
  if (texture) SDL_DestroyTexture(texture);
  texture = SDL_CreateTexture(renderer_, format, access, want_width, want_height);
  width = texture ? want_width : 0;
  height = texture ? want_height : 0;
  if (texture) {
    SDL_SetTextureScaleMode(texture, scale);
    // The picture is opaque: copied, never blended.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  }
  return texture != nullptr;
}

bool VideoOutput::Show(const FrameView& frame) {
  if (!renderer_ || !CanShow()) return false;
  Size output{};
  // The output is measured in pixels, which on a high-DPI display can outnumber the window's own
  // units.
  if (SDL_GetRendererOutputSize(renderer_, &output.width, &output.height) != 0) return false;
  const bool picture = frame.mode != 0 && frame.pixels && frame.width > 0 && frame.height > 0;
  SDL_Texture* shown = nullptr;
  Rect rect = LetterboxRect(output);
  std::optional<WholeFit> whole;
  // When WholeScale gives no fit, the letterbox rectangle stays in use.
  if (options_.whole && picture) whole = WholeScale({frame.width, frame.height}, output);
  if (whole) rect = whole->rect;
  if (picture && software_) {
    shown = ScaleOnce(frame, rect, whole ? &whole->factors : nullptr);
  } else if (picture && EnsureTexture(source_, source_width_, source_height_, frame.width,
                                      frame.height, SDL_TEXTUREACCESS_STREAMING,
                                      SDL_ScaleModeNearest, SDL_PIXELFORMAT_ARGB8888)) {
    FrameToArgb(frame, argb_);
    SDL_UpdateTexture(source_, nullptr, argb_.data(), frame.width * 4);
    shown = source_;
    // Whole scaling enlarges to the picture's own size, shown one to one.
    const Prescale p = whole
                           ? whole->factors
                           : PrescaleFactors({frame.width, frame.height}, {rect.width, rect.height},
                                             {max_texture_width_, max_texture_height_});
    // The first pass enlarges without smoothing and the second smooths down or up to the
    // rectangle: 320 by 200 with factors of 3 becomes 960 by 600 before it is fitted. If the
    // target cannot be had, source_ is drawn directly with nearest sampling.
    if (targets_ &&
        EnsureTexture(prescaled_, prescaled_width_, prescaled_height_, frame.width * p.x,
                      frame.height * p.y, SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear,
                      SDL_PIXELFORMAT_ARGB8888) &&
        SDL_SetRenderTarget(renderer_, prescaled_) == 0) {
      SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
      // Drawing must go back to the window before the clear, copy and present below.
      SDL_SetRenderTarget(renderer_, nullptr);
      shown = prescaled_;
    }
  }
  // An opaque picture over all of the window leaves nothing to clear.
  if (!shown || rect != Rect{0, 0, output.width, output.height}) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  // Without a picture, or when its texture could not be made, the window is presented black and
  // Show still returns true.
  if (shown) {
    const SDL_Rect dest{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderCopy(renderer_, shown, nullptr, &dest);
  }
  SDL_RenderPresent(renderer_);
  return true;
}

SDL_Texture* VideoOutput::ScaleOnce(const FrameView& frame, const Rect& rect,
                                    const Prescale* whole) {
  const Size size{rect.width, rect.height};
  // No texture limit is passed, since the enlarged picture exists only in the scaler's arithmetic;
  // the one real texture has the shown size.
  const Prescale factors = whole ? *whole : PrescaleFactors({frame.width, frame.height}, size, {});
  if (!EnsureTexture(scaled_, scaled_width_, scaled_height_, size.width, size.height,
                     SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest, copy_format_)) {
    return nullptr;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(scaled_, nullptr, &pixels, &pitch) != 0) return nullptr;
  // SDL gives the pitch in bytes and the scaler counts in words, so 3840 bytes become 960. A
  // locked texture's old contents are not to be relied on; the scaler writes every row and reads
  // back only rows made in the same call.
  scaler_.Scale(frame, factors, size, static_cast<std::uint32_t*>(pixels),
                pitch / static_cast<int>(sizeof(std::uint32_t)));
  SDL_UnlockTexture(scaled_);
  return scaled_;
}

void VideoOutput::ToggleFullscreen() {
  if (!window_) return;
  Track();  // the windowed size and place, before they are gone
  // `full` is the state before the switch, so below it means that the window is leaving full
  // screen.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // Back in its frame, the window goes where it was.
  if (full && state_.position) place_pending_ = true;
  // This second call updates the pointer and, on the way back, tries the pending move.
  Track();
}

}  // namespace brax::sdl
