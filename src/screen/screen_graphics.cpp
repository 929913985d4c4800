#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "files/block_file.hpp"
#include "files/file_names.hpp"
#include "files/open_file.hpp"
#include "files/upper_case.hpp"
#include "screen/screen_ops.hpp"

namespace brax {
namespace {

void Order(int& a, int& b) {
  if (a > b) std::swap(a, b);
}

// Coordinates are signed 16-bit. Within that range anything off the page is
// clipped; outside it the argument itself is wrong, and the line and circle
// loops could neither count nor end in time.
constexpr int kLowestCoordinate = -32768, kHighestCoordinate = 32767;

void CheckCoordinates(std::initializer_list<int> values) {
  for (const int v : values) {
    if (v < kLowestCoordinate || v > kHighestCoordinate) IllegalFunctionCall();
  }
}

// One row of a filled box. A call to memset for each row costs more than the
// few bytes of a narrow box (the table's borders are six pixels wide): up to
// sixteen go in two overlapping stores.
void FillRow(std::uint8_t* at, std::size_t width, std::uint8_t value) {
  if (width >= 16) {
    std::memset(at, value, width);
  } else if (width >= 8) {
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

void ScreenOps::SetPixel(int x, int y, int attribute) {
  if (!OnScreen(x, y)) return;
  pages_.Touch(active_, y, y, x, x)[static_cast<std::size_t>(y) * mode_->width + x] =
      static_cast<std::uint8_t>(attribute & 15);
}

void ScreenOps::RawLine(int x1, int y1, int x2, int y2, int attribute) {
  // The page is opened once for the line's box; pixels off it are clipped.
  const int w = mode_->width, h = mode_->height;
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (right >= 0 && bottom >= 0 && left < w && top < h) {
    std::uint8_t* page = pages_.Touch(active_, top, bottom, left, right);
    const auto value = static_cast<std::uint8_t>(attribute & 15);
    const bool inside = left >= 0 && top >= 0 && right < w && bottom < h;
    if (y1 == y2) {
      std::fill(page + static_cast<std::ptrdiff_t>(y1) * w + std::max(left, 0),
                page + static_cast<std::ptrdiff_t>(y1) * w + std::min(right, w - 1) + 1, value);
    } else if (x1 == x2 && inside) {
      for (std::uint8_t* at = page + static_cast<std::ptrdiff_t>(top) * w + x1;
           at <= page + static_cast<std::ptrdiff_t>(bottom) * w + x1; at += w)
        *at = value;
    } else {
      // Bresenham; both end points are drawn, whatever the direction.
      const int dx = right - left, sx = x1 < x2 ? 1 : -1;
      const int dy = -(bottom - top), sy = y1 < y2 ? 1 : -1;
      int error = dx + dy;
      int x = x1, y = y1;
      if (inside) {
        // Wholly on the page: no pixel needs clipping.
        std::uint8_t* at = page + static_cast<std::ptrdiff_t>(y1) * w + x1;
        const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(sy) * w;
        for (;;) {
          *at = value;
          if (x == x2 && y == y2) break;
          const int e2 = 2 * error;
          if (e2 >= dy) {
            error += dy;
            x += sx;
            at += sx;
          }
          if (e2 <= dx) {
            error += dx;
            y += sy;
            at += row;
          }
        }
      } else {
        for (;;) {
          if (x >= 0 && y >= 0 && x < w && y < h) page[static_cast<std::size_t>(y) * w + x] = value;
          if (x == x2 && y == y2) break;
          const int e2 = 2 * error;
          if (e2 >= dy) {
            error += dy;
            x += sx;
          }
          if (e2 <= dx) {
            error += dx;
            y += sy;
          }
        }
      }
    }
  }
  MarkDirty(active_);
}

void ScreenOps::RawFill(int x, int y, int paint, int border, DrawEffect::FillOutcome* outcome) {
  if (!OnScreen(x, y) || PixelAt(x, y, active_) == border) return;
  // The area is every pixel 4-connected to the start that is not border.
  // Painted pixels carry kFilled on their old colour until the fill ends, so
  // that pixels that already held the paint are not taken for unvisited ones;
  // the bytes are the page's own, and nothing else reads them meanwhile.
  const int w = mode_->width, h = mode_->height;
  std::uint8_t* const page = pages_.Touch(active_, y, y, x, x);
  const auto wall = static_cast<std::uint8_t>(border);
  auto open = [wall](std::uint8_t v) { return v != wall && (v & kFilled) == 0; };
  int top = y, bottom = y, box_left = x, box_right = x;
  std::vector<FillSeed>& stack = fill_stack_;
  stack.clear();
  stack.push_back({x, y});
  std::vector<FillSpan>& spans = fill_spans_;
  spans.clear();
  while (!stack.empty()) {
    const FillSeed seed = stack.back();
    stack.pop_back();
    std::uint8_t* const row = page + static_cast<std::ptrdiff_t>(seed.y) * w;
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
        if (now && !in_run) stack.push_back({px, ny});
        in_run = now;
      }
    }
  }
  pages_.Touch(active_, top, bottom, box_left, box_right);
  // The margin decides where a fill stops; off the page it is the page's edge,
  // which does not move with the fill.
  if (outcome != nullptr && top > 0 && box_left > 0 && bottom < h - 1 && box_right < w - 1) {
    outcome->left = box_left - 1 - x;
    outcome->top = top - 1 - y;
    outcome->width = box_right - box_left + 3;
    outcome->height = bottom - top + 3;
    outcome->before.resize(static_cast<std::size_t>(outcome->width) * outcome->height);
    outcome->runs.clear();
    std::uint8_t* before = outcome->before.data();
    for (int ry = top - 1; ry <= bottom + 1; ++ry) {
      const std::uint8_t* const row = page + static_cast<std::ptrdiff_t>(ry) * w;
      for (int px = box_left - 1; px <= box_right + 1; ++px) {
        *before++ = static_cast<std::uint8_t>(row[px] & 15);
        if ((row[px] & kFilled) != 0 && (row[px - 1] & kFilled) == 0)
          outcome->runs.push_back({ry - top + 1, px - box_left + 1, 0});
        if ((row[px] & kFilled) != 0) outcome->runs.back().right = px - box_left + 1;
      }
    }
  }
  const auto value = static_cast<std::uint8_t>(paint & 15);
  for (const FillSpan& span : spans) {
    std::uint8_t* const row = page + static_cast<std::ptrdiff_t>(span.y) * w;
    std::fill(row + span.left, row + span.right + 1, value);
  }
  MarkDirty(active_);
}

bool ScreenOps::RepeatFill(int x, int y, int paint, const DrawEffect::FillOutcome& outcome) {
  const int w = mode_->width;
  const int left = x + outcome.left, top = y + outcome.top;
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

void ScreenOps::PlotPixel(int x, int y) { PlotPixel(x, y, text_colour_); }

void ScreenOps::PlotPixel(int x, int y, int attribute) {
  PollPoint();
  if (attribute < 0 || attribute > 15) IllegalFunctionCall();
  CheckCoordinates({x, y});
  SetPixel(x, y, attribute);
  MarkDirty(active_);
  pen_.x = (x << 8) | 128;
  pen_.y = (y << 8) | 128;
}

void ScreenOps::ErasePixel(int x, int y) { PlotPixel(x, y, 0); }

void ScreenOps::DrawLine(int x1, int y1, int x2, int y2, int attribute, LineKind kind) {
  PollPoint();
  if (attribute < 0 || attribute > 15) IllegalFunctionCall();
  CheckCoordinates({x1, y1, x2, y2});
  switch (kind) {
    case LineKind::Line:
      RawLine(x1, y1, x2, y2, attribute);
      break;
    case LineKind::Box:
      RawLine(x1, y1, x2, y1, attribute);
      RawLine(x2, y1, x2, y2, attribute);
      RawLine(x2, y2, x1, y2, attribute);
      RawLine(x1, y2, x1, y1, attribute);
      break;
    case LineKind::FilledBox: {
      int left = x1, right = x2, top = y1, bottom = y2;
      Order(left, right);
      Order(top, bottom);
      left = std::max(left, 0);
      top = std::max(top, 0);
      right = std::min(right, mode_->width - 1);
      bottom = std::min(bottom, mode_->height - 1);
      // A box wholly off the page leaves an empty, even reversed, range.
      if (left > right || top > bottom) break;
      std::uint8_t* page = pages_.Touch(active_, top, bottom, left, right);
      const auto width = static_cast<std::size_t>(right - left + 1);
      const auto value = static_cast<std::uint8_t>(attribute);
      for (int y = top; y <= bottom; ++y)
        FillRow(page + static_cast<std::ptrdiff_t>(y) * mode_->width + left, width, value);
      MarkDirty(active_);
      break;
    }
  }
  pen_.x = (x2 << 8) | 128;
  pen_.y = (y2 << 8) | 128;
}

void ScreenOps::DrawCircle(int x, int y, float radius, int attribute) {
  PollPoint();
  // The radius is a distance in the same range; the test is written so that
  // it refuses NaN too.
  if (attribute < 0 || attribute > 15 || !(radius >= 0 && radius <= kHighestCoordinate))
    IllegalFunctionCall();
  CheckCoordinates({x, y});
  // Midpoint ellipse: the vertical radius is squeezed by the mode's aspect so
  // that the circle looks round on a 4:3 screen.
  const long rx = std::lround(radius);
  const long ry = std::lround(radius * mode_->aspect);
  auto plot4 = [&](long px, long py) {
    SetPixel(static_cast<int>(x + px), static_cast<int>(y + py), attribute);
    SetPixel(static_cast<int>(x - px), static_cast<int>(y + py), attribute);
    SetPixel(static_cast<int>(x + px), static_cast<int>(y - py), attribute);
    SetPixel(static_cast<int>(x - px), static_cast<int>(y - py), attribute);
  };
  if (rx == 0 || ry == 0) {
    RawLine(static_cast<int>(x - rx), static_cast<int>(y - ry), static_cast<int>(x + rx),
            static_cast<int>(y + ry), attribute);
  } else {
    const double a2 = static_cast<double>(rx) * rx, b2 = static_cast<double>(ry) * ry;
    long px = 0, py = ry;
    double d1 = b2 - a2 * ry + 0.25 * a2;
    while (b2 * px < a2 * py) {
      plot4(px, py);
      if (d1 < 0) {
        d1 += b2 * (2 * px + 3);
      } else {
        d1 += b2 * (2 * px + 3) + a2 * (-2 * py + 2);
        --py;
      }
      ++px;
    }
    double d2 = b2 * (px + 0.5) * (px + 0.5) + a2 * (py - 1.0) * (py - 1.0) - a2 * b2;
    while (py >= 0) {
      plot4(px, py);
      if (d2 > 0) {
        d2 += a2 * (-2 * py + 3);
      } else {
        d2 += b2 * (2 * px + 2) + a2 * (-2 * py + 3);
        ++px;
      }
      --py;
    }
  }
  MarkDirty(active_);
  pen_.x = (x << 8) | 128;
  pen_.y = (y << 8) | 128;
}

void ScreenOps::FloodFill(int x, int y, int paint, int border) {
  PollPoint();
  if (paint < 0 || paint > 15 || border < 0 || border > 15) IllegalFunctionCall();
  CheckCoordinates({x, y});
  RawFill(x, y, paint, border);
  pen_.x = (x << 8) | 128;
  pen_.y = (y << 8) | 128;
}

void ScreenOps::GrabImage(int x1, int y1, int x2, int y2, ImageBuffer& buffer) {
  PollPoint();
  Order(x1, x2);
  Order(y1, y2);
  if (!OnScreen(x1, y1) || !OnScreen(x2, y2)) IllegalFunctionCall();
  const int width = x2 - x1 + 1, height = y2 - y1 + 1;
  if (buffer.size() < ImageBufferBytes(width, height)) IllegalFunctionCall();
  const int plane_bytes = (width + 7) / 8;
  buffer[0] = static_cast<std::uint8_t>(width & 0xFF);
  buffer[1] = static_cast<std::uint8_t>(width >> 8);
  buffer[2] = static_cast<std::uint8_t>(height & 0xFF);
  buffer[3] = static_cast<std::uint8_t>(height >> 8);
  std::size_t at = 4;
  for (int row = 0; row < height; ++row) {
    for (int plane = 0; plane < 4; ++plane) {
      for (int byte = 0; byte < plane_bytes; ++byte) {
        std::uint8_t bits = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int column = byte * 8 + bit;
          if (column < width && (PixelAt(x1 + column, y1 + row, active_) >> plane & 1))
            bits |= static_cast<std::uint8_t>(0x80 >> bit);
        }
        buffer[at++] = bits;
      }
    }
  }
  pen_.x = (x2 << 8) | 128;
  pen_.y = (y2 << 8) | 128;
}

void ScreenOps::PasteImage(int x, int y, const ImageBuffer& buffer, PasteRule rule) {
  PollPoint();
  if (buffer.size() < 4) IllegalFunctionCall();
  const int width = buffer[0] | buffer[1] << 8;
  const int height = buffer[2] | buffer[3] << 8;
  if (buffer.size() < ImageBufferBytes(width, height) || width == 0 || height == 0 ||
      !OnScreen(x, y) || !OnScreen(x + width - 1, y + height - 1))
    IllegalFunctionCall();
  const int plane_bytes = (width + 7) / 8;
  std::uint8_t* page = pages_.Touch(active_, y, y + height - 1, x, x + width - 1);
  for (int row = 0; row < height; ++row) {
    const std::size_t row_at = 4 + static_cast<std::size_t>(row) * 4 * plane_bytes;
    std::uint8_t* line = &page[static_cast<std::size_t>(y + row) * mode_->width + x];
    for (int column = 0; column < width; ++column) {
      std::uint8_t attribute = 0;
      for (int plane = 0; plane < 4; ++plane) {
        const std::uint8_t bits =
            buffer[row_at + static_cast<std::size_t>(plane * plane_bytes + column / 8)];
        if (bits & (0x80 >> (column % 8))) attribute |= static_cast<std::uint8_t>(1 << plane);
      }
      line[column] =
          rule == PasteRule::Xor ? static_cast<std::uint8_t>(line[column] ^ attribute) : attribute;
    }
  }
  MarkDirty(active_);
  pen_.x = (x << 8) | 128;
  pen_.y = (y << 8) | 128;
}

void ScreenOps::LoadBlock(std::string_view file_name, std::span<std::uint8_t> buffer) {
  PollPoint();
  const std::string name = BlockFileName(file_name);
  OpenedFile opened = OpenForReading(ResolveFileName(directory_, name));
  if (opened.status == OpenStatus::Missing) throw ProgramEnd{EndReason::Error, "File not found"};
  // A FIFO, a device or a directory in the file's place is refused before
  // anything waits on it.
  if (opened.status == OpenStatus::NotReadable)
    throw ProgramEnd{EndReason::UnreadableFile, UpperCase(name)};
  // A short file leaves the header's missing bytes 0 and the data short.
  std::array<std::uint8_t, kBlockHeaderBytes> header{};
  opened.file.Read(header);
  const std::size_t length = BlockDataLength(header);
  // A file longer than the buffer is read only as far as the buffer holds.
  opened.file.Read(buffer.first(std::min(length, buffer.size())));
}

}  // namespace brax
