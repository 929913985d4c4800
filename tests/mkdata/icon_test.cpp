#include "mkdata/icon.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace brax {
namespace {

struct Pixel {
  int r, g, b, a;
};

Pixel At(const std::vector<std::uint8_t>& icon, int size, int x, int y) {
  const std::uint8_t* p = &icon[(static_cast<std::size_t>(y) * size + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// What makes the icon read as the game at every size of the desktop's theme:
// clear corners where no card lies, the black spade on the front card, the
// red king behind it, and white card faces.
TEST(Icon, TheTwoCardsAtEverySize) {
  for (const int size : kIconSizes) {
    const std::vector<std::uint8_t> icon = MakeIcon(size);
    ASSERT_EQ(icon.size(), static_cast<std::size_t>(size) * size * 4) << size;
    EXPECT_EQ(At(icon, size, size - 1, 0).a, 0) << size;
    EXPECT_EQ(At(icon, size, 0, size - 1).a, 0) << size;
    const Pixel spade = At(icon, size, size * 64 / 100, size * 60 / 100);
    EXPECT_EQ(spade.a, 255) << size;
    EXPECT_LT(spade.r + spade.g + spade.b, 30) << size;
    int red = 0, white = 0, clear = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const Pixel p = At(icon, size, x, y);
        if (p.a == 0) ++clear;
        if (p.a == 255 && p.r > 150 && p.g < 40 && p.b < 40) ++red;
        if (p.a == 255 && p.r == 255 && p.g == 255 && p.b == 255) ++white;
      }
    }
    EXPECT_GE(red, size / 2) << size;
    EXPECT_GE(white, size * size / 5) << size;
    EXPECT_GE(clear, size * size / 10) << size;
    // The same pixels every time it is made.
    EXPECT_EQ(MakeIcon(size), icon) << size;
  }
}

TEST(Icon, OnlyTheSizesItIsDrawnFor) {
  EXPECT_THROW(MakeIcon(15), std::invalid_argument);
  EXPECT_THROW(MakeIcon(257), std::invalid_argument);
  EXPECT_NO_THROW(MakeIcon(96));
}

}  // namespace
}  // namespace brax
