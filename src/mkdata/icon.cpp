// The icon is painted four times over in each direction on a mode-12 page
// (in tiles where that is larger than the page), and each 4 x 4 block becomes
// one pixel, so that its curves are smooth at every size. At 16 and 24 pixels
// it is drawn by hand instead; at 32 the cards stand upright, their edges on
// whole pixels.

#include "mkdata/icon.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "mkdata/art_math.hpp"
#include "mkdata/bold_letters.hpp"
#include "mkdata/drawing_platform.hpp"
#include "mkdata/row_painter.hpp"
#include "screen/screen_ops.hpp"

namespace brax {

using namespace art;

namespace {

constexpr int kBlack = 0, kRed = 4, kClear = 5, kGrey = 7, kDarkGrey = 8, kWhite = 15;
constexpr int kSamples = 4;  // painted pixels a side for one icon pixel
constexpr int kPageWidth = 640, kPageHeight = 480;

// A card in icon pixels: its centre, half its width and height, the radius of
// its corners, and its turn (y down, clockwise positive).
struct Card {
  double cx, cy, half_w, half_h, corner, cos_t, sin_t;

  // The point in the card's own frame: from its centre, x right, y down.
  Point Local(double x, double y) const {
    const double dx = x - cx, dy = y - cy;
    return {dx * cos_t + dy * sin_t, -dx * sin_t + dy * cos_t};
  }
  // How far inside the edge a local point lies (negative: outside).
  double Inside(Point p) const {
    const double qx = std::fabs(p.x) - (half_w - corner), qy = std::fabs(p.y) - (half_h - corner);
    const double out = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return corner - out - std::min(std::max(qx, qy), 0.0);
  }
};

// The classic heart curve, its point up: a spade's body. Units of the
// spade's half-width, y down from its middle.
bool InSpadeBody(double x, double y) {
  const double r = x * x + y * y - 1;
  return r * r * r - x * x * y * y * y <= 0;
}

bool InSpade(Point p, double unit) {
  const double x = p.x / unit, y = p.y / unit + 0.4;
  if (InSpadeBody(x * 1.05, y)) return true;
  // The stem: a foot that widens downwards.
  return y >= 0.7 && y <= 1.8 && std::fabs(x) <= 0.1 + (y - 0.7) * 0.45;
}

bool InHeart(Point p, double unit) {
  const double x = p.x / unit, y = -(p.y / unit + 0.05);
  const double r = x * x + y * y - 1;
  return r * r * r - x * x * y * y * y <= 0;
}

// At 16 and 24 pixels every pixel counts: the two cards are drawn by hand,
// upright. o is the cards' dark edge, w white, r red (the king's K and
// heart), k black (the ace's A and spade).
constexpr std::array<std::string_view, 16> kSixteen{
    ".ooooooooo......",  //
    "owwwwwwwwwo.....",  //
    "orwrwwooooooooo.",  //
    "orwrwowwwwwwwwwo",  //
    "orrwwowwwwwwwwwo",  //
    "orwrwowwwwkwwwwo",  //
    "orwrwowwwkkkwwwo",  //
    "owwwwowwkkkkkwwo",  //
    "owwwwowkkkkkkkwo",  //
    "owwwwowkkkkkkkwo",  //
    "owwwwowwkkwkkwwo",  //
    "owwwwowwwwkwwwwo",  //
    "owwwwowwwkkkwwwo",  //
    ".ooooowwwwwwwwwo",  //
    ".....owwwwwwwwwo",  //
    "......ooooooooo.",  //
};
constexpr std::array<std::string_view, 24> kTwentyFour{
    ".ooooooooooooo..........",  //
    "owwwwwwwwwwwwwo.........",  //
    "owrwrwwwwwwwwwo.........",  //
    "owrwrwwwwwwwwwo.........",  //
    "owrrwwwwwwooooooooooooo.",  //
    "owrwrwwwwowwwwwwwwwwwwwo",  //
    "owrwrwwwwowwkwwwwwwwwwwo",  //
    "owwwwwwwwowkwkwwwwwwwwwo",  //
    "owwwwwwwwowkkkwwwwwwwwwo",  //
    "owrrwrrwwowkwkwwwwwwwwwo",  //
    "owrrrrrwwowkwkwwkwwwwwwo",  //
    "owwrrrwwwowwwwwkkkwwwwwo",  //
    "owwwrwwwwowwwwkkkkkwwwwo",  //
    "owwwwwwwwowwwkkkkkkkwwwo",  //
    "owwwwwwwwowwkkkkkkkkkwwo",  //
    "owwwwwwwwowkkkkkkkkkkkwo",  //
    "owwwwwwwwowkkkkkkkkkkkwo",  //
    "owwwwwwwwowkkkkkkkkkkkwo",  //
    "owwwwwwwwowwkkkkkkkkkwwo",  //
    ".ooooooooowwwkkwkwkkwwwo",  //
    ".........owwwwwwkwwwwwwo",  //
    ".........owwwwwkkkwwwwwo",  //
    ".........owwwwwwwwwwwwwo",  //
    "..........ooooooooooooo.",  //
};

// The attribute of a hand-drawn icon's pixel; nothing for the other sizes.
std::optional<int> HandDrawnAt(int size, int x, int y) {
  std::string_view row;
  if (size == 16)
    row = kSixteen[static_cast<std::size_t>(y)];
  else if (size == 24)
    row = kTwentyFour[static_cast<std::size_t>(y)];
  else
    return std::nullopt;
  switch (row[static_cast<std::size_t>(x)]) {
    case 'o':
      return kDarkGrey;
    case 'w':
      return kWhite;
    case 'r':
      return kRed;
    case 'k':
      return kBlack;
    default:
      return kClear;
  }
}

struct Design {
  Card back, front;
  double outline;  // the dark edge of each card, icon pixels
  double shadow;   // how far the grey shadow falls right and down
  bool corners;    // the A and K in the corners: only where they can be read
  Lettering ace, king;
};

Design DesignFor(int size) {
  const double s = size;
  Design d{};
  // Below 48 pixels a turned edge blurs: the cards stand upright there, their
  // edges on whole pixels.
  if (size < 48) {
    const double half_w = std::round(s * 0.30), half_h = std::round(s * 0.42);
    const double corner = 1.5;
    d.back = {half_w, half_h, half_w, half_h, corner, 1, 0};
    d.front = {s - half_w, s - half_h, half_w, half_h, corner, 1, 0};
  } else {
    const double half_w = s * 0.30, half_h = s * 0.42, corner = s * 0.06;
    d.back = {s * 0.41, s * 0.49, half_w, half_h, corner, Cos(-0.26), Sin(-0.26)};
    d.front = {s * 0.64, s * 0.51, half_w, half_h, corner, Cos(0.10), Sin(0.10)};
  }
  d.outline = std::max(1.0, s / 40.0);
  d.shadow = size >= 48 ? s / 48.0 : 0.0;
  d.corners = size >= 48;
  d.ace = LayOut("A", 1.0, 0.16, 0.45);
  d.king = LayOut("K", 1.0, 0.16, 0.45);
  return d;
}

// What one painted point shows; (x, y) in icon pixels.
int IconAt(const Design& d, double x, double y) {
  const Point front = d.front.Local(x, y);
  const double front_in = d.front.Inside(front);
  if (front_in > 0) {
    if (front_in <= d.outline) return kDarkGrey;
    if (InSpade(front, d.front.half_w * 0.62)) return kBlack;
    if (d.corners) {
      const double cap = d.front.half_h * 0.22;
      const Point letter{(front.x + d.front.half_w * 0.80) / cap,
                         (front.y + d.front.half_h * 0.86) / cap};
      if (Inside(d.ace, letter)) return kBlack;
    }
    return kWhite;
  }
  if (d.shadow > 0 && d.front.Inside(d.front.Local(x - d.shadow, y - d.shadow)) > 0) return kGrey;
  const Point back = d.back.Local(x, y);
  const double back_in = d.back.Inside(back);
  if (back_in > 0) {
    if (back_in <= d.outline) return kDarkGrey;
    // The heart sits in the part the front card leaves in view.
    const Point heart{back.x + d.back.half_w * 0.38, back.y + d.back.half_h * 0.02};
    if (InHeart(heart, d.back.half_w * 0.34)) return kRed;
    if (d.corners) {
      const double cap = d.back.half_h * 0.22;
      const Point letter{(back.x + d.back.half_w * 0.80) / cap,
                         (back.y + d.back.half_h * 0.86) / cap};
      if (Inside(d.king, letter)) return kRed;
    }
    return kWhite;
  }
  if (d.shadow > 0 && d.back.Inside(d.back.Local(x - d.shadow, y - d.shadow)) > 0) return kGrey;
  return kClear;
}

std::uint8_t To8Bit(std::uint8_t level) {
  return static_cast<std::uint8_t>((level * 255 + 31) / 63);
}

// Each icon pixel from its kSamples x kSamples painted samples: the colour of
// the opaque ones averaged, and as opaque as their share.
std::vector<std::uint8_t> Averaged(const std::vector<std::uint8_t>& attributes, int size,
                                   const Palette& palette) {
  const int painted = size * kSamples;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int red = 0, green = 0, blue = 0, opaque = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const std::uint8_t a = attributes[static_cast<std::size_t>(y * kSamples + sy) * painted +
                                            static_cast<std::size_t>(x * kSamples + sx)];
          if (a == kClear) continue;
          const Rgb& c = palette[a & 15];
          red += To8Bit(c.r);
          green += To8Bit(c.g);
          blue += To8Bit(c.b);
          ++opaque;
        }
      }
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      if (opaque > 0) {
        out[0] = static_cast<std::uint8_t>((red + opaque / 2) / opaque);
        out[1] = static_cast<std::uint8_t>((green + opaque / 2) / opaque);
        out[2] = static_cast<std::uint8_t>((blue + opaque / 2) / opaque);
      }
      out[3] = static_cast<std::uint8_t>((opaque * 255 + kSamples * kSamples / 2) /
                                         (kSamples * kSamples));
    }
  }
  return rgba;
}

}  // namespace

std::vector<std::uint8_t> MakeIcon(int size) {
  if (size < 16 || size > 256) {
    throw std::invalid_argument("no icon of " + std::to_string(size) + " pixels");
  }
  const Design design = DesignFor(size);
  const int painted = size * kSamples;
  std::vector<std::uint8_t> attributes(static_cast<std::size_t>(painted) * painted);
  DrawingPlatform platform;
  ScreenOps screen(platform);
  screen.ChangeMode(12);
  for (int top = 0; top < painted; top += kPageHeight) {
    for (int left = 0; left < painted; left += kPageWidth) {
      const int width = std::min(kPageWidth, painted - left);
      const int height = std::min(kPageHeight, painted - top);
      screen.ClearScreen();
      PaintRows(screen, 0, 0, width - 1, height - 1, [&](int x, int y) {
        const int px = (left + x) / kSamples, py = (top + y) / kSamples;
        if (const std::optional<int> hand = HandDrawnAt(size, px, py)) return *hand;
        return IconAt(design, (left + x + 0.5) / kSamples, (top + y + 0.5) / kSamples);
      });
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          attributes[static_cast<std::size_t>(top + y) * painted + left + x] =
              screen.PixelAt(x, y, screen.active_page());
        }
      }
    }
  }
  return Averaged(attributes, size, screen.palette());
}

}  // namespace brax
