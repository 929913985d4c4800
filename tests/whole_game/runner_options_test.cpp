// brax-script's options: a start with a fraction of a second and saves kept
// apart from the data, for replaying recordings; a trace that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "png_reader.hpp"
#include "run_support.hpp"

namespace brax::testing {
namespace {

// Past the warning: the intro seeds its first pass from the clock.
constexpr char kToTheIntro[] = "key Enter\nwait 1\nkey Enter\n";

TEST(RunnerStart, TakesAFractionOfASecondOnTheClock) {
  constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
  for (const auto& [start, seconds] :
       {std::pair{"2026-06-01 12:00:00", 43200.0}, std::pair{"2026-06-01 12:00:00.5", 43200.5},
        std::pair{"2026-06-01 12:00:00.973", 43200.973}}) {
    GameFolder game;
    const GameRun run = game.Play(kToTheIntro, start);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    const auto seeds = run.All("randomize");
    ASSERT_FALSE(seeds.empty()) << start;
    const double clock = seconds + seeds[0]->t();
    const float expected =
        static_cast<float>(std::floor(clock * kTicksPerSecond) / kTicksPerSecond);
    EXPECT_EQ(std::stod((*seeds[0])["seed"]), expected) << start;
  }
}

TEST(RunnerStart, RefusesAnythingButDigitsAfterThePoint) {
  GameFolder game;
  for (const char* start :
       {"2026-06-01 12:00:00.", "2026-06-01 12:00:00.5x", "2026-06-01 12:00:00,5",
        "2026-06-01 12:00:00 .5", "2026-06-01 12:00:00.-5"}) {
    const GameRun run = game.Play(kToTheIntro, start);
    EXPECT_EQ(run.status, 1) << start;
    EXPECT_NE(run.stderr_text.find("--start"), std::string::npos) << run.stderr_text;
  }
}

TEST(RunnerSaves, AccountsGoToTheSavesFolderAndTheDataStayAsTheyWere) {
  GameFolder game;
  TempDir saves{"brax-saves"};
  const std::string new_account = std::string(kToTheIntro) +
                                  "wait 2\nkey Enter\nline dex\nline dex\nline pw\ntype y\n"
                                  "wait 4\nkey Enter\nkey Enter\nline 25\nkey Esc\ntype n\n";
  const GameRun run =
      game.Play(new_account, "2026-06-01 12:00:00", "--saves " + saves.path().string());
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  EXPECT_EQ(run.Last()["reason"], "declined");
  EXPECT_EQ(std::filesystem::file_size(saves.path() / "ACCOUNTS.DAT"), 5116u);
  EXPECT_FALSE(std::filesystem::exists(game / "ACCOUNTS.DAT"));
}

// The game runs to its end, but a run whose trace was lost is not a pass.
TEST(RunnerTrace, ATraceTheDiskWillNotTakeFailsTheRun) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  GameFolder game;
  const GameRun run = game.Play(kToTheIntro, "2026-06-01 12:00:00", "--trace /dev/full");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.stderr_text.find("cannot write /dev/full"), std::string::npos) << run.stderr_text;
}

// A script that takes no picture is played without drawing one; a script with
// a shot, or --pixels, draws. The shot is the intro's picture, not a blank
// page, and --pixels changes nothing a script can see.
TEST(RunnerPixels, AScriptWithAShotDrawsAndForcedDrawingChangesNothing) {
  const std::string script = std::string(kToTheIntro) + "wait 2\nshot intro\n";
  GameFolder plain, forced;
  const GameRun run = plain.Play(script);
  const GameRun forced_run = forced.Play(script, "2026-06-01 12:00:00", "--pixels");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  ASSERT_EQ(forced_run.status, 0) << forced_run.stderr_text;
  EXPECT_EQ(forced_run.trace, run.trace);
  EXPECT_EQ(forced.Bytes("intro.png"), plain.Bytes("intro.png"));
  const std::optional<RgbImage> picture = ReadPng(plain / "intro.png");
  ASSERT_TRUE(picture.has_value());
  EXPECT_TRUE(std::any_of(picture->rgb.begin(), picture->rgb.end(), [](std::uint8_t byte) {
    return byte != 0;
  })) << "the shot is a blank page";

  // Without shots, with and without --pixels: the same trace.
  GameFolder blind, drawn;
  const GameRun blind_run = blind.Play(PastTheIntro());
  const GameRun drawn_run = drawn.Play(PastTheIntro(), "2026-06-01 12:00:00", "--pixels");
  EXPECT_EQ(blind_run.status, drawn_run.status);
  EXPECT_EQ(blind_run.trace, drawn_run.trace);
  EXPECT_FALSE(blind_run.trace.empty());
}

}  // namespace
}  // namespace brax::testing
