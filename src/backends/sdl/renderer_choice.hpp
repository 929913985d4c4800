#pragma once

#include <SDL.h>

#include <string_view>

namespace brax::sdl {

// How the window's renderer is chosen.
enum class RendererPlan {
  Asked,     // SDL_RENDER_DRIVER names one: SDL's own choice
  Software,  // straight into the window's frame buffer, no OpenGL loaded
  Probe,     // an accelerated one, dropped for software when its OpenGL is a software one
};

// What the display says before any OpenGL is loaded.
struct DisplayFacts {
  bool driver_asked = false;  // SDL_RENDER_DRIVER is set
  bool x11 = false;           // the window is on an X server
  // The X server offers a way for clients to render on a graphics card
  // (DRI3, DRI2, the old DRI, or NVIDIA's own GLX).
  bool x_direct_rendering = false;
};

// An X server without any of those (Xvfb, most VNC servers) can only give
// Mesa's software OpenGL, so it is not loaded just to find that out: loading
// it costs tens of milliseconds and tens of megabytes that stay resident.
// Everywhere else the OpenGL renderer is tried and its name checked.
RendererPlan PlanRenderer(const DisplayFacts& facts);

// The facts for a window that is open.
DisplayFacts FactsFor(SDL_Window* window);

// Whether the name glGetString gives for the renderer is one of Mesa's
// software rasterisers.
bool IsSoftwareGlName(std::string_view name);

}  // namespace brax::sdl
