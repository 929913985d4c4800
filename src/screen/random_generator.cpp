/*
 * Reseeds the generator from the top 32 bits of a double.
 */
#include "screen/random_generator.hpp"

#include <cstring>

namespace brax {

void RandomGenerator::Reseed(double seed) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &seed, sizeof bits);
  // Seed 1.0 mixes to 0x3FF0.
  const auto mixed = static_cast<std::uint32_t>(((bits >> 32) ^ (bits >> 48)) & 0xFFFFu);
  state_ = (state_ & 0xFFu) | (mixed << 8);
}

}  // namespace brax
