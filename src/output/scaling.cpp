/*
 * Computes where and how large pictures and windows appear, in pure functions whose results depend
 * only on their arguments and fixed constants. Fit43 supplies the 4:3 shape for both the
 * letterboxed picture and the first window on a small screen, and Centred places the letterboxed
 * and whole-block pictures. Products that could outgrow an int are formed in long long and
 * narrowed at the end. Empty sizes get an early answer or count as an unknown limit.
 */
#include "output/scaling.hpp"

#include <algorithm>
#include <cmath>

namespace brax {
namespace {

// The size used when the screen's cannot be learnt.
constexpr Size kUnknownScreenWindow{960, 720};

// Rounds up, for positive arguments: 1080 over 200 gives 1279 / 200 = 6.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// The largest 4:3 size inside `box`.
Size Fit43(Size box) {
  // Cross-multiplying compares the shapes without fractions. For 1920 x 1080, 5760 >= 4320 means
  // the box is too wide, so the height stays and the width becomes 8643 / 6 = 1440. Doubling and
  // adding the divisor's half rounds to the nearest pixel.
  const long long w = box.width, h = box.height;
  if (w * kAspectHeight >= h * kAspectWidth) {
    const long long fitted = (h * kAspectWidth * 2 + kAspectHeight) / (kAspectHeight * 2LL);
    return {static_cast<int>(std::min(w, fitted)), box.height};
  }
  const long long fitted = (w * kAspectHeight * 2 + kAspectWidth) / (kAspectWidth * 2LL);
  return {box.width, static_cast<int>(std::min(h, fitted))};
}

Rect Centred(Size inner, Size output) {
  return {(output.width - inner.width) / 2, (output.height - inner.height) / 2, inner.width,
          inner.height};
}

}  // namespace

Rect LetterboxRect(Size output) {
  if (output.width <= 0 || output.height <= 0) return {};
  return Centred(Fit43(output), output);
}

Prescale PrescaleFactors(Size source, Size shown, Size max_texture) {
  if (source.width <= 0 || source.height <= 0) return {};
  Prescale p;
  // For 320 x 200 shown at 1440 x 1080 the factors are 5 and 6, a 1600 x 1200 texture.
  p.x = std::max(1, CeilDiv(std::max(shown.width, 1), source.width));
  p.y = std::max(1, CeilDiv(std::max(shown.height, 1), source.height));
  // A limit of 0 or less leaves that axis uncapped. The quotient rounds down, and the clamp keeps
  // the factor at 1 or more.
  if (max_texture.width > 0) p.x = std::clamp(max_texture.width / source.width, 1, p.x);
  if (max_texture.height > 0) p.y = std::clamp(max_texture.height / source.height, 1, p.y);
  return p;
}

std::optional<WholeFit> WholeScale(Size source, Size output) {
  if (source.width <= 0 || source.height <= 0) return std::nullopt;
  const int most_x = output.width / source.width, most_y = output.height / source.height;
  if (most_x < 1 || most_y < 1) return std::nullopt;
  struct Choice {
    Prescale factors;
    bool within = false;  // within an eighth of 4:3
    long long area = 0;
    double error = 0;  // how far the shape is from 4:3
  };
  // Wide equals tall exactly at 4:3, as when 320 x 200 grows by 5 and 6: both are 4800. The
  // logarithm makes a shape too wide by some ratio count as far off as one too tall by it.
  const auto choice = [&](int x, int y) {
    const long long wide = 3LL * source.width * x, tall = 4LL * source.height * y;
    return Choice{{x, y},
                  8 * wide <= 9 * tall && 8 * tall <= 9 * wide,
                  1LL * x * y,
                  std::fabs(std::log(static_cast<double>(wide) / static_cast<double>(tall)))};
  };
  // Inside the tolerance size comes first and shape breaks ties; outside it shape comes first.
  // Errors closer than 1e-12 count as equal, so floating-point rounding cannot beat a larger area.
  const auto better = [](const Choice& a, const Choice& b) {
    if (a.within != b.within) return a.within;
    if (a.within) return a.area != b.area ? a.area > b.area : a.error < b.error;
    if (std::fabs(a.error - b.error) > 1e-12) return a.error < b.error;
    return a.area > b.area;
  };
  // One by one is known to fit by now, so there is always a valid choice to beat. For 320 x 200 on
  // 1920 x 1080 the search ends at 4 by 5, a 1280 x 1000 picture at (320, 40).
  Choice best = choice(1, 1);
  for (int y = 1; y <= most_y; ++y) {
    for (int x = 1; x <= most_x; ++x) {
      const Choice c = choice(x, y);
      if (better(c, best)) best = c;
    }
  }
  const Size picture{source.width * best.factors.x, source.height * best.factors.y};
  return WholeFit{best.factors, Centred(picture, output)};
}

Size InitialWindowSize(Size usable) {
  if (usable.width <= 0 || usable.height <= 0) return kUnknownScreenWindow;
  const Size room{static_cast<int>(usable.width * 85LL / 100),
                  static_cast<int>(usable.height * 85LL / 100)};
  // A usable area of 1920 x 1040 leaves room for 1632 x 884, so min(5, 3) gives three steps: 960 x
  // 720.
  const int steps = std::min(room.width / kWindowStep.width, room.height / kWindowStep.height);
  if (steps >= 2) return {kWindowStep.width * steps, kWindowStep.height * steps};
  const Size fitted = Fit43(room);
  if (fitted.width < kSmallestWindow.width || fitted.height < kSmallestWindow.height) {
    return kSmallestWindow;
  }
  return fitted;
}

Size AskedWindowSize(Size asked, Size usable) {
  Size size = asked;
  if (usable.width > 0) size.width = std::min(size.width, usable.width);
  if (usable.height > 0) size.height = std::min(size.height, usable.height);
  // The minimum is applied last, so it wins over a smaller screen. Each side is limited by itself,
  // so the result need not be 4:3.
  size.width = std::max(size.width, kSmallestWindow.width);
  size.height = std::max(size.height, kSmallestWindow.height);
  return size;
}

bool PlaceIsReachable(int x, int y, Size size, const std::vector<Rect>& displays) {
  // Enough of the top edge to take hold of, below the display's top edge and
  // above its bottom.
  constexpr int kGrip = 64, kBelowTop = 32;
  for (const Rect& d : displays) {
    // Each display is judged alone; overlaps on two of them are not added up. On a display 1920
    // wide at x = 0, a window 800 wide passes at x = 1856, where 64 pixels show, and fails at
    // 1857.
    const long long left = std::max<long long>(x, d.x);
    const long long right = std::min<long long>(1LL * x + size.width, 1LL * d.x + d.width);
    if (right - left < std::min(kGrip, size.width)) continue;
    if (y < d.y || y > d.y + d.height - kBelowTop) continue;
    return true;
  }
  return false;
}

Size ScreenshotSize43(Size source) {
  if (source.width <= 0 || source.height <= 0) return {};
  if (1LL * source.width * kAspectHeight == 1LL * source.height * kAspectWidth) return source;
  // The smallest whole number of pixels a row that makes a 4:3 picture at
  // least as wide as the mode.
  for (int each = 1;; ++each) {
    const long long height = 1LL * source.height * each;
    if (height * kAspectWidth % kAspectHeight != 0) continue;
    const long long width = height * kAspectWidth / kAspectHeight;
    if (width >= source.width) return {static_cast<int>(width), static_cast<int>(height)};
  }
}

}  // namespace brax
