#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace brax {

// The square sizes the desktop's icon theme takes.
inline constexpr std::array<int, 7> kIconSizes{16, 24, 32, 48, 64, 128, 256};

// The game's icon: the ace of spades fanned over a red king, in the game's
// colours, drawn with its own drawing operations. `size` x `size` pixels,
// four bytes each (red, green, blue, alpha; not premultiplied), row by row.
// Throws std::invalid_argument for a size outside 16..256.
std::vector<std::uint8_t> MakeIcon(int size);

}  // namespace brax
