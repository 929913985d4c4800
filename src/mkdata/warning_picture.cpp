// Warning.grf: a mode-8 banner that blinks. Only attributes 4 (red) and 7
// (grey) are ever made visible, so it uses nothing else: a big red WARNING
// with a grey shadow between two bands of hazard stripes, a double grey frame
// and a grey ADULT CONTENT line between two warning signs.

#include "mkdata/art_math.hpp"
#include "mkdata/bold_letters.hpp"
#include "mkdata/data_files.hpp"
#include "mkdata/drawing_platform.hpp"
#include "mkdata/row_painter.hpp"

namespace brax {

using namespace art;

namespace {

constexpr int kRed = 4, kGrey = 7;
// 630 x 108 fills the 34,202-byte buffer to 34,132 bytes and lies centred
// on the 640-pixel screen from x = 5.
constexpr int kWidth = 630, kHeight = 108;
// Mode-8 rows are this many pixel widths tall on the screen.
constexpr double kRow = 256.0 / 107.0;

struct Line {
  Lettering lettering;
  double left, top, height;  // picture pixels; top and height in rows

  bool Covers(double x, double y) const {
    const double unit = height * kRow;
    return Inside(lettering, {(x - left) / unit, (y - top) / height});
  }
};

// Text of `rows` capital height centred at x = `centre`, squeezed to fit `width`.
Line Centred(std::string_view text, double weight, double centre, double top, double rows,
             double width) {
  const double unit = rows * kRow, gap = 0.16, blank = 0.45;
  Line line{LayOut(text, CondenseToFit(text, gap, blank, width / unit), gap, blank), 0, top, rows};
  line.lettering.weight = weight;
  line.left = centre - line.lettering.width * unit / 2;
  return line;
}

// A warning sign: a grey triangle ring round a red exclamation mark.
int SignAt(double x, double y, double centre, double top, double rows) {
  const double h = rows * kRow, yy = (y - top) * kRow, dx = std::fabs(x - centre);
  if (yy < 0 || yy > h) return 0;
  const double half = h * 0.62;       // half the base
  const double edge = half * yy / h;  // half the width at this height
  if (dx > edge) return 0;
  const double ring = 6;
  const bool inner = dx < edge - ring * 1.15 && yy > ring * 2.2 && yy < h - ring;
  if (!inner) return kGrey;
  const double bar = 2.6;
  if (dx <= bar && yy > h * 0.36 && yy < h * 0.68) return kRed;
  if (dx <= bar && yy > h * 0.74 && yy < h * 0.84) return kRed;
  return 0;
}

int StripeAt(int x, int y) { return static_cast<int>((x + y * kRow) / 12) % 2 ? kGrey : kRed; }

}  // namespace

ImageBuffer MakeWarningPicture() {
  DrawingPlatform platform;
  ScreenOps screen(platform);
  screen.ChangeMode(8);
  const int x0 = kWarningPicture.x, y0 = kWarningPicture.y, x1 = x0 + kWidth - 1,
            y1 = y0 + kHeight - 1;
  const double middle = x0 + (kWidth - 1) / 2.0;

  const Line warning = Centred("WARNING", 0.22, middle, y0 + 18, 42, 590);
  const Line adult = Centred("ADULT CONTENT", 0.2, middle, y0 + 72, 16, 430);
  const double sign_offset = adult.lettering.width * adult.height * kRow / 2 + 46;

  PaintRows(screen, x0, y0, x1, y1, [&](int x, int y) {
    const int row = y - y0;
    if ((row >= 5 && row <= 12) || (row >= 95 && row <= 102)) {
      return x >= x0 + 8 && x <= x1 - 8 ? StripeAt(x, y) : 0;
    }
    if (warning.Covers(x, y)) return kRed;
    if (warning.Covers(x - 5, y - 2)) return kGrey;
    if (adult.Covers(x, y)) return kGrey;
    if (const int sign = SignAt(x, y, middle - sign_offset, y0 + 68, 22)) return sign;
    return SignAt(x, y, middle + sign_offset, y0 + 68, 22);
  });
  screen.DrawLine(x0, y0, x1, y1, kGrey, LineKind::Box);
  screen.DrawLine(x0 + 3, y0 + 2, x1 - 3, y1 - 2, kGrey, LineKind::Box);

  ImageBuffer picture(ImageBufferBytes(kWidth, kHeight));
  screen.GrabImage(x0, y0, x1, y1, picture);
  return picture;
}

}  // namespace brax
