/*
 * Reads and writes 16-bit and 32-bit integers and floats at a byte offset in a span, lowest byte
 * first. The signed and float functions only reinterpret the bits and leave the byte order to the
 * unsigned ones. The caller must make sure that the two or four bytes from the offset on lie
 * inside the span.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

namespace brax {

// Little-endian fields of the data files, byte by byte, whatever the host's
// byte order.

inline std::uint16_t GetU16(std::span<const std::uint8_t> b, std::size_t at) {
  // Bytes 34 12 (hex) give 0x34 | 0x1200 = 0x1234.
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

inline std::int16_t GetI16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int16_t>(GetU16(b, at));
}

inline std::uint32_t GetU32(std::span<const std::uint8_t> b, std::size_t at) {
  // Each byte is widened to unsigned before its shift; as a promoted int, a top byte of 0x80 or
  // more would be shifted into the sign bit.
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

inline std::int32_t GetI32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int32_t>(GetU32(b, at));
}

inline float GetF32(std::span<const std::uint8_t> b, std::size_t at) {
  const std::uint32_t bits = GetU32(b, at);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline void PutU16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void PutI16(std::span<std::uint8_t> b, std::size_t at, std::int16_t v) {
  PutU16(b, at, static_cast<std::uint16_t>(v));
}

inline void PutU32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline void PutI32(std::span<std::uint8_t> b, std::size_t at, std::int32_t v) {
  PutU32(b, at, static_cast<std::uint32_t>(v));
}

inline void PutF32(std::span<std::uint8_t> b, std::size_t at, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  PutU32(b, at, bits);
}

}  // namespace brax
