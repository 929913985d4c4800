// brax: the game in a window. Started with no options in a folder that holds
// its data it plays there, as the original did; the options and the XDG
// folders only decide where its files are and how the window looks.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "backends/sdl/first_frame_stamp.hpp"
#include "backends/sdl/screenshot.hpp"
#include "backends/sdl/sdl_platform.hpp"
#include "flow/visit.hpp"
#include "game/game.hpp"
#include "recorder/key_recorder.hpp"
#include "shell/command_line.hpp"
#include "shell/places.hpp"
#include "shell/record_target.hpp"
#include "shell/settings.hpp"
#include "shell/version.hpp"

namespace {

constexpr int kExitTrouble = 1, kExitUsage = 2;

// What the game's end means for the exit status, with what it leaves to say.
int EndStatus(const brax::ProgramEnd& end, brax::Game& game, brax::SdlPlatform& platform,
              const brax::Places& places) {
  switch (end.reason) {
    case brax::EndReason::MissingFile:
    case brax::EndReason::UnreadableFile:
      // A file that went bad during play has no lines on the character
      // screen: the window is all the player sees.
      if (game.screen.mode() != 0) {
        platform.ShowFatalMessage("File " + end.detail + " can't be read!");
      }
      // The game's own lines are on the character screen; where it looked
      // is the program's business, said after them (in the same message box
      // when there is no terminal).
      if (!places.data_found) {
        platform.AddNote("brax: no folder holds all of the game's data files; looked in:");
        for (const auto& folder : places.looked_in) platform.AddNote("  " + folder.string());
      }
      platform.FlushConsole();
      return kExitTrouble;
    case brax::EndReason::Error:
      platform.FlushConsole();
      platform.ShowFatalMessage(end.detail);
      return kExitUsage;
    default:
      platform.FlushConsole();
      return 0;
  }
}

int Run(const brax::CommandLine& line) {
  const brax::Environment env = brax::ReadEnvironment();
  const brax::Places places = brax::FindPlaces(line, env);
  if (!places.trouble.empty()) {
    std::fprintf(stderr, "brax: %s\n", places.trouble.c_str());
    return kExitTrouble;
  }
  const std::string trouble = brax::PrepareSaveFolder(places.saves);
  if (!trouble.empty()) {
    std::fprintf(stderr, "brax: cannot keep the saves in %s: %s\n", places.saves.c_str(),
                 trouble.c_str());
    return kExitTrouble;
  }
  // A recording that cannot be written, or would go over one of the game's
  // own files, is known before the window opens.
  std::optional<brax::FileWriteBuffer> recording_buffer;
  if (line.record) {
    brax::RecordTarget target = brax::OpenRecordTarget(places, *line.record);
    if (!target.refusal.empty()) {
      std::fprintf(stderr, "brax: %s\n", target.refusal.c_str());
      return kExitTrouble;
    }
    recording_buffer.emplace(std::move(target.file));
  }
  std::ostream recording(recording_buffer ? &*recording_buffer : nullptr);

  const brax::ReadSettingsResult read = brax::ReadSettings(places.settings);
  if (!read.note.empty()) {
    std::fprintf(stderr, "brax: ignoring %s (%s)\n", places.settings.c_str(), read.note.c_str());
  }
  const brax::Settings settings = brax::WithCommandLine(read.settings, line);

  brax::SdlOptions options;
  options.settings = settings;
  options.screenshots = brax::sdl::ScreenshotPlacesFor(places);
  // For measuring the start (bench/compare_window.sh).
  if (const char* stamp = std::getenv(brax::sdl::kFirstFrameStampVariable)) {
    options.first_frame_stamp = stamp;
  }
  brax::SdlPlatform platform(std::move(options));
  std::optional<brax::KeyRecorder> recorder;
  if (line.record) {
    recorder.emplace(platform, recording,
                     brax::RecordingPlaces{places.data, places.saves, *line.record});
  }
  brax::Game game(recorder ? static_cast<brax::Platform&>(*recorder) : platform, places.data,
                  places.saves);
  if (recorder) game.screen.SetObserver(&*recorder);
  int status = 0;
  try {
    brax::RunGame(game);
  } catch (const brax::ProgramEnd& end) {
    if (recorder) recorder->Finish(end);
    status = EndStatus(end, game, platform, places);
  }
  if (recorder && !recorder->good()) {
    std::fprintf(stderr, "brax: the recording %s could not be written in full\n",
                 line.record->c_str());
    if (status == 0) status = kExitTrouble;
  }
  // The window is kept as the player left it; a one-off --no-sound or
  // --scale is not.
  brax::Settings left = platform.FinalSettings();
  if (line.no_sound) left.sound = read.settings.sound;
  if (line.scaling) left.scaling = read.settings.scaling;
  if (!places.settings.empty() && !brax::WriteSettings(places.settings, left)) {
    std::fprintf(stderr, "brax: could not write %s\n", places.settings.c_str());
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const brax::ParsedCommandLine parsed =
      brax::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "brax: %s\n", parsed.error.c_str());
    return kExitUsage;
  }
  if (parsed.line.help) {
    std::fputs(brax::HelpText().c_str(), stdout);
    return 0;
  }
  if (parsed.line.version) {
    std::printf("brax %s\n", brax::Version());
    return 0;
  }
  try {
    return Run(parsed.line);
  } catch (const std::exception& failure) {
    // The display itself could not be had; there is nowhere else to say so.
    std::fprintf(stderr, "brax: %s\n", failure.what());
    return kExitUsage;
  }
}
