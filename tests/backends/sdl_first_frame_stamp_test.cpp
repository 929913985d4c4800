/*
 * Checks the small file that WriteFirstFrameStamp leaves behind: two numbers, the wall clock in
 * seconds and the seconds since the process started. Each test works in a temporary folder of its
 * own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "backends/sdl/first_frame_stamp.hpp"
#include "temp_dir.hpp"

namespace brax::sdl {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(FirstFrameStamp, WritesTheWallClockAndTheTimeSinceTheProcessStarted) {
  const brax::testing::TempDir dir;
  const fs::path file = dir.path() / "stamp";
  // Read before the call, so the stamp may be later by as long as the call takes; one second
  // allows for that.
  const double before =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  ASSERT_TRUE(WriteFirstFrameStamp(file.string()));
  std::istringstream line(Read(file));
  double wall = 0, since_start = -1;
  ASSERT_TRUE(line >> wall >> since_start) << Read(file);
  EXPECT_NEAR(wall, before, 1.0);
  // This test program started moments ago, counted in whole clock ticks.
  EXPECT_GE(since_start, 0.0);
  EXPECT_LT(since_start, 600.0);
}

TEST(FirstFrameStamp, DoesNotWriteThroughALink) {
  const brax::testing::TempDir dir;
  const fs::path target = dir.path() / "kept";
  // The unnamed stream closes at the end of this statement, so the text is in the file before the
  // link is made.
  std::ofstream(target) << "kept\n";
  fs::create_symlink(target, dir.path() / "stamp");
  EXPECT_FALSE(WriteFirstFrameStamp((dir.path() / "stamp").string()));
  EXPECT_EQ(Read(target), "kept\n");
  // A missing folder must give false too, not an exception.
  EXPECT_FALSE(WriteFirstFrameStamp((dir.path() / "no-folder" / "stamp").string()));
}

}  // namespace
}  // namespace brax::sdl
