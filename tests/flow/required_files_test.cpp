/*
 * Runs CheckRequiredFiles on a folder of one-byte files in which one or two have been removed or
 * replaced. The check stops by throwing ProgramEnd, whose reason and detail are compared with the
 * expected ones, while a recording observer collects the text shown on the screen. A file that is
 * absent or empty counts as missing; a directory, FIFO, device link or file without read
 * permission counts as unreadable. With nothing wrong, the check returns without text or beep.
 */
#include "flow/required_files.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "backends/headless/headless_platform.hpp"
#include "game/game.hpp"
#include "support/guarded_fifo.hpp"
#include "support/recording_observer.hpp"
#include "temp_dir.hpp"

namespace brax {
namespace {

namespace fs = std::filesystem;

// The message as the start-up screen shows it: text and colour of each run.
using Runs = std::vector<std::pair<std::string, int>>;

// The file name has its own colour, 6, so the third line is printed as three runs and the whole
// message as five.
Runs MissingMessage(const std::string& name) {
  return {{"Brax can't find one of his files! You better get them quick, Brax has got a", 14},
          {"very short temper! (Is that Brax's jackknife I see? Naa, it's couldn't be...)", 14},
          {"File ", 14},
          {name, 6},
          {" is missing! Abnormal Termination!", 14}};
}

Runs UnreadableMessage(const std::string& name) {
  return {{"Brax can't read one of his files! Somebody's been messing with his stuff, and", 14},
          {"Brax doesn't like that! (Was that a jackknife going click? Naa, couldn't be...)", 14},
          {"File ", 14},
          {name, 6},
          {" can't be read! Abnormal Termination!", 14}};
}

// A folder holding every required file (the check never reads them).
struct CheckFixture {
  // The member order matters: game is built from platform and dir, so both must be declared before
  // it.
  CheckFixture() : game(platform, dir.path()) {
    game.screen.SetObserver(&recorder);
    for (std::string_view name : RequiredFiles) {
      // The entry "end" gets no file, and the check must still pass when all the others are there.
      if (name != "end") std::ofstream(dir.path() / std::string(name)) << "x";
    }
  }
  // Turns the exception into a value: nullopt means the check returned normally.
  std::optional<ProgramEnd> Check() {
    try {
      CheckRequiredFiles(game);
    } catch (const ProgramEnd& end) {
      return end;
    }
    return std::nullopt;
  }
  // Keeps only text and colour; positions are checked separately on the recorded runs.
  Runs Shown() const {
    Runs runs;
    for (const testing::TextRun& run : recorder.texts) runs.emplace_back(run.text, run.colour);
    return runs;
  }

  testing::TempDir dir{"brax-check"};
  HeadlessPlatform platform;
  Game game;
  testing::RecordingObserver recorder;
};

// What is put in the place of KXE.BAS.
struct StandIn {
  std::string name;
  std::function<std::unique_ptr<testing::GuardedFifo>(const fs::path& dir)> put;
  EndReason reason;
  // True for the empty files, even one without permissions, since deleting a file depends on the
  // rights to its folder.
  bool removed = false;  // the check deletes it
  // Root can read a file whatever its permission bits, so these cases are skipped for root.
  bool needs_non_root = false;
};

void PrintTo(const StandIn& c, std::ostream* os) { *os << c.name; }

std::vector<StandIn> StandIns() {
  auto file = [](const std::string& text, fs::perms perms) {
    // Captures by value, because the returned function runs after the arguments of file() are
    // gone.
    return [=](const fs::path& dir) {
      std::ofstream(dir / "KXE.BAS") << text;
      // Set after the writing, since a file created without permissions could not be opened again
      // to fill it.
      fs::permissions(dir / "KXE.BAS", perms);
      return std::unique_ptr<testing::GuardedFifo>();
    };
  };
  return {
      {"Fifo",
       [](const fs::path& dir) { return std::make_unique<testing::GuardedFifo>(dir / "KXE.BAS"); },
       EndReason::UnreadableFile},
      // Found whatever its spelling, like a file.
      {"Directory",
       [](const fs::path& dir) {
         // The name is in small letters, yet the message must still say KXE.BAS.
         fs::create_directory(dir / "kxe.bas");
         return std::unique_ptr<testing::GuardedFifo>();
       },
       EndReason::UnreadableFile},
      {"LinkToADevice",
       [](const fs::path& dir) {
         fs::create_symlink("/dev/null", dir / "KXE.BAS");
         return std::unique_ptr<testing::GuardedFifo>();
       },
       EndReason::UnreadableFile},
      {"FileWithoutReadPermission", file("x", fs::perms::none), EndReason::UnreadableFile, false,
       true},
      {"EmptyFile", file("", fs::perms::owner_read | fs::perms::owner_write),
       EndReason::MissingFile, true},
      {"EmptyFileWithoutReadPermission", file("", fs::perms::none), EndReason::MissingFile, true,
       true},
  };
}

class StandInTest : public ::testing::TestWithParam<StandIn> {};

TEST_P(StandInTest, IsNamedInTheStartUpMessage) {
  const StandIn& c = GetParam();
  if (c.needs_non_root && ::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  CheckFixture f;
  // The fixture's regular file has to go first, or the FIFO, link or directory could not take its
  // place.
  fs::remove(f.dir.path() / "KXE.BAS");
  const auto fifo = c.put(f.dir.path());
  const std::optional<ProgramEnd> end = f.Check();
  if (fifo) {
    EXPECT_FALSE(fifo->Released()) << "the check waited on the FIFO";
  }
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->reason, c.reason);
  EXPECT_EQ(end->detail, "KXE.BAS");
  EXPECT_EQ(f.Shown(), c.reason == EndReason::MissingFile ? MissingMessage("KXE.BAS")
                                                          : UnreadableMessage("KXE.BAS"));
  // Stops here on a wrong count, so that index 3 below is valid. That run is the name: "File "
  // fills columns 1 to 5 of row 3, so it starts at column 6.
  ASSERT_EQ(f.recorder.texts.size(), 5u);
  EXPECT_EQ(f.recorder.texts[3].row, 3);
  EXPECT_EQ(f.recorder.texts[3].column, 6);
  EXPECT_EQ(f.platform.beeps(), 1);
  // The message uses colours 14 and 6, and the text colour must be 15 afterwards.
  EXPECT_EQ(f.game.screen.text_colour(), 15);
  std::error_code ec;
  // symlink_status looks at the link itself rather than its target; the second test finds the
  // directory in small letters.
  const bool still_there = fs::exists(fs::symlink_status(f.dir.path() / "KXE.BAS", ec)) ||
                           fs::exists(f.dir.path() / "kxe.bas");
  EXPECT_EQ(still_there, !c.removed);
}

INSTANTIATE_TEST_SUITE_P(InPlaceOfAFile, StandInTest, ::testing::ValuesIn(StandIns()),
                         [](const auto& param_info) { return param_info.param.name; });

TEST(RequiredFiles, AllPresentPassesSilently) {
  CheckFixture f;
  EXPECT_FALSE(f.Check().has_value());
  EXPECT_TRUE(f.recorder.texts.empty());
  EXPECT_EQ(f.platform.beeps(), 0);
}

// Whatever is wrong with it, the first file in list order that is not right
// is the one named.
TEST(RequiredFiles, TheFirstBadFileInListOrderIsNamed) {
  {
    // PYS.BAS is absent and RYE.BAS is a FIFO; the earlier entry decides both the name and the
    // reason.
    CheckFixture f;
    fs::remove(f.dir.path() / "PYS.BAS");
    fs::remove(f.dir.path() / "RYE.BAS");
    testing::GuardedFifo fifo(f.dir.path() / "RYE.BAS");
    const std::optional<ProgramEnd> end = f.Check();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->reason, EndReason::MissingFile);
    EXPECT_EQ(end->detail, "PYS.BAS");
  }
  {
    // The reverse order of faults: the unreadable entry comes before the missing one. The name is
    // reported in capitals although the directory is spelled Warning.Grf.
    CheckFixture f;
    fs::remove(f.dir.path() / "Warning.Grf");
    fs::create_directory(f.dir.path() / "Warning.Grf");
    fs::remove(f.dir.path() / "PYS.BAS");
    const std::optional<ProgramEnd> end = f.Check();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->reason, EndReason::UnreadableFile);
    EXPECT_EQ(end->detail, "WARNING.GRF");
    EXPECT_EQ(f.Shown(), UnreadableMessage("WARNING.GRF"));
  }
}

}  // namespace
}  // namespace brax
