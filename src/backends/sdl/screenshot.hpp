#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/sdl/scaling.hpp"
#include "platform/platform.hpp"

namespace brax::sdl {

// The pictures folder that user-dirs.dirs names (XDG_PICTURES_DIR, as
// "$HOME/..." or an absolute path); nothing when it names none, or names the
// home folder itself, which is how a folder is switched off there.
std::optional<std::filesystem::path> PicturesFolderFrom(std::string_view user_dirs,
                                                        const std::filesystem::path& home);

// The desktop's pictures folder ($XDG_CONFIG_HOME/user-dirs.dirs, made when it
// is missing), or `fallback` when there is none to be had.
std::filesystem::path ScreenshotFolder(const std::filesystem::path& fallback);

// "brax-YYYYMMDD-HHMMSS" for the local time of the shot.
std::string ScreenshotStem(const std::tm& local);

struct ScreenshotFiles {
  std::filesystem::path picture;    // STEM.png: the mode's own pixels
  std::filesystem::path picture43;  // STEM-4x3.png
};

// Makes two new empty files in `folder` for a shot, never taking a name that
// is there already: STEM.png and STEM-4x3.png, else STEM-2.png and
// STEM-2-4x3.png, and so on. Nothing (and the reason in `error`) when no
// file can be made there.
std::optional<ScreenshotFiles> ReserveScreenshotFiles(const std::filesystem::path& folder,
                                                      const std::string& stem, std::string& error);

// The frame as 8-bit RGB at `size`: each picture pixel is the average of the
// part of the frame it covers.
std::vector<std::uint8_t> FrameRgbAt(const FrameView& frame, Size size);

// Saves the frame as the two pictures in ScreenshotFolder(fallback); the line
// to tell the player, which names where they went or why they could not.
std::string SaveScreenshot(const FrameView& frame, const std::filesystem::path& fallback,
                           const std::tm& local);

}  // namespace brax::sdl
