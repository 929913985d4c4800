#pragma once

namespace brax {

// The game's name on the desktop: its icons, desktop entry and metadata.
inline constexpr char kAppId[] = "io.github.braxblackjack.BraxBlackJack";

}  // namespace brax
