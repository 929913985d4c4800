#include "screen/random_generator.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "backends/headless/headless_platform.hpp"
#include "screen/screen_ops.hpp"

namespace brax {
namespace {

TEST(Random, FirstValuesAfterStartAreFixed) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  // 327680 stepped once, twice, three times.
  EXPECT_EQ(screen.Random(), 11837123.0f / 16777216.0f);
  EXPECT_EQ(screen.Random(), 8949370.0f / 16777216.0f);
  EXPECT_EQ(screen.Random(), 9722709.0f / 16777216.0f);
}

TEST(Random, RandomizeReplacesTheHighBitsOnly) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  screen.Randomize(43200.0);  // bits 0x40E51800_00000000: 0x40E5 ^ 0x1800 = 0x58E5
  EXPECT_EQ(screen.random_state(), (0x58E5u << 8) | (327680u & 0xFF));
  EXPECT_EQ(screen.Random(), 9236419.0f / 16777216.0f);
  const float second = screen.Random();
  screen.Randomize(43200.0);
  screen.Random();  // the low byte differs now, so the sequence does too
  ScreenOps again(platform);
  again.Randomize(43200.0);
  again.Random();
  EXPECT_EQ(again.Random(), second);
}

TEST(Random, StaysInUnitInterval) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  for (int i = 0; i < 20000; ++i) {
    const float r = screen.Random();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
  }
}

// The generator alone. The first step by hand:
// 327680 x 16598013 + 12820163 = 5,438,849,720,003, mod 2^24 = 11837123.
TEST(RandomGenerator, StartsAt327680AndStepsByTheFormula) {
  RandomGenerator random;
  EXPECT_EQ(random.state(), 327680u);
  EXPECT_EQ(random.Next(), 11837123.0f / 16777216.0f);
  EXPECT_EQ(random.state(), 11837123u);
}

struct ReseedCase {
  std::string name;
  int steps_before;  // Next calls before the seed, which set the low byte
  double seed;
  std::uint32_t state;  // after Reseed
  std::vector<std::uint32_t> next;
  friend void PrintTo(const ReseedCase& c, std::ostream* os) { *os << c.name; }
};

class RandomReseedTest : public ::testing::TestWithParam<ReseedCase> {};

// The seed's 64 bits: bits 32-47 XOR bits 48-63 become bits 8-23 of the
// state, and its low byte (0x00 at the start, 0xC3 after one step, 0x7A after
// two) stays.
INSTANTIATE_TEST_SUITE_P(
    Seeds, RandomReseedTest,
    ::testing::Values(
        // 0x00000000_00000000: 0 ^ 0 = 0; the state is 0, whose step is the increment.
        ReseedCase{"Zero", 0, 0.0, 0x000000, {12820163, 6000250}},
        // 0x3FF00000_00000000: 0x0000 ^ 0x3FF0.
        ReseedCase{"OneAtTheStart", 0, 1.0, 0x3FF000, {12832451, 1769082}},
        ReseedCase{"OneAfterAStep", 1, 1.0, 0x3FF0C3, {11442298, 13253973}},
        // 0xC0040000_00000000: the sign bit is among the high bits.
        ReseedCase{"MinusTwoAndAHalf", 1, -2.5, 0xC004C3, {8281210, 7008597}},
        // 0x40E61E16_80000000, a clock reading: 0x1E16 ^ 0x40E6 = 0x5EF0.
        ReseedCase{"AClockReading", 2, 45296.703125, 0x5EF07A, {1652053, 10719940}},
        // 0x3FB99999_9999999A: 0x9999 ^ 0x3FB9 = 0xA620; the low 32 bits play no part.
        ReseedCase{"ATenth", 0, 0.1, 0xA62000, {5324483, 3321466}}),
    [](const ::testing::TestParamInfo<ReseedCase>& param_info) { return param_info.param.name; });

TEST_P(RandomReseedTest, TakesTheSeedsMixedHighBitsAndGoesOnByTheFormula) {
  const ReseedCase& c = GetParam();
  RandomGenerator random;
  for (int i = 0; i < c.steps_before; ++i) random.Next();
  random.Reseed(c.seed);
  EXPECT_EQ(random.state(), c.state);
  for (const std::uint32_t expected : c.next)
    EXPECT_EQ(random.Next(), static_cast<float>(expected) / 16777216.0f);
}

// The multiplier less one is a multiple of 4 and the increment is odd, so
// every one of the 2^24 states comes once before the first comes again.
TEST(RandomGenerator, RunsThroughEveryStateOnce) {
  constexpr std::uint32_t kStates = 1u << 24;
  std::vector<bool> seen(kStates);
  RandomGenerator random;
  for (std::uint32_t i = 0; i < kStates; ++i) {
    random.Next();
    ASSERT_FALSE(seen[random.state()]) << "state " << random.state() << " came again at step " << i;
    seen[random.state()] = true;
  }
  EXPECT_EQ(random.state(), RandomGenerator::kStartState);
}

}  // namespace
}  // namespace brax
