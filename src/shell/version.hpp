#pragma once

namespace brax {

// The one version of the game, set in the top CMakeLists.txt.
const char* Version();

}  // namespace brax
