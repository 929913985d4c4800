#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "shell/command_line.hpp"

namespace brax {

// The window and sound as the player left them. Nothing here changes a rule,
// a text or a file of the game.
struct Settings {
  bool fullscreen = false;
  std::optional<WindowSize> window_size;  // none: sized for the screen it opens on
  std::optional<int> x, y;                // none: where the desktop puts it
  Scaling scaling = Scaling::Sharp;
  bool sound = true;
  bool operator==(const Settings&) const = default;
};

// The text of settings.ini.
std::string SettingsText(const Settings& settings);

struct ReadSettingsResult {
  Settings settings;
  std::string note;  // why a damaged file was ignored (empty when it was fine or absent)
};

// Reads settings.ini; a missing file gives the defaults, a damaged one the
// defaults and a note.
ReadSettingsResult ReadSettings(const std::filesystem::path& file);
ReadSettingsResult ParseSettings(const std::string& text);

// Writes settings.ini (its folder made when missing); false when it cannot.
bool WriteSettings(const std::filesystem::path& file, const Settings& settings);

// The command line wins over the file.
Settings WithCommandLine(Settings settings, const CommandLine& line);

}  // namespace brax
