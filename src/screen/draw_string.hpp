#pragma once

#include <cstdint>
#include <string_view>

#include "screen/display.hpp"
#include "screen/draw_cache.hpp"
#include "screen/draw_memo.hpp"
#include "screen/pen.hpp"

namespace brax {

// The draw-string language: the pen, and the interpreter that moves it and
// draws lines and fills on the display's active page. A string drawn from a
// start it was drawn from before is replayed from the cache's memo, while the
// cache is on.
class DrawInterpreter {
 public:
  DrawInterpreter(Display& display, DrawCache& cache) : display_(display), cache_(cache) {}

  // Stops with "Illegal function call" at a fault; what ran before it stays
  // drawn.
  void Draw(std::string_view draw_string);

  Pen& pen() { return pen_; }
  const Pen& pen() const { return pen_; }
  // The pen to the middle of the page; only its colour stays.
  void ResetPen();

 private:
  // A relative move in units (scaled and turned by the pen), the line and pen
  // update to a target in 1/256 pixel, an angle.
  void DrawMove(long dx, long dy);
  void DrawStep(std::int64_t x, std::int64_t y);
  void SetDrawAngle(long degrees);
  void Interpret(std::string_view draw_string);
  void StopRecording();  // the string being worked out is not kept
  bool Replay(const DrawEffect& effect);

  Display& display_;
  DrawCache& cache_;
  Pen pen_;
  DrawEffect* recording_ = nullptr;                 // what the draw string being worked out does
  std::int32_t recording_x_ = 0, recording_y_ = 0;  // the pen where it started
};

}  // namespace brax
