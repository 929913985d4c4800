#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace brax::testing {

// A text field as the data files hold it: text, 0xFF, blanks to the width.
inline void PutField(std::vector<unsigned char>& out, const std::string& text, std::size_t width) {
  std::size_t i = 0;
  for (; i < text.size(); ++i) out.push_back(static_cast<unsigned char>(text[i]));
  out.push_back(0xFF);
  for (++i; i < width; ++i) out.push_back(' ');
}

inline void PutLe(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// One 40-byte slot of ACCOUNTS.DAT (its last four bytes zero).
inline std::vector<unsigned char> AccountSlot(bool in_use, const std::string& name,
                                              const std::string& password, std::int32_t money,
                                              std::int16_t plays, float last_day) {
  std::vector<unsigned char> slot;
  PutLe(slot, in_use ? 0xFFFF : 0, 2);
  PutField(slot, name, 16);
  PutField(slot, password, 8);
  PutLe(slot, static_cast<std::uint32_t>(money), 4);
  PutLe(slot, static_cast<std::uint16_t>(plays), 2);
  std::uint32_t bits;
  std::memcpy(&bits, &last_day, 4);
  PutLe(slot, bits, 4);
  PutLe(slot, 0, 4);
  return slot;
}

// Reads little-endian fields back out of a file's bytes.
inline std::int32_t LeAt(const std::vector<unsigned char>& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) value |= static_cast<std::uint32_t>(bytes.at(at + i)) << (8 * i);
  if (size == 2) return static_cast<std::int16_t>(value);
  return static_cast<std::int32_t>(value);
}

inline float FloatAt(const std::vector<unsigned char>& bytes, std::size_t at) {
  const std::uint32_t bits = static_cast<std::uint32_t>(LeAt(bytes, at, 4));
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

// Julian Day Number of a Gregorian date, worked out independently of the game.
inline float JulianDay(int month, int day, int year) {
  const int a = (14 - month) / 12;
  const int y = year + 4800 - a;
  const int m = month + 12 * a - 3;
  return static_cast<float>(day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045);
}

}  // namespace brax::testing
