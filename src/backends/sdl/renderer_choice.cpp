#include "backends/sdl/renderer_choice.hpp"

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace brax::sdl {
namespace {

// Asks the X connection SDL already has, through the libX11 SDL already
// loaded: the game links no X library of its own.
bool XServerOffersDirectRendering(Display* display) {
  void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xlib) return true;  // unknown: the OpenGL renderer is tried as before
  using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
  const auto query = reinterpret_cast<QueryExtension>(::dlsym(xlib, "XQueryExtension"));
  bool offered = query == nullptr;
  for (const char* name : {"DRI3", "DRI2", "XFree86-DRI", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    if (!offered && query(display, name, &opcode, &event, &error)) offered = true;
  }
  ::dlclose(xlib);
  return offered;
}

}  // namespace

RendererPlan PlanRenderer(const DisplayFacts& facts) {
  if (facts.driver_asked) return RendererPlan::Asked;
  if (facts.x11 && !facts.x_direct_rendering) return RendererPlan::Software;
  return RendererPlan::Probe;
}

DisplayFacts FactsFor(SDL_Window* window) {
  DisplayFacts facts;
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  facts.driver_asked = asked && *asked;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  facts.x11 = SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
  facts.x_direct_rendering = facts.x11 && XServerOffersDirectRendering(info.info.x11.display);
  return facts;
}

bool IsSoftwareGlName(std::string_view name) {
  for (const std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (name.find(soft) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace brax::sdl
