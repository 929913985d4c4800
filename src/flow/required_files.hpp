#pragma once

#include <array>
#include <string_view>

#include "table/game.hpp"

namespace brax {

// The picture and coordinate files every run needs, in the order checked.
inline constexpr std::array<std::string_view, 19> RequiredFiles{
    "yousuck.grf", "Warning.Grf", "KXS.BAS", "KYS.BAS", "KXE.BAS", "KYE.BAS", "PXS.BAS",
    "PXE.BAS",     "PYS.BAS",     "PYE.BAS", "ZXS.BAS", "ZXE.BAS", "ZYS.BAS", "ZYE.BAS",
    "RXS.BAS",     "RXE.BAS",     "RYS.BAS", "RYE.BAS", "end"};

// Returns when every file is there; otherwise names the first missing one on
// the start-up screen and ends the program.
void CheckRequiredFiles(Game& game);

}  // namespace brax
