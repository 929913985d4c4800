#pragma once

#include <cstdint>

namespace brax {

// The draw language's pen. Positions are in 1/256 pixel.
struct Pen {
  std::int32_t x = 0, y = 0;  // fixed point, 8 fraction bits
  int colour = 15;
  int scale = 0;  // 0: none
  bool has_angle = false;
  float cos_t = 1, sin_times_a = 0, sin_over_a = 0;
  bool blind = false, no_update = false;

  int PixelX() const { return x >> 8; }
  int PixelY() const { return y >> 8; }
  // The centre of a pixel, where the other drawing operations leave the pen.
  void PlaceAt(int px, int py) {
    x = (px << 8) | 128;
    y = (py << 8) | 128;
  }
};

}  // namespace brax
