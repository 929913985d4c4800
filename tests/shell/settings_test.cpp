/*
 * Checks how the window and sound settings are written, read back, parsed and combined with the
 * command line. Files go through WriteSettings and ReadSettings, also with several threads racing
 * on one file, while ParseSettings is given text directly. Reading yields settings together with a
 * note, which is empty unless the text is damaged.
 */
#include "shell/settings.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

#include "temp_dir.hpp"

namespace brax {
namespace {

TEST(Settings, WrittenAndReadBack) {
  testing::TempDir dir;
  const auto file = dir.path() / "config" / "settings.ini";
  Settings settings;
  settings.fullscreen = true;
  settings.window_size = WindowSize{1280, 960};
  settings.x = 40;
  settings.y = -20;
  settings.scaling = Scaling::Whole;
  settings.sound = false;
  ASSERT_TRUE(WriteSettings(file, settings));
  const ReadSettingsResult read = ReadSettings(file);
  EXPECT_EQ(read.note, "");
  EXPECT_EQ(read.settings, settings);

  // A missing file counts as a first start and not as damage: defaults and no note.
  EXPECT_EQ(ReadSettings(dir.path() / "missing.ini").settings, Settings{});
  EXPECT_EQ(ReadSettings(dir.path() / "missing.ini").note, "");
}

// Games ending at once: each write lands, and a reader meanwhile always finds
// one whole file.
TEST(Settings, RacingWritesAllLandAndTheFileAlwaysParses) {
  testing::TempDir dir;
  const auto file = dir.path() / "settings.ini";
  constexpr int kGames = 6, kWritesEach = 40;
  std::atomic<int> failed{0}, damaged{0}, written{0};
  std::vector<std::thread> games;
  for (int g = 0; g < kGames; ++g) {
    games.emplace_back([&, g] {
      for (int n = 0; n < kWritesEach; ++n) {
        Settings settings;
        // The width tells the games apart and the height counts a game's writes, from 400 up to
        // 439.
        settings.window_size = WindowSize{640 + g, 400 + n};
        if (WriteSettings(file, settings)) {
          ++written;
        } else {
          ++failed;
        }
      }
    });
  }
  std::thread reader([&] {
    // Ends after 6 * 40 = 240 good writes. The check on failed is needed too, because after one
    // failure written can never reach 240 and the join would wait forever.
    while (written < kGames * kWritesEach && failed == 0) {
      const ReadSettingsResult read = ReadSettings(file);
      if (!read.note.empty()) ++damaged;
    }
  });
  for (std::thread& game : games) game.join();
  reader.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(written, kGames * kWritesEach);
  EXPECT_EQ(damaged, 0);
  const ReadSettingsResult last = ReadSettings(file);
  EXPECT_EQ(last.note, "");
  ASSERT_TRUE(last.settings.window_size);
  // Each game writes its heights in order, so whichever write lands last is some game's fortieth,
  // with height 400 + 40 - 1 = 439.
  EXPECT_EQ(last.settings.window_size->height, 400 + kWritesEach - 1);
}

TEST(Settings, ADamagedFileIsIgnoredWithANote) {
  const struct {
    const char* text;
    const char* note;
  } cases[] = {
      {"[window]\nfullscreen=maybe\n", "line 2: fullscreen must be true or false"},
      {"[window\n", "line 1: a section without its ]"},
      {"[window]\nwidth=wide\n", "line 2: width must be a whole number"},
      {"[window]\nscaling=blurry\n", "line 2: scaling must be sharp or whole"},
      {"just words\n", "line 1: no = in \"just words\""},
  };
  for (const auto& c : cases) {
    const ReadSettingsResult read = ParseSettings(c.text);
    EXPECT_EQ(read.note, c.note) << c.text;
    EXPECT_EQ(read.settings, Settings{}) << c.text;
  }
  // Comments, blanks and keys of later versions are fine; half a size or
  // half a place counts for nothing.
  const ReadSettingsResult read =
      ParseSettings("# mine\n\n[window]\nwidth=800\nx=5\ncolour=blue\n[sound]\nenabled=no\n");
  EXPECT_EQ(read.note, "");
  // The text gives width=800 without a height and x=5 without a y, so neither pair is taken over.
  EXPECT_FALSE(read.settings.window_size.has_value());
  EXPECT_FALSE(read.settings.x.has_value());
  EXPECT_FALSE(read.settings.sound);
}

TEST(Settings, TheCommandLineWins) {
  Settings saved;
  saved.fullscreen = true;
  CommandLine line;
  // An explicit false must beat a saved true, while an option not given must leave the saved value
  // alone, as the empty command line below shows.
  line.fullscreen = false;
  line.window_size = WindowSize{640, 480};
  line.no_sound = true;
  const Settings used = WithCommandLine(saved, line);
  EXPECT_FALSE(used.fullscreen);
  EXPECT_EQ(used.window_size, (WindowSize{640, 480}));
  EXPECT_FALSE(used.sound);
  EXPECT_EQ(WithCommandLine(saved, {}), saved);
}

}  // namespace
}  // namespace brax
