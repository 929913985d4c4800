/*
 * Checks the samples from BeepSamples at three sample rates: their number, loudness, faded ends
 * and pitch, and the empty result for rate 0. The expected values are derived from the kBeep
 * constants, and Peak measures loudness over a half-open range.
 */
#include "output/beep_tone.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "case_name.hpp"

namespace brax {
namespace {

int Peak(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  int peak = 0;
  // Widened to int, even -32768 has a magnitude that fits.
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int{s[i]}));
  return peak;
}

class BeepTone : public ::testing::TestWithParam<int> {};

TEST_P(BeepTone, ShortQuietToneWithSoftEdges) {
  const int rate = GetParam();
  const std::vector<std::int16_t> s = BeepSamples(rate);
  ASSERT_EQ(s.size(), static_cast<std::size_t>(std::lround(kBeepSeconds * rate)));
  const int full = static_cast<int>(32767 * kBeepLoudness);
  EXPECT_NEAR(Peak(s, 0, s.size()), full, full / 50);

  // Starts and ends at silence and swells over the fade: no click.
  const std::size_t ms = static_cast<std::size_t>(rate / 1000);
  EXPECT_LE(std::abs(int{s.front()}), full / 100);
  EXPECT_LE(std::abs(int{s.back()}), full / 100);
  EXPECT_LT(Peak(s, 0, ms), full / 4);
  EXPECT_LT(Peak(s, s.size() - ms, s.size()), full / 4);
  // At 44100 Hz, ms is 44, so this looks at samples 264 up to 352, where the fade in must be
  // nearly complete.
  EXPECT_GT(Peak(s, 6 * ms, 8 * ms), full * 9 / 10);

  // The pitch: two sign changes a cycle.
  int crossings = 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    // Zero counts as positive, so a zero sample between the two signs still makes one change, not
    // two.
    if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
  }
  EXPECT_NEAR(crossings, kBeepHertz * kBeepSeconds * 2, 3);
}

INSTANTIATE_TEST_SUITE_P(Rates, BeepTone, ::testing::Values(22050, 44100, 48000),
                         [](const auto& param_info) {
                           return brax::testing::CaseName(param_info.param, "Hz");
                         });

TEST(BeepToneRate, NoRateNoSamples) { EXPECT_TRUE(BeepSamples(0).empty()); }

}  // namespace
}  // namespace brax
