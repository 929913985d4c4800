// PageStore against plain page copies: whatever the order of writes, clears
// and copies, every page reads as a naive store of whole pages would.
#include "screen/page_store.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace brax {
namespace {

TEST(PageStore, ReadsLikeWholePagesUnderAnyOrderOfWritesClearsAndCopies) {
  constexpr int kWidth = 16, kHeight = 12, kPages = 4;
  std::mt19937 pick(11);
  for (int round = 0; round < 200; ++round) {
    PageStore store;
    // The first rounds start from a larger mode, so buffers are reused.
    if (round % 2) store.Reset(2, 40, 30);
    store.Reset(kPages, kWidth, kHeight);
    std::vector<std::vector<std::uint8_t>> naive(kPages,
                                                 std::vector<std::uint8_t>(kWidth * kHeight, 0));
    for (int step = 0; step < 60; ++step) {
      const int page = static_cast<int>(pick() % kPages);
      switch (pick() % 4) {
        case 0:
        case 1: {  // a few rows drawn on
          const int first = static_cast<int>(pick() % kHeight);
          const int last = std::min(kHeight - 1, first + static_cast<int>(pick() % 3));
          std::uint8_t* pixels = store.Touch(page, first, last);
          for (int y = first; y <= last; ++y) {
            const int x = static_cast<int>(pick() % kWidth);
            const auto value = static_cast<std::uint8_t>(pick() % 16);
            pixels[y * kWidth + x] = value;
            naive[page][y * kWidth + x] = value;
          }
          break;
        }
        case 2:
          store.Clear(page);
          std::fill(naive[page].begin(), naive[page].end(), 0);
          break;
        default: {
          const int other = static_cast<int>(pick() % kPages);
          if (other == page) break;
          store.Copy(page, other);
          naive[other] = naive[page];
        }
      }
      for (int p = 0; p < kPages; ++p) {
        const auto span = store.Span(p);
        ASSERT_EQ(std::vector<std::uint8_t>(span.begin(), span.end()), naive[p])
            << "round " << round << ", step " << step << ", page " << p;
      }
    }
  }
}

}  // namespace
}  // namespace brax
