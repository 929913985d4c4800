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

// One line of it, without its line end: its steps are appended to `steps`
// (none for a blank line or a comment). Gives why the line is refused, or
// nothing when it was understood.
std::string ParseScriptLine(std::string_view line, std::vector<ScriptStep>& steps);

// A `seed` line (a cursor of its own reads them, wherever they stand).
bool IsSeedLine(std::string_view line);

}  // namespace brax
