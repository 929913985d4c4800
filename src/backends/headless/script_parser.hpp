#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/headless_platform.hpp"

namespace brax {

struct ParsedScript {
  std::vector<ScriptStep> steps;
  std::string error;  // empty when every line was understood
};

// Reads brax-script's key-script language (one command a line).
ParsedScript ParseScript(std::string_view text);

}  // namespace brax
