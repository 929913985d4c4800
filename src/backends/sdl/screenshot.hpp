#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/open_file.hpp"
#include "output/scaling.hpp"
#include "platform/platform.hpp"
#include "shell/places.hpp"

namespace brax::sdl {

// The pictures folder that user-dirs.dirs names (XDG_PICTURES_DIR, as
// "$HOME/..." or an absolute path); nothing when it names none, or names the
// home folder itself, which is how a folder is switched off there.
std::optional<std::filesystem::path> PicturesFolderFrom(std::string_view user_dirs,
                                                        const std::filesystem::path& home);

// Where a shot may go, as the start found it.
struct ScreenshotPlaces {
  std::filesystem::path user_dirs;  // the user-dirs.dirs to read; none when empty
  std::filesystem::path home;       // absolute, for its "$HOME/..." entries; none when empty
  std::filesystem::path fallback;   // the folder of the saves
};

// The pictures' places from the game's: the same home as the saves and the
// settings.
ScreenshotPlaces ScreenshotPlacesFor(const Places& places);

// The desktop's pictures folder (from user-dirs.dirs, made when it is
// missing), or the fallback when there is none to be had.
std::filesystem::path ScreenshotFolder(const ScreenshotPlaces& places);

// "brax-YYYYMMDD-HHMMSS" for the local time of the shot.
std::string ScreenshotStem(const std::tm& local);

struct ScreenshotFiles {
  std::filesystem::path picture;    // STEM.png: the mode's own pixels
  std::filesystem::path picture43;  // STEM-4x3.png
  FileHandle picture_file;          // the files as made, to write through
  FileHandle picture43_file;
};

// Makes two new empty files in `folder` for a shot, never taking a name that
// is there already (nor following a link): STEM.png and STEM-4x3.png, else
// STEM-2.png and STEM-2-4x3.png, and so on. Nothing (and the reason in
// `error`) when no file can be made there.
std::optional<ScreenshotFiles> ReserveScreenshotFiles(const std::filesystem::path& folder,
                                                      const std::string& stem, std::string& error);

// The frame as 8-bit RGB at `size`: each picture pixel is the average of the
// part of the frame it covers.
std::vector<std::uint8_t> FrameRgbAt(const FrameView& frame, Size size);

// Called with the files made, before anything is written into them: where a
// test stands in for someone swapping a name.
using BeforeWriting = std::function<void(const ScreenshotFiles&)>;

// Saves the frame as the two pictures in ScreenshotFolder(places); the line to
// tell the player, which names where they went or why they could not.
std::string SaveScreenshot(const FrameView& frame, const ScreenshotPlaces& places,
                           const std::tm& local, const BeforeWriting& before_writing = {});

}  // namespace brax::sdl
