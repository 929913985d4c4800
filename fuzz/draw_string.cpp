// Draw strings through ScreenOps::Draw (or DrawTitle, a prefix and a text in
// the title font) in one of the game's modes. A fault must stop the program
// the game's way, never the process; only the active page may change, and
// only to the colours there are. Drawn again from the same start, now
// replayed from the cache, and on a screen with its caches off, the string
// must leave the same pages and pen.
//
// Input: a choice byte (mode, active page, Draw or DrawTitle), then the draw
// string; for DrawTitle the prefix runs to the first line feed, the text after.

#include <algorithm>
#include <array>
#include <string_view>

#include "backends/headless/headless_platform.hpp"
#include "fuzz_support.hpp"
#include "screen/screen_ops.hpp"
#include "screen/vector_font.hpp"

namespace {

// 0 keeps the character screen the program starts on.
constexpr std::array<int, 4> kModes{7, 8, 12, 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brax;
  using namespace brax::fuzz;
  Input in(data, size);
  const std::uint8_t choice = in.Byte();
  const auto rest = in.Rest();
  const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());

  const int mode = kModes[choice & 3];
  // A fresh page and pen in the chosen mode, then the string; whether it
  // stopped.
  auto draw = [&](ScreenOps& screen) {
    if (mode != 0) {
      const int pages = FindMode(mode)->pages;
      screen.SetScreen(mode == 7 ? 8 : 7, 0, 0);
      screen.SetScreen(mode, (choice >> 2 & 7) % pages, 0);
    }
    try {
      if (choice & 0x20) {
        const std::size_t feed = std::min(text.find('\n'), text.size());
        DrawTitle(screen, text.substr(feed == text.size() ? text.size() : feed + 1),
                  text.substr(0, feed));
      } else {
        screen.Draw(text);
      }
    } catch (const ProgramEnd& end) {
      Check(end.reason == EndReason::Error, "a bad draw string is a programming-error stop");
      return true;
    }
    return false;
  };

  HeadlessPlatform platform, uncached_platform;
  ScreenOps screen(platform, ScratchFolder()), uncached(uncached_platform, ScratchFolder());
  uncached.cache().SetEnabled(false);
  // On the character screen nothing is drawn, and the pen goes on from where
  // the first drawing left it.
  if (!draw(screen) && mode != 0) {
    Check(draw(screen) == draw(uncached), "the cache changes whether the string stops");
    for (int page = 0; page < FindMode(mode)->pages; ++page) {
      const auto a = screen.page(page), b = uncached.page(page);
      Check(std::equal(a.begin(), a.end(), b.begin(), b.end()), "the cache changes no pixel");
    }
    const Pen &p = screen.pen(), &q = uncached.pen();
    Check(p.x == q.x && p.y == q.y && p.colour == q.colour && p.scale == q.scale &&
              p.has_angle == q.has_angle && p.cos_t == q.cos_t && p.sin_times_a == q.sin_times_a &&
              p.sin_over_a == q.sin_over_a && p.blind == q.blind && p.no_update == q.no_update,
          "the cache leaves the pen as drawing afresh does");
  }

  const int pages = FindMode(screen.mode())->pages;
  for (int page = 0; page < pages; ++page) {
    if (page == screen.active_page()) {
      Check(AllBytesAtMost(screen.page(page), 15), "every pixel holds one of the 16 colours");
    } else {
      Check(AllZero(screen.page(page)), "a draw string draws on the active page only");
    }
  }
  const Pen& pen = screen.pen();
  Check(pen.colour >= 0 && pen.colour <= 15, "the pen holds one of the 16 colours");
  Check(pen.scale >= 0 && pen.scale <= 255, "the scale stays in its range");
  return 0;
}
