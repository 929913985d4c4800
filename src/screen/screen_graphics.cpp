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

}  // namespace

void ScreenOps::PlotPixel(int x, int y, int attribute) {
  PollPoint();
  if (attribute < 0 || attribute > 15) IllegalFunctionCall();
  CheckCoordinates({x, y});
  display_.SetPixel(x, y, attribute);
  display_.MarkActiveDirty();
  draw_.pen().PlaceAt(x, y);
}

void ScreenOps::DrawLine(int x1, int y1, int x2, int y2, int attribute, LineKind kind) {
  PollPoint();
  if (attribute < 0 || attribute > 15) IllegalFunctionCall();
  CheckCoordinates({x1, y1, x2, y2});
  switch (kind) {
    case LineKind::Line:
      display_.RawLine(x1, y1, x2, y2, attribute);
      break;
    case LineKind::Box:
      display_.RawLine(x1, y1, x2, y1, attribute);
      display_.RawLine(x2, y1, x2, y2, attribute);
      display_.RawLine(x2, y2, x1, y2, attribute);
      display_.RawLine(x1, y2, x1, y1, attribute);
      break;
    case LineKind::FilledBox:
      display_.FilledBox(x1, y1, x2, y2, attribute);
      break;
  }
  draw_.pen().PlaceAt(x2, y2);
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
  const long ry = std::lround(radius * display_.mode_info().aspect);
  auto plot4 = [&](long px, long py) {
    display_.SetPixel(static_cast<int>(x + px), static_cast<int>(y + py), attribute);
    display_.SetPixel(static_cast<int>(x - px), static_cast<int>(y + py), attribute);
    display_.SetPixel(static_cast<int>(x + px), static_cast<int>(y - py), attribute);
    display_.SetPixel(static_cast<int>(x - px), static_cast<int>(y - py), attribute);
  };
  if (rx == 0 || ry == 0) {
    display_.RawLine(static_cast<int>(x - rx), static_cast<int>(y - ry), static_cast<int>(x + rx),
                     static_cast<int>(y + ry), attribute);
  } else {
    // The steps are whole numbers, exact as doubles at any radius a mode allows.
    const auto real = [](long whole) { return static_cast<double>(whole); };
    const double a2 = real(rx) * real(rx), b2 = real(ry) * real(ry);
    long px = 0, py = ry;
    double d1 = b2 - a2 * real(ry) + 0.25 * a2;
    while (b2 * real(px) < a2 * real(py)) {
      plot4(px, py);
      if (d1 < 0) {
        d1 += b2 * real(2 * px + 3);
      } else {
        d1 += b2 * real(2 * px + 3) + a2 * real(-2 * py + 2);
        --py;
      }
      ++px;
    }
    double d2 = b2 * (real(px) + 0.5) * (real(px) + 0.5) +
                a2 * (real(py) - 1.0) * (real(py) - 1.0) - a2 * b2;
    while (py >= 0) {
      plot4(px, py);
      if (d2 > 0) {
        d2 += a2 * real(-2 * py + 3);
      } else {
        d2 += b2 * real(2 * px + 2) + a2 * real(-2 * py + 3);
        ++px;
      }
      --py;
    }
  }
  display_.MarkActiveDirty();
  draw_.pen().PlaceAt(x, y);
}

void ScreenOps::FloodFill(int x, int y, int paint, int border) {
  PollPoint();
  if (paint < 0 || paint > 15 || border < 0 || border > 15) IllegalFunctionCall();
  CheckCoordinates({x, y});
  display_.RawFill(x, y, paint, border);
  draw_.pen().PlaceAt(x, y);
}

void ScreenOps::GrabImage(int x1, int y1, int x2, int y2, ImageBuffer& buffer) {
  PollPoint();
  Order(x1, x2);
  Order(y1, y2);
  if (!display_.OnScreen(x1, y1) || !display_.OnScreen(x2, y2)) IllegalFunctionCall();
  const int width = x2 - x1 + 1, height = y2 - y1 + 1;
  if (buffer.size() < ImageBufferBytes(width, height)) IllegalFunctionCall();
  const int plane_bytes = (width + 7) / 8;
  buffer[0] = static_cast<std::uint8_t>(width & 0xFF);
  buffer[1] = static_cast<std::uint8_t>(width >> 8);
  buffer[2] = static_cast<std::uint8_t>(height & 0xFF);
  buffer[3] = static_cast<std::uint8_t>(height >> 8);
  std::size_t at = 4;
  // With pixels off the page holds no picture: the size alone is grabbed.
  for (int row = 0; row < height && display_.pixels_shown(); ++row) {
    for (int plane = 0; plane < 4; ++plane) {
      for (int byte = 0; byte < plane_bytes; ++byte) {
        std::uint8_t bits = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int column = byte * 8 + bit;
          if (column < width &&
              (display_.PixelAt(x1 + column, y1 + row, display_.active_page()) >> plane & 1))
            bits |= static_cast<std::uint8_t>(0x80 >> bit);
        }
        buffer[at++] = bits;
      }
    }
  }
  draw_.pen().PlaceAt(x2, y2);
}

void ScreenOps::PasteImage(int x, int y, const ImageBuffer& buffer, PasteRule rule) {
  PollPoint();
  if (buffer.size() < 4) IllegalFunctionCall();
  const int width = buffer[0] | buffer[1] << 8;
  const int height = buffer[2] | buffer[3] << 8;
  if (buffer.size() < ImageBufferBytes(width, height) || width == 0 || height == 0 ||
      !display_.OnScreen(x, y) || !display_.OnScreen(x + width - 1, y + height - 1))
    IllegalFunctionCall();
  const int plane_bytes = (width + 7) / 8;
  const int rows = display_.pixels_shown() ? height : 0;
  std::uint8_t* page = rows > 0 ? display_.Touch(y, y + height - 1, x, x + width - 1) : nullptr;
  for (int row = 0; row < rows; ++row) {
    const std::size_t row_at = 4 + static_cast<std::size_t>(row) * 4 * plane_bytes;
    std::uint8_t* line = &page[static_cast<std::size_t>(y + row) * display_.mode_info().width + x];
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
  display_.MarkActiveDirty();
  draw_.pen().PlaceAt(x, y);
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
