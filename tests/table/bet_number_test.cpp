/*
 * Checks how a typed line becomes a single precision bet and how the minimum bet follows from a
 * whole number of dollars. Each table pairs inputs with exact results, and one parameterised test
 * runs over it. Test names are built from the inputs, so a new case must yield a name not yet used
 * in its table.
 */
#include "table/bet_number.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "case_name.hpp"
#include "table/betting_table.hpp"

namespace brax {
namespace {

struct NumberCase {
  std::string line;
  float bet;
};

class ReadBetNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadBetNumberTest, ReadsTheLeadingNumber) {
  EXPECT_EQ(ReadBetNumber(GetParam().line), GetParam().bet) << '"' << GetParam().line << '"';
}

// Reading stops at the first character that does not fit, and an unfinished exponent is dropped:
// "1.5e" is 1.5. D works as an exponent letter like E. &H starts hexadecimal, while &O or a bare &
// starts octal, so "&19" stops before the 9 and gives 1.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadBetNumberTest,
    ::testing::Values(NumberCase{"", 0}, NumberCase{"abc", 0}, NumberCase{"25 bucks", 25},
                      NumberCase{" 10.5", 10.5f}, NumberCase{"-5", -5}, NumberCase{"+3", 3},
                      NumberCase{".5", 0.5f}, NumberCase{"5.", 5}, NumberCase{"1e3", 1000},
                      NumberCase{"1E+2", 100}, NumberCase{"25e-1", 2.5f}, NumberCase{"1D2", 100},
                      NumberCase{"1.5e", 1.5f}, NumberCase{"2e+", 2}, NumberCase{"3e-x", 3},
                      NumberCase{"&H1F", 31}, NumberCase{"&h1f", 31}, NumberCase{"&HG", 0},
                      NumberCase{"&O17", 15}, NumberCase{"&17", 15}, NumberCase{"&19", 1},
                      NumberCase{"&", 0}, NumberCase{"\t\n  42", 42}, NumberCase{"\n\t-7x", -7},
                      NumberCase{"1 2", 1}, NumberCase{"- 5", 0}, NumberCase{".", 0},
                      NumberCase{"+", 0}, NumberCase{"$25", 0}, NumberCase{"1,000", 1},
                      NumberCase{"007", 7},
                      // The typed amount is rounded to single precision.
                      NumberCase{"0.1", 0.1f}, NumberCase{"16777217", 16777216.0f},
                      NumberCase{"16777219", 16777220.0f}, NumberCase{"1e-60", 0}),
    [](const auto& param_info) { return testing::CaseName("typed", param_info.param.line); });

// Single precision ends near 3.4e38. Larger amounts must come back as a signed infinity, which
// still compares correctly as more, or less, than any sum of money.
TEST(ReadBetNumber, AmountsBeyondSinglePrecisionBecomeInfinite) {
  EXPECT_EQ(ReadBetNumber("1e39"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(ReadBetNumber("-1e39"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(ReadBetNumber(std::string(79, '9')), std::numeric_limits<float>::infinity());
}

struct MinimumCase {
  std::int32_t money;
  std::int32_t minimum;
};

class MinimumBetTest : public ::testing::TestWithParam<MinimumCase> {};

// The fraction of a dollar is dropped: 39 dollars give 1.95 and so a minimum of 1. For 67108879
// exact arithmetic gives 3355443.95, but the slightly larger factor adds about 0.05 and lifts the
// result to 3355444.
TEST_P(MinimumBetTest, IsFivePercentWithTheSinglePrecisionFactor) {
  EXPECT_EQ(MinimumBet(GetParam().money), GetParam().minimum) << GetParam().money;
}

// Above 67,108,878 the factor 13421773 / 2^28 gives a dollar more than
// 5 percent for some amounts.
INSTANTIATE_TEST_SUITE_P(
    Amounts, MinimumBetTest,
    ::testing::Values(MinimumCase{0, 0}, MinimumCase{19, 0}, MinimumCase{20, 1}, MinimumCase{39, 1},
                      MinimumCase{500, 25}, MinimumCase{1000, 50}, MinimumCase{67108878, 3355443},
                      MinimumCase{67108879, 3355444}, MinimumCase{67108880, 3355444},
                      MinimumCase{67108899, 3355445}, MinimumCase{100000000, 5000000},
                      MinimumCase{134217759, 6710888}, MinimumCase{2147483647, 107374183}),
    [](const auto& param_info) { return testing::CaseName(param_info.param.money, "dollars"); });

}  // namespace
}  // namespace brax
