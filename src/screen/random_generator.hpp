#pragma once

#include <cstdint>

namespace brax {

// The game's 24-bit linear congruential generator.
class RandomGenerator {
 public:
  // Inline: a shuffle takes thousands.
  float Next() {
    state_ = static_cast<std::uint32_t>(
        (static_cast<std::uint64_t>(state_) * 16598013u + 12820163u) & 0xFFFFFFu);
    return static_cast<float>(state_) / 16777216.0f;
  }
  // The seed's bits 32-47 XOR 48-63 become bits 8-23 of the state; the low
  // byte stays, so the same seed can go on differently.
  void Reseed(double seed);
  std::uint32_t state() const { return state_; }

  static constexpr std::uint32_t kStartState = 327680;

 private:
  std::uint32_t state_ = kStartState;
};

}  // namespace brax
