// Yousuck.grf: the game-over picture, mode 12. Big red letters YOU SUCK with
// a wet white gloss, standing on a red bar whose underside is the line the
// game's drops start from, from (101, 130) rising to (530, 90): the drops seem
// to run off it. A few drips already hang from the bar.

#include "mkdata/art_math.hpp"
#include "mkdata/bold_letters.hpp"
#include "mkdata/data_files.hpp"
#include "mkdata/drawing_platform.hpp"
#include "mkdata/row_painter.hpp"

namespace brax {

using namespace art;

namespace {

constexpr int kRed = 4, kWhite = 15;
// 440 x 109 pixels: 23,984 bytes of the 24,002 the game's buffer holds.
constexpr int kWidth = 440, kHeight = 109;

// The line the drops start on, and the bar along it.
constexpr Point kLineStart{101, 130};
constexpr double kLineDx = 429, kLineDy = -40;
constexpr double kBarStart = -4, kBarEnd = 432, kBarHeight = 8;
// Letters stand on the bar; one row of overlap joins them to it.
constexpr double kCapHeight = 56, kLetterGap = 1;

struct Drip {
  double along, length;
};
constexpr Drip kDrips[] = {{14, 3},   {62, 6},   {118, 11}, {171, 8}, {229, 17},
                           {283, 12}, {327, 24}, {371, 17}, {414, 30}};

// Picture coordinates along the line and below it (positive downwards).
struct Frame {
  double ux, uy;
  Frame() {
    const double length = std::sqrt(kLineDx * kLineDx + kLineDy * kLineDy);
    ux = kLineDx / length;
    uy = kLineDy / length;
  }
  double Along(double x, double y) const {
    return (x - kLineStart.x) * ux + (y - kLineStart.y) * uy;
  }
  double Below(double x, double y) const {
    return (y - kLineStart.y) * ux - (x - kLineStart.x) * uy;
  }
};

bool InDisc(double x, double y, double cx, double cy, double radius) {
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

}  // namespace

ImageBuffer MakeYousuckPicture() {
  DrawingPlatform platform;
  ScreenOps screen(platform);
  screen.ChangeMode(12);
  const int x0 = kGameOverPicture.x, y0 = kGameOverPicture.y, x1 = x0 + kWidth - 1,
            y1 = y0 + kHeight - 1;
  const Frame frame;

  const double gap = 0.12, blank = 0.5;
  const double fit = (kBarEnd - kBarStart - 8) / kCapHeight;
  const Lettering words =
      LayOut("YOU SUCK", CondenseToFit("YOU SUCK", gap, blank, fit), gap, blank);
  const double left = kBarStart + 4 + (kBarEnd - kBarStart - 8 - words.width * kCapHeight) / 2;
  const double base = -kBarHeight + kLetterGap;  // the letters' baseline, below the line
  auto letter_at = [&](double along, double below) {
    return Point{(along - left) / kCapHeight, (below - base) / kCapHeight + 1};
  };
  // The gloss: a streak just inside each edge that faces the top left.
  const Point light{-0.6 / kCapHeight, -0.8 / kCapHeight};
  auto glossy = [&](Point p) {
    return Inside(words, {p.x + light.x * 2, p.y + light.y * 2}) &&
           !Inside(words, {p.x + light.x * 5, p.y + light.y * 5}) && p.y < 0.72;
  };

  PaintRows(screen, x0, y0, x1, y1, [&](int x, int y) {
    const double along = frame.Along(x, y), below = frame.Below(x, y);
    const Point p = letter_at(along, below);
    if (Inside(words, p)) return glossy(p) ? kWhite : kRed;
    if (along >= kBarStart && along <= kBarEnd && below >= -kBarHeight && below <= 0) {
      return below <= -kBarHeight + 1.5 && below > -kBarHeight + 0.5 ? kWhite : kRed;
    }
    for (const Drip& d : kDrips) {
      // Wide where it leaves the bar, thin, then a round drop at the end.
      const double dx = std::fabs(along - d.along), t = below / d.length;
      if (below > 0 && t <= 1 && dx <= 1.8 + 3.5 * (1 - t) * (1 - t)) return kRed;
      if (InDisc(along, below, d.along - 1.3, d.length + 0.3, 1.1)) return kWhite;
      if (InDisc(along, below, d.along, d.length + 0.8, 3.6)) return kRed;
    }
    return 0;
  });

  ImageBuffer picture(ImageBufferBytes(kWidth, kHeight));
  screen.GrabImage(x0, y0, x1, y1, picture);
  return picture;
}

}  // namespace brax
