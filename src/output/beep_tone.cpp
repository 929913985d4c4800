/*
 * Computes the beep as a sine wave multiplied by a fade envelope, with the sample rate as its one
 * input.
 */
#include "output/beep_tone.hpp"

#include <algorithm>
#include <cmath>

namespace brax {

std::vector<std::int16_t> BeepSamples(int sample_rate) {
  if (sample_rate <= 0) return {};
  const double pi = std::acos(-1.0);
  const auto count = static_cast<std::size_t>(std::lround(kBeepSeconds * sample_rate));
  // Kept at one sample or more because the ramp divides by it. At 44100 Hz the tone has 6615
  // samples and each fade spans 220.5 of them.
  const double fade = std::max(1.0, kBeepFadeSeconds * sample_rate);
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    // A raised-cosine ramp at each end; the last sample lies on the ramp's zero.
    const double from_edge = std::min(static_cast<double>(i), static_cast<double>(count - 1 - i));
    const double ramp = from_edge >= fade ? 1.0 : 0.5 - 0.5 * std::cos(pi * from_edge / fade);
    const double wave = std::sin(2.0 * pi * kBeepHertz * static_cast<double>(i) / sample_rate);
    samples[i] = static_cast<std::int16_t>(std::lround(32767.0 * kBeepLoudness * ramp * wave));
  }
  return samples;
}

}  // namespace brax
