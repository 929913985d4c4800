#pragma once

#include <cstdint>
#include <vector>

namespace brax {

// The beep: a short, quiet sine tone whose edges fade in and out over a few
// milliseconds, so that it starts and stops without a click.
inline constexpr double kBeepSeconds = 0.15;
inline constexpr double kBeepHertz = 800.0;
inline constexpr double kBeepLoudness = 0.2;  // of full scale
inline constexpr double kBeepFadeSeconds = 0.005;

// The beep's samples, mono signed 16-bit, at the given rate.
std::vector<std::int16_t> BeepSamples(int sample_rate);

}  // namespace brax
