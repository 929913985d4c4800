#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace brax {

enum class CoordinateArray { XS, YS, XE, YE };

// The four coordinate arrays of one line-morph animation: line l of frame f
// runs from (XS, YS) to (XE, YE), each stored at index l * F + f, the order of
// the coordinate files. The generator fills one; the animations play it.
struct LineAnimation {
  int F = 0;  // frames
  int L = 0;  // lines stored per frame
  std::vector<std::int16_t> XS, YS, XE, YE;

  // All four arrays, filled with 0.
  void Create(int frames, int lines);
  // Frees the arrays at once rather than when the owner goes.
  void Release();

  std::vector<std::int16_t>& Array(CoordinateArray array);
  const std::vector<std::int16_t>& Array(CoordinateArray array) const;

  std::size_t Index(int f, int l) const { return static_cast<std::size_t>(l) * F + f; }
  std::int16_t At(const std::vector<std::int16_t>& array, int f, int l) const {
    return array[Index(f, l)];
  }
};

// Where frame f, line l sits in a coordinate file's data (frames vary fastest).
constexpr std::size_t CoordinateOffset(int frames, int f, int l) {
  return 2 * (static_cast<std::size_t>(l) * frames + static_cast<std::size_t>(f));
}

// A coordinate file's data: the array's values in index order, each 16-bit
// little-endian.
std::vector<std::uint8_t> CoordinateBytes(std::span<const std::int16_t> values);
// The values a coordinate file's data holds; `data` holds at least two bytes a value.
void ReadCoordinates(std::span<const std::uint8_t> data, std::span<std::int16_t> values);

}  // namespace brax
