#include "game/random_int.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "table/table_test_support.hpp"

namespace brax {
namespace {

using testing::TableFixture;

TEST(RandomInt, IsExactOverTheGeneratorsWholePeriod) {
  // The generator runs through all 2^24 states. For state m the value must be
  // floor(m * n / 2^24) + 1 exactly (a product rounded to single precision
  // would sometimes be one too high), so never 0 or n + 1.
  for (std::int16_t n : {14, 52}) {
    TableFixture f;
    HeadlessPlatform other;
    ScreenOps reference(other);
    std::vector<long> counts(static_cast<std::size_t>(n) + 2, 0);
    for (long i = 0; i < (1L << 24); ++i) {
      reference.Random();
      const long m = static_cast<long>(reference.random_state());
      const long expected = ((m * n) >> 24) + 1;
      const int value = RandomInt(f.game, n);
      ASSERT_EQ(value, expected) << "state " << m << " n " << n;
      ++counts[static_cast<std::size_t>(value)];
    }
    for (int v = 1; v <= n; ++v) {
      EXPECT_GE(counts[v], (1L << 24) / n) << v;
      EXPECT_LE(counts[v], (1L << 24) / n + 1) << v;
    }
  }
}

TEST(RandomInt, OneAlwaysGivesOneAndBelowOneIsAnError) {
  TableFixture f;
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(RandomInt(f.game, 1), 1);
  try {
    RandomInt(f.game, 0);
    FAIL() << "RandomInt(0) returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, EndReason::Error);
  }
}

}  // namespace
}  // namespace brax
