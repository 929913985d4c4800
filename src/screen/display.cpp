/*
 * Draws lines, boxes, fills and sprites into pages of one byte per pixel and hands the visible
 * page to the platform. Drawing goes to the active page, which may differ from the visible one,
 * and ends by marking that page dirty; Present sends the picture and clears the mark. While
 * pixels_shown_ is false, the drawing methods leave the pixels alone but still do the marking.
 * RawFill can record what it did so that RepeatFill can replay it without a search, and GrabSprite
 * and Blit do the same for sets of horizontal runs.
 */
#include "screen/display.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "screen/line_walk.hpp"

namespace brax {
namespace {

// Red, green and blue run from 0 to 63, in steps of 21.
constexpr Palette kStandardColours{{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

void Order(int& a, int& b) {
  if (a > b) std::swap(a, b);
}

// One row of a filled box. A call to memset for each row costs more than the
// few bytes of a narrow box (the table's borders are six pixels wide): up to
// sixteen go in two overlapping stores.
void FillRow(std::uint8_t* at, std::size_t width, std::uint8_t value) {
  if (width >= 16) {
    // From 8 to 15 bytes, one store starts at the front and the other ends at the last byte. A
    // width of 11 is covered by bytes 0 to 7 and 3 to 10, with nothing written outside the row.
    std::memset(at, value, width);
  } else if (width >= 8) {
    // The multiplication copies the value into every byte: 5 becomes 0x0505050505050505.
    const std::uint64_t bytes = 0x0101010101010101ull * value;
    std::memcpy(at, &bytes, 8);
    std::memcpy(at + width - 8, &bytes, 8);
  } else if (width >= 4) {
    const std::uint32_t bytes = 0x01010101u * value;
    std::memcpy(at, &bytes, 4);
    std::memcpy(at + width - 4, &bytes, 4);
  } else {
    for (std::size_t i = 0; i < width; ++i) at[i] = value;
  }
}

}  // namespace

const Palette& StandardColours() { return kStandardColours; }

// Starts in mode 0 with a single page of no size, so there are no pixels to draw on until
// ResetMode sets up a mode.
Display::Display(Platform& platform) : platform_(platform), mode_(FindMode(0)) {
  pages_.Reset(1, 0, 0);
  palette_ = kStandardColours;
}

void Display::ResetMode(const ModeInfo& info, int active, int visible) {
  mode_ = &info;
  pages_.Reset(info.pages, info.width, info.height);
  active_ = active;
  visible_ = visible;
  palette_ = kStandardColours;
  dirty_ = true;
}

void Display::SetPages(int active, int visible) {
  active_ = active;
  visible_ = visible;
  dirty_ = true;
}

void Display::ClearActive() {
  if (mode_->mode == 0) return;
  pages_.Clear(active_);
  MarkDirty(active_);
}

void Display::CopyPage(int source, int destination) {
  if (pixels_shown_) pages_.Copy(source, destination);
  MarkDirty(destination);
}

// Off the screen the answer is 0, the same as for a pixel of colour 0, so a caller that must tell
// them apart has to test OnScreen first, as RawFill does.
std::uint8_t Display::PixelAt(int x, int y, int page_number) const {
  if (!OnScreen(x, y)) return 0;
  return page(page_number)[static_cast<std::size_t>(y) * mode_->width + x];
}

void Display::Present() {
  platform_.Present(Visible());
  dirty_ = false;
  // A negative time means that no wait is running.
  dirty_since_ = -1;
}

// The first call only notes the time; a later one presents once the frame time has gone by. With a
// frame of 0.02 s, calls at 1.00 and 1.01 draw nothing and one at 1.03 presents. dirty_ is not
// tested here, so that is up to the caller.
void Display::PresentIfDirtyFor(double now, double frame_seconds) {
  if (dirty_since_ < 0) {
    dirty_since_ = now;
  } else if (now - dirty_since_ >= frame_seconds) {
    Present();
  }
}

void Display::RawLine(int x1, int y1, int x2, int y2, int attribute) {
  // The page is opened once for the line's box; pixels off it are clipped.
  const int w = mode_->width, h = mode_->height;
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (pixels_shown_ && right >= 0 && bottom >= 0 && left < w && top < h) {
    std::uint8_t* page = pages_.Touch(active_, top, bottom, left, right);
    const auto value = static_cast<std::uint8_t>(attribute & 15);
    // The box of a line holds all its pixels, so when the box is on the page no pixel needs a
    // test.
    const bool inside = left >= 0 && top >= 0 && right < w && bottom < h;
    // The box test above has already put this row on the page, so only the two ends are clipped:
    // -5 to 10 fills columns 0 to 10.
    if (y1 == y2) {
      std::fill(page + static_cast<std::ptrdiff_t>(y1) * w + std::max(left, 0),
                page + static_cast<std::ptrdiff_t>(y1) * w + std::min(right, w - 1) + 1, value);
    } else if (x1 == x2 && inside) {
      for (std::uint8_t* at = page + static_cast<std::ptrdiff_t>(top) * w + x1;
           at <= page + static_cast<std::ptrdiff_t>(bottom) * w + x1; at += w)
        *at = value;
    } else if (inside) {
      // Wholly on the page: no pixel needs clipping.
      WalkLine(x1, y1, x2, y2,
               [&](int x, int y) { page[static_cast<std::ptrdiff_t>(y) * w + x] = value; });
    } else {
      // The line is walked from its true ends and tested pixel by pixel. Moving the ends to the
      // page's edge first could change the slope and so the pixels that show.
      WalkLine(x1, y1, x2, y2, [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < w && y < h)
          page[static_cast<std::ptrdiff_t>(y) * w + x] = value;
      });
    }
  }
  MarkDirty(active_);
}

void Display::FilledBox(int x1, int y1, int x2, int y2, int attribute) {
  int left = x1, right = x2, top = y1, bottom = y2;
  Order(left, right);
  Order(top, bottom);
  // Clipping comes after the ordering, as each side is held to its own edge: columns 5 to -10
  // become -10 to 5, then 0 to 5.
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, mode_->width - 1);
  bottom = std::min(bottom, mode_->height - 1);
  // A box wholly off the page leaves an empty, even reversed, range.
  if (left > right || top > bottom) return;
  if (!pixels_shown_) {
    MarkDirty(active_);
    return;
  }
  std::uint8_t* page = pages_.Touch(active_, top, bottom, left, right);
  const auto width = static_cast<std::size_t>(right - left) + 1;
  const auto value = static_cast<std::uint8_t>(attribute);
  for (int y = top; y <= bottom; ++y)
    FillRow(page + static_cast<std::ptrdiff_t>(y) * mode_->width + left, width, value);
  MarkDirty(active_);
}

// Over the complexity limit: to be split into its seed scan and its span walk,
// with the golden pictures and fill tests to prove the pixels unchanged.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
void Display::RawFill(int x, int y, int paint, int border, DrawEffect::FillOutcome* outcome) {
  // With pixels off the border it would read is not there: no fill runs.
  if (!pixels_shown_) {
    if (OnScreen(x, y)) MarkDirty(active_);
    return;
  }
  if (!OnScreen(x, y) || PixelAt(x, y, active_) == border) return;
  // The area is every pixel 4-connected to the start that is not border.
  // Painted pixels carry kFilled on their old colour until the fill ends, so
  // that pixels that already held the paint are not taken for unvisited ones;
  // the bytes are the page's own, and nothing else reads them meanwhile.
  const int w = mode_->width, h = mode_->height;
  // How far the fill reaches is not known yet, so only the start is named here; the full box is
  // named after the search.
  std::uint8_t* const page = pages_.Touch(active_, y, y, x, x);
  const auto wall = static_cast<std::uint8_t>(border);
  auto open = [wall](std::uint8_t v) { return v != wall && (v & kFilled) == 0; };
  int top = y, bottom = y, box_left = x, box_right = x;
  // The stack and the span list are members, so their storage is reused from one fill to the next.
  std::vector<FillSeed>& stack = fill_stack_;
  stack.clear();
  stack.push_back({x, y});
  std::vector<FillSpan>& spans = fill_spans_;
  spans.clear();
  while (!stack.empty()) {
    const FillSeed seed = stack.back();
    stack.pop_back();
    std::uint8_t* const row = page + static_cast<std::ptrdiff_t>(seed.y) * w;
    // One run can be seeded from several spans. Whichever seed is popped first takes the whole
    // run, and the others find it marked and stop here.
    if (!open(row[seed.x])) continue;
    int left = seed.x, right = seed.x;
    while (left > 0 && open(row[left - 1])) --left;
    while (right < w - 1 && open(row[right + 1])) ++right;
    for (int px = left; px <= right; ++px) row[px] |= kFilled;
    spans.push_back({seed.y, left, right});
    top = std::min(top, seed.y);
    bottom = std::max(bottom, seed.y);
    box_left = std::min(box_left, left);
    box_right = std::max(box_right, right);
    // A seed at the start of every open run next to the span.
    for (const int ny : {seed.y - 1, seed.y + 1}) {
      if (ny < 0 || ny >= h) continue;
      const std::uint8_t* const next = page + static_cast<std::ptrdiff_t>(ny) * w;
      bool in_run = false;
      for (int px = left; px <= right; ++px) {
        const bool now = open(next[px]);
        // One seed per run is enough, since the popped seed widens to both ends, even past this
        // span. Below a span over columns 2 to 9, open pixels at 3 to 5 and 8 to 9 give seeds at 3
        // and 8.
        if (now && !in_run) stack.push_back({px, ny});
        in_run = now;
      }
    }
  }
  pages_.Touch(active_, top, bottom, box_left, box_right);
  // The margin decides where a fill stops; off the page it is the page's edge,
  // which does not move with the fill.
  if (outcome != nullptr && top > 0 && box_left > 0 && bottom < h - 1 && box_right < w - 1) {
    // The recorded box is the filled one plus a margin of one pixel, placed relative to the start.
    // A fill from (100, 50) that covers columns 90 to 120 and rows 40 to 60 gives left -11, top
    // -11, width 33 and height 23.
    outcome->left = box_left - 1 - x;
    outcome->top = top - 1 - y;
    outcome->width = box_right - box_left + 3;
    outcome->height = bottom - top + 3;
    outcome->before.resize(static_cast<std::size_t>(outcome->width) * outcome->height);
    outcome->runs.clear();
    // The old colours must be copied before the painting below; until then they lie under the
    // kFilled marks, which the mask removes.
    std::uint8_t* before = outcome->before.data();
    for (int ry = top - 1; ry <= bottom + 1; ++ry) {
      const std::uint8_t* const row = page + static_cast<std::ptrdiff_t>(ry) * w;
      for (int px = box_left - 1; px <= box_right + 1; ++px) {
        *before++ = static_cast<std::uint8_t>(row[px] & 15);
        // A marked pixel with an unmarked one to its left opens a run. The margin column is never
        // marked, so the pixel to the left of it is not read.
        if ((row[px] & kFilled) != 0 && (row[px - 1] & kFilled) == 0)
          outcome->runs.push_back({ry - top + 1, px - box_left + 1, 0});
        if ((row[px] & kFilled) != 0) outcome->runs.back().right = px - box_left + 1;
      }
    }
  }
  // Storing the whole byte replaces the old colour and the mark together.
  const auto value = static_cast<std::uint8_t>(paint & 15);
  for (const FillSpan& span : spans) {
    std::uint8_t* const row = page + static_cast<std::ptrdiff_t>(span.y) * w;
    std::fill(row + span.left, row + span.right + 1, value);
  }
  MarkDirty(active_);
}

// Replays a recorded fill at another place if the pixels there, margin included, equal those the
// fill first met. The border colour is not passed in, so an outcome holds only for the border it
// was recorded with. On false nothing has been painted, and the caller still has to run a real
// fill.
bool Display::RepeatFill(int x, int y, int paint, const DrawEffect::FillOutcome& outcome) {
  const int w = mode_->width;
  const int left = x + outcome.left, top = y + outcome.top;
  if (!pixels_shown_) {
    MarkDirty(active_);
    return true;
  }
  if (!outcome.Kept() || left < 0 || top < 0 || left + outcome.width > w ||
      top + outcome.height > mode_->height)
    return false;
  const std::uint8_t* const page = pages_.Read(active_);
  const auto width = static_cast<std::size_t>(outcome.width);
  for (int ry = 0; ry < outcome.height; ++ry) {
    if (std::memcmp(page + static_cast<std::ptrdiff_t>(top + ry) * w + left,
                    outcome.before.data() + ry * width, width) != 0)
      return false;
  }
  // The margin was only compared, so the box touched is one pixel smaller on each side: 31 by 21
  // for a recorded 33 by 23.
  std::uint8_t* const pixels =
      pages_.Touch(active_, top + 1, top + outcome.height - 2, left + 1, left + outcome.width - 2);
  const auto value = static_cast<std::uint8_t>(paint & 15);
  for (const DrawEffect::FillOutcome::Run& run : outcome.runs) {
    std::uint8_t* const row = pixels + static_cast<std::ptrdiff_t>(top + run.row) * w + left;
    std::fill(row + run.left, row + run.right + 1, value);
  }
  MarkDirty(active_);
  return true;
}

bool Display::SpriteFits(int x, int y, std::span<const SpriteRun> runs) const {
  if (mode_->mode == 0 || runs.empty()) return false;
  // A run is horizontal, so if both its ends are on the screen, so is everything between.
  // GrabSprite and Blit do not clip, so the position has to pass this test first.
  return std::all_of(runs.begin(), runs.end(), [&](const SpriteRun& run) {
    return run.left <= run.right && OnScreen(x + run.left, y + run.dy) &&
           OnScreen(x + run.right, y + run.dy);
  });
}

Sprite Display::GrabSprite(int x, int y, std::span<const SpriteRun> runs, const DrawStart& start,
                           const Pen& pen) const {
  Sprite sprite;
  sprite.mode = mode_->mode;
  sprite.start = start;
  sprite.runs.assign(runs.begin(), runs.end());
  // The limits start reversed and far outside any screen, so the first run replaces all four.
  sprite.top = sprite.left = 1 << 20;
  sprite.bottom = sprite.right = -(1 << 20);
  const std::uint8_t* page = pages_.Read(active_);
  for (const SpriteRun& run : runs) {
    const std::uint8_t* from =
        page + static_cast<std::ptrdiff_t>(y + run.dy) * mode_->width + x + run.left;
    // The runs are packed one after another without gaps, so Blit has to take them in the same
    // order.
    sprite.pixels.insert(sprite.pixels.end(), from, from + (run.right - run.left + 1));
    sprite.top = std::min(sprite.top, run.dy);
    sprite.bottom = std::max(sprite.bottom, run.dy);
    sprite.left = std::min(sprite.left, run.left);
    sprite.right = std::max(sprite.right, run.right);
  }
  sprite.pen = pen;
  // The pen counts 256 units to a pixel. It is kept relative to the sprite's origin, so the sprite
  // can be drawn elsewhere: at x = 10, 2560 is taken off.
  sprite.pen.x -= x * 256;
  sprite.pen.y -= y * 256;
  return sprite;
}

void Display::Blit(int x, int y, const Sprite& sprite) {
  if (!pixels_shown_) {
    MarkDirty(active_);
    return;
  }
  std::uint8_t* page =
      pages_.Touch(active_, y + sprite.top, y + sprite.bottom, x + sprite.left, x + sprite.right);
  const std::uint8_t* from = sprite.pixels.data();
  for (const SpriteRun& run : sprite.runs) {
    // Both ends belong to the run: -2 to 3 is 6 bytes.
    const auto length = static_cast<std::size_t>(run.right - run.left) + 1;
    std::memcpy(page + static_cast<std::ptrdiff_t>(y + run.dy) * mode_->width + x + run.left, from,
                length);
    from += length;
  }
  MarkDirty(active_);
}

}  // namespace brax
