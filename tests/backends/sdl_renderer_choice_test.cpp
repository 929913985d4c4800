/*
 * Checks the two decisions behind the choice of renderer. PlanRenderer judges from facts about the
 * display whether to draw in software, probe OpenGL, or follow a driver that was asked for;
 * IsSoftwareGlName then tells from a renderer's name whether OpenGL itself runs in software.
 */
#include <gtest/gtest.h>

#include <string>

#include "backends/sdl/renderer_choice.hpp"

namespace brax::sdl {
namespace {

struct PlanCase {
  const char* what;
  DisplayFacts facts;
  RendererPlan plan;
};

TEST(RendererChoice, OpenGlIsLoadedOnlyWhereItMayBeAGraphicsCard) {
  // In order, the facts say whether a driver was asked for, whether the display is X, and whether
  // it has DRI. The first outweighs the others; X without DRI is the one case that goes straight
  // to software.
  const PlanCase cases[] = {
      {"Xvfb, VNC: no way to a graphics card", {false, true, false}, RendererPlan::Software},
      {"an X server with DRI", {false, true, true}, RendererPlan::Probe},
      {"not X (Wayland, KMS): not known", {false, false, false}, RendererPlan::Probe},
      {"SDL_RENDER_DRIVER on Xvfb", {true, true, false}, RendererPlan::Asked},
      {"SDL_RENDER_DRIVER elsewhere", {true, false, false}, RendererPlan::Asked},
  };
  for (const PlanCase& c : cases) EXPECT_EQ(PlanRenderer(c.facts), c.plan) << c.what;
}

TEST(RendererChoice, MesasSoftwareRasterisersAreKnownByName) {
  const std::pair<const char*, bool> names[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"SWR (LLVM 11.0.1, 256 bits)", true},
      // A graphics card whose driver is built with LLVM is still a graphics card.
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"", false},
  };
  for (const auto& [name, soft] : names) EXPECT_EQ(IsSoftwareGlName(name), soft) << name;
}

}  // namespace
}  // namespace brax::sdl
