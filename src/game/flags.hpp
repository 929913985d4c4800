#pragma once

#include <cstdint>

namespace brax {

// The game's truth values are 16-bit numbers holding -1 (true) or 0 (false),
// and the files store them so.
using Flag = std::int16_t;
inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;

constexpr Flag ToFlag(bool value) { return value ? kTrue : kFalse; }

}  // namespace brax
