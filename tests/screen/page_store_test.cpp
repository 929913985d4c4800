// PageStore against plain page copies: whatever the order of writes, clears,
// copies and mode changes, every page reads as a naive store of whole pages
// would.
#include "screen/page_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace brax {
namespace {

struct Geometry {
  int pages, width, height;
};

// A PageStore and the naive pages it must read as, driven side by side.
class Pages {
 public:
  explicit Pages(Geometry mode) { SetMode(mode); }

  const Geometry& mode() const { return mode_; }

  void SetMode(Geometry mode) {
    mode_ = mode;
    store_.Reset(mode.pages, mode.width, mode.height);
    naive_.assign(mode.pages,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(mode.width) * mode.height));
  }

  // Touches the rectangle (unclipped) and writes `value(x, y)` at each of its
  // pixels on the page, leaving those where it is negative.
  void Draw(int page, int top, int bottom, int left, int right,
            const std::function<int(int, int)>& value) {
    std::uint8_t* pixels = store_.Touch(page, top, bottom, left, right);
    Write(page, pixels, top, bottom, left, right, value);
  }
  // Touches whole rows, then writes at the given columns of them.
  void DrawRows(int page, int top, int bottom, int left, int right,
                const std::function<int(int, int)>& value) {
    std::uint8_t* pixels = store_.Touch(page, top, bottom);
    Write(page, pixels, top, bottom, left, right, value);
  }
  void Clear(int page) {
    store_.Clear(page);
    std::fill(naive_[page].begin(), naive_[page].end(), 0);
  }
  void Copy(int source, int destination) {
    store_.Copy(source, destination);
    naive_[destination] = naive_[source];
  }

  testing::AssertionResult Matches() const {
    for (int p = 0; p < mode_.pages; ++p) {
      const auto span = store_.Span(p);
      const auto& want = naive_[p];
      if (span.size() != want.size()) return testing::AssertionFailure() << "page " << p << " size";
      for (std::size_t i = 0; i < want.size(); ++i) {
        if (span[i] != want[i]) {
          return testing::AssertionFailure()
                 << "page " << p << " at x " << i % mode_.width << ", y " << i / mode_.width << ": "
                 << int{span[i]} << ", not " << int{want[i]};
        }
      }
    }
    return testing::AssertionSuccess();
  }

 private:
  void Write(int page, std::uint8_t* pixels, int top, int bottom, int left, int right,
             const std::function<int(int, int)>& value) {
    for (int y = std::max(top, 0); y <= std::min(bottom, mode_.height - 1); ++y) {
      for (int x = std::max(left, 0); x <= std::min(right, mode_.width - 1); ++x) {
        const int v = value(x, y);
        if (v < 0) continue;
        pixels[y * mode_.width + x] = static_cast<std::uint8_t>(v);
        naive_[page][y * mode_.width + x] = static_cast<std::uint8_t>(v);
      }
    }
  }

  PageStore store_;
  Geometry mode_{};
  std::vector<std::vector<std::uint8_t>> naive_;
};

int Ink(int x, int y) { return (x + 3 * y) % 15 + 1; }

struct RandomCase {
  const char* name;
  // Modes sharing the buffers: widths that differ, and larger ones that leave
  // bytes past the smaller pages.
  Geometry modes[3];
  int widest;  // columns a rectangle spans at most
};

TEST(PageStore, ReadsLikeWholePagesUnderAnyOrderOfWritesClearsCopiesAndModes) {
  const RandomCase kCases[] = {
      // Pages smaller than a chunk or cut by one, as modes 7 and 8 are in little.
      {"narrow", {{4, 16, 12}, {2, 8, 30}, {1, 16, 30}}, 6},
      // Rows of whole chunks, as every real mode's: rectangles one or several
      // chunks wide, across the boundaries of chunks and of their words.
      {"chunk rows", {{2, 128, 40}, {3, 64, 64}, {1, 192, 40}}, 140},
  };
  for (const RandomCase& c : kCases) {
    std::mt19937 pick(11);
    for (int round = 0; round < 200; ++round) {
      Pages pages(c.modes[round % 3]);
      for (int step = 0; step < 80; ++step) {
        const Geometry mode = pages.mode();
        const int page = static_cast<int>(pick() % mode.pages);
        const auto some_ink = [&](int, int) {
          return pick() % 3 == 0 ? -1 : static_cast<int>(pick() % 16);
        };
        switch (pick() % 9) {
          case 0:
          case 1:
          case 2: {  // a rectangle drawn on, reaching past the page at times
            const int top = static_cast<int>(pick() % mode.height);
            const int bottom = top + static_cast<int>(pick() % 4);
            const int left = static_cast<int>(pick() % mode.width) - 2;
            const int right = left + static_cast<int>(pick() % c.widest);
            pages.Draw(page, top, bottom, left, right, some_ink);
            break;
          }
          case 3: {  // whole rows
            const int top = static_cast<int>(pick() % mode.height);
            const int x = static_cast<int>(pick() % mode.width);
            pages.DrawRows(page, top, top, x, x, [](int, int) { return 9; });
            break;
          }
          case 4:
            pages.Clear(page);
            break;
          case 5:
            if (pick() % 4 == 0) pages.SetMode(c.modes[pick() % 3]);  // every page cleared
            break;
          default: {
            const int other = static_cast<int>(pick() % mode.pages);
            if (other != page) pages.Copy(page, other);
          }
        }
        ASSERT_TRUE(pages.Matches()) << c.name << ", round " << round << ", step " << step;
      }
    }
  }
}

// A few orders of drawing, clearing, copying and changing modes that the
// game's own turns take, each checked after every step.
enum class Op { kMode, kDraw, kRows, kClear, kCopy };
struct Step {
  Op op;
  int page = 0;
  int a = 0, b = 0, c = 0, d = 0;  // a mode's pages, width, height; a rectangle; a copy's target
};
Step Mode(int pages, int width, int height) { return {Op::kMode, 0, pages, width, height}; }
Step Draw(int page, int top, int bottom, int left, int right) {
  return {Op::kDraw, page, top, bottom, left, right};
}
Step Rows(int page, int top, int bottom) { return {Op::kRows, page, top, bottom}; }
Step Clear(int page) { return {Op::kClear, page}; }
Step Copy(int source, int destination) { return {Op::kCopy, source, destination}; }

struct Scenario {
  const char* name;
  std::vector<Step> steps;
};

TEST(PageStore, ReadsLikeWholePagesOverTheGamesTurns) {
  const Scenario kScenarios[] = {
      {"a page drawn in a narrower mode reads as zero in the wider one and back",
       {Mode(2, 128, 40), Draw(0, 0, 39, 0, 5), Draw(0, 0, 39, 120, 127), Draw(1, 10, 12, 0, 127),
        Mode(2, 64, 40), Draw(0, 5, 5, 30, 33), Draw(1, 39, 39, 63, 63), Mode(2, 128, 40),
        Draw(0, 20, 20, 64, 64), Draw(1, 0, 0, 0, 0), Mode(2, 64, 40), Draw(0, 0, 0, 0, 0)}},
      {"a single larger page on the buffer of a cleared smaller one",
       // The message page over the table's buffer: the table drawn, cleared,
       // then a taller page of the same width with one text row.
       {Mode(2, 128, 20), Draw(0, 0, 19, 0, 5), Draw(0, 0, 3, 0, 127), Draw(0, 0, 19, 70, 75),
        Clear(0), Mode(1, 128, 40), Draw(0, 24, 31, 8, 15), Mode(2, 128, 20),
        Draw(0, 19, 19, 127, 127)}},
      {"bytes past a shorter page stay on record for the taller mode",
       {Mode(2, 128, 40), Draw(0, 30, 39, 0, 127), Draw(1, 20, 39, 60, 67), Mode(2, 128, 10),
        Draw(0, 0, 0, 0, 0), Copy(0, 1), Draw(1, 9, 9, 127, 127), Copy(1, 0), Clear(1),
        Draw(1, 5, 5, 5, 5), Mode(2, 128, 40), Draw(0, 0, 0, 0, 0), Draw(1, 0, 0, 0, 0), Copy(0, 1),
        Clear(0), Draw(0, 39, 39, 127, 127)}},
      {"a copy between pages that used different parts",
       {Mode(2, 128, 40), Draw(0, 0, 3, 0, 5), Draw(1, 20, 25, 100, 127), Copy(0, 1),
        Draw(1, 30, 30, 0, 127), Copy(1, 0), Draw(0, 2, 2, 64, 64), Copy(0, 1), Clear(0),
        Draw(0, 39, 39, 0, 0), Copy(0, 1), Clear(1), Copy(1, 0), Draw(0, 1, 1, 1, 1)}},
      {"a touch across the boundary of chunks and of their words",
       // Width 128: two chunks a row, so row 31's second chunk ends a word.
       {Mode(2, 128, 40), Draw(0, 0, 39, 60, 67), Draw(0, 31, 32, 120, 135), Copy(0, 1), Clear(0),
        Draw(0, 0, 0, 0, 0), Copy(0, 1), Draw(1, 28, 35, 63, 64), Clear(1), Draw(1, 20, 20, 0, 0)}},
      {"a touch across a chunk boundary on rows that are not whole chunks",
       {Mode(2, 100, 10), Draw(0, 0, 1, 60, 67), Copy(0, 1), Clear(0), Draw(0, 0, 0, 0, 0),
        Draw(1, 5, 5, 0, 0), Copy(1, 0), Clear(1), Draw(1, 9, 9, 99, 99)}},
      {"a page that ends on the last chunk of a word of them",
       // 128 x 32: 64 chunks, the last of them drawn on.
       {Mode(2, 128, 32), Draw(0, 31, 31, 120, 127), Copy(0, 1), Clear(0), Draw(0, 0, 0, 0, 0),
        Draw(1, 30, 31, 0, 127), Copy(1, 0), Clear(1), Draw(1, 0, 0, 0, 0)}},
      {"a run of chunks longer than a word of them",
       // 128 x 80: rows 10 on are chunks 20 to 159, across three words.
       {Mode(2, 128, 80), Rows(0, 10, 79), Copy(0, 1), Clear(0), Draw(0, 0, 0, 0, 0), Rows(1, 0, 5),
        Copy(1, 0), Clear(1), Draw(1, 79, 79, 127, 127)}},
      {"whole rows, and a page whose end cuts a chunk",
       // 40 x 10: the last chunk holds the page's end and bytes past it.
       {Mode(2, 64, 20), Rows(0, 6, 19), Mode(2, 40, 10), Rows(0, 8, 9), Draw(1, 9, 9, 30, 39),
        Copy(0, 1), Clear(0), Draw(0, 0, 0, 0, 0), Mode(2, 64, 20), Draw(0, 0, 0, 0, 0),
        Draw(1, 0, 0, 0, 0)}},
  };
  for (const Scenario& s : kScenarios) {
    Pages pages(Geometry{1, 1, 1});
    for (std::size_t n = 0; n < s.steps.size(); ++n) {
      const Step& t = s.steps[n];
      switch (t.op) {
        case Op::kMode:
          pages.SetMode({t.a, t.b, t.c});
          break;
        case Op::kDraw:
          pages.Draw(t.page, t.a, t.b, t.c, t.d, Ink);
          break;
        case Op::kRows:
          pages.DrawRows(t.page, t.a, t.b, 0, pages.mode().width - 1, Ink);
          break;
        case Op::kClear:
          pages.Clear(t.page);
          break;
        case Op::kCopy:
          pages.Copy(t.page, t.a);
          break;
      }
      ASSERT_TRUE(pages.Matches()) << s.name << ", step " << n;
    }
  }
}

}  // namespace
}  // namespace brax
