/*
 * Sizes and frees the four coordinate arrays of an animation together, and converts coordinate
 * values to and from file bytes. Create and Release set F and L along with the arrays, because
 * indexing relies on them matching.
 */
#include "files/line_set.hpp"

#include <utility>

#include "files/le_bytes.hpp"

namespace brax {

void LineAnimation::Create(int frames, int lines) {
  F = frames;
  L = lines;
  const std::size_t size = static_cast<std::size_t>(frames) * lines;
  for (auto* array : {&XS, &YS, &XE, &YE}) array->assign(size, 0);
}

void LineAnimation::Release() {
  // The swap hands the storage to a temporary that dies at once; clear() would keep the capacity.
  for (auto* array : {&XS, &YS, &XE, &YE}) std::vector<std::int16_t>().swap(*array);
  F = 0;
  L = 0;
}

const std::vector<std::int16_t>& LineAnimation::Array(CoordinateArray array) const {
  switch (array) {
    case CoordinateArray::XS:
      return XS;
    case CoordinateArray::YS:
      return YS;
    case CoordinateArray::XE:
      return XE;
    case CoordinateArray::YE:
      break;
  }
  return YE;
}

std::vector<std::int16_t>& LineAnimation::Array(CoordinateArray array) {
  return const_cast<std::vector<std::int16_t>&>(std::as_const(*this).Array(array));
}

std::vector<std::uint8_t> CoordinateBytes(std::span<const std::int16_t> values) {
  std::vector<std::uint8_t> out(values.size() * 2);
  // Value i fills bytes 2i and 2i + 1, so value 3 starts at byte 6.
  for (std::size_t i = 0; i < values.size(); ++i) PutI16(out, 2 * i, values[i]);
  return out;
}

void ReadCoordinates(std::span<const std::uint8_t> data, std::span<std::int16_t> values) {
  // The length of values sets the count, so surplus bytes in data are ignored.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = GetI16(data, 2 * i);
}

}  // namespace brax
