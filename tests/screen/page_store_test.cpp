// PageStore against plain page copies: whatever the order of writes, clears,
// copies and mode changes, every page reads as a naive store of whole pages
// would.
#include "screen/page_store.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace brax {
namespace {

struct Geometry {
  int pages, width, height;
};

TEST(PageStore, ReadsLikeWholePagesUnderAnyOrderOfWritesClearsCopiesAndModes) {
  // Two widths share the buffers, as modes 7 and 8 do; the larger one also
  // leaves bytes past the smaller page.
  constexpr Geometry kModes[] = {{4, 16, 12}, {2, 8, 30}, {1, 16, 30}};
  std::mt19937 pick(11);
  for (int round = 0; round < 200; ++round) {
    PageStore store;
    Geometry mode = kModes[round % 3];
    store.Reset(mode.pages, mode.width, mode.height);
    std::vector<std::vector<std::uint8_t>> naive;
    auto reset_naive = [&] {
      naive.assign(mode.pages,
                   std::vector<std::uint8_t>(static_cast<std::size_t>(mode.width) * mode.height));
    };
    reset_naive();
    for (int step = 0; step < 80; ++step) {
      const int page = static_cast<int>(pick() % mode.pages);
      switch (pick() % 9) {
        case 0:
        case 1:
        case 2: {  // a rectangle drawn on, reaching past the page at times
          const int top = static_cast<int>(pick() % mode.height);
          const int bottom = top + static_cast<int>(pick() % 4);
          const int left = static_cast<int>(pick() % mode.width) - 2;
          const int right = left + static_cast<int>(pick() % 6);
          std::uint8_t* pixels = store.Touch(page, top, bottom, left, right);
          for (int y = std::max(top, 0); y <= std::min(bottom, mode.height - 1); ++y) {
            for (int x = std::max(left, 0); x <= std::min(right, mode.width - 1); ++x) {
              if (pick() % 3 == 0) continue;
              const auto value = static_cast<std::uint8_t>(pick() % 16);
              pixels[y * mode.width + x] = value;
              naive[page][y * mode.width + x] = value;
            }
          }
          break;
        }
        case 3: {  // whole rows
          const int top = static_cast<int>(pick() % mode.height);
          std::uint8_t* pixels = store.Touch(page, top, top);
          const int x = static_cast<int>(pick() % mode.width);
          pixels[top * mode.width + x] = 9;
          naive[page][top * mode.width + x] = 9;
          break;
        }
        case 4:
          store.Clear(page);
          std::fill(naive[page].begin(), naive[page].end(), 0);
          break;
        case 5:
          if (pick() % 4 == 0) {  // another mode: every page cleared
            mode = kModes[pick() % 3];
            store.Reset(mode.pages, mode.width, mode.height);
            reset_naive();
          }
          break;
        default: {
          const int other = static_cast<int>(pick() % mode.pages);
          if (other == page) break;
          store.Copy(page, other);
          naive[other] = naive[page];
        }
      }
      for (int p = 0; p < mode.pages; ++p) {
        const auto span = store.Span(p);
        ASSERT_EQ(std::vector<std::uint8_t>(span.begin(), span.end()), naive[p])
            << "round " << round << ", step " << step << ", page " << p;
      }
    }
  }
}

}  // namespace
}  // namespace brax
