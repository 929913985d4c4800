#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brax {

enum class Scaling {
  Sharp,  // as large as the window allows, crisp
  Whole,  // whole multiples of the game's pixels only
};

struct WindowSize {
  int width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};

// What `brax` was asked for. Unset fields leave the choice to the settings
// file and the defaults.
struct CommandLine {
  std::optional<std::filesystem::path> data;    // --data DIR
  std::optional<std::filesystem::path> saves;   // --saves DIR
  bool portable = false;                        // --portable
  std::optional<bool> fullscreen;               // --fullscreen / --window
  std::optional<WindowSize> window_size;        // --window=WIDTHxHEIGHT
  std::optional<Scaling> scaling;               // --scale sharp|whole
  bool no_sound = false;                        // --no-sound
  std::optional<std::filesystem::path> record;  // --record FILE
  bool help = false, version = false;
};

struct ParsedCommandLine {
  CommandLine line;
  std::string error;  // empty when the words made sense; else what was wrong, with a hint
};

// The words after the program's name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& words);

// What `brax --help` prints.
std::string HelpText();

// "WIDTHxHEIGHT", each 1..16384.
std::optional<WindowSize> ParseWindowSize(std::string_view text);

}  // namespace brax
