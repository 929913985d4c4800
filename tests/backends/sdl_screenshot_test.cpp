#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "backends/sdl/screenshot.hpp"
#include "output/png_writer.hpp"
#include "png_reader.hpp"
#include "shell/places.hpp"
#include "temp_dir.hpp"

namespace brax::sdl {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so a comparison of two files needs one of them known to exist.
std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PicturesFolder, ReadFromUserDirsAsTheShellWould) {
  struct Case {
    const char* text;
    const char* folder;  // nullptr: none
  };
  // Home is given as /home/p, so $HOME/Bilder must come out as /home/p/Bilder. When the key
  // appears twice the later line wins, as a second shell assignment would.
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/p/Pictures"},
      {"# made by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/home/p/Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/shots\"", "/srv/shots"},
      {"  XDG_PICTURES_DIR=$HOME/Unquoted\n", "/home/p/Unquoted"},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\"\"\n", "/home/p/My \"Shots\""},
      {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/p/B"},
      // Switched off: the home folder itself.
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", nullptr},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", nullptr},
      // Not allowed by the format.
      {"XDG_PICTURES_DIR=\"Pictures\"\n", nullptr},
      {"XDG_PICTURES_DIR=\"$HOMEWARD/x\"\n", nullptr},
      {"# XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", nullptr},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<fs::path> found = PicturesFolderFrom(c.text, "/home/p");
    if (c.folder) {
      // ASSERT leaves the test here, so the next line never dereferences an empty optional.
      ASSERT_TRUE(found.has_value()) << c.text;
      EXPECT_EQ(*found, fs::path(c.folder)) << c.text;
    } else {
      // The streamed part is evaluated only when the expectation fails, and then there is a value
      // to print.
      EXPECT_FALSE(found.has_value()) << c.text << " gave " << found->string();
    }
  }
}

// A home, its user-dirs.dirs and a save folder, all in a folder of the test's own.
class ScreenshotFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = dir_.path() / "home";
    fs::create_directories(home_ / ".config");
    fallback_ = dir_.path() / "saves";
    fs::create_directories(fallback_);
    places_ = {home_ / ".config" / "user-dirs.dirs", home_, fallback_};
  }
  void UserDirs(const fs::path& config, const std::string& text) {
    fs::create_directories(config);
    std::ofstream(config / "user-dirs.dirs") << text;
  }

  brax::testing::TempDir dir_;
  fs::path home_, fallback_;
  ScreenshotPlaces places_;
};

TEST_F(ScreenshotFolderTest, ThePicturesFolderIsMadeWhenMissing) {
  UserDirs(home_ / ".config", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
  EXPECT_EQ(ScreenshotFolder(places_), home_ / "Pictures");
  EXPECT_TRUE(fs::is_directory(home_ / "Pictures"));
}

TEST_F(ScreenshotFolderTest, TheSaveFolderWhenNoneIsNamedOrItCannotBeMade) {
  EXPECT_EQ(ScreenshotFolder(places_), fallback_);  // no user-dirs.dirs
  UserDirs(home_ / ".config", "XDG_PICTURES_DIR=\"$HOME/\"\n");
  EXPECT_EQ(ScreenshotFolder(places_), fallback_);  // switched off
  std::ofstream(home_ / "file") << "x";
  UserDirs(home_ / ".config", "XDG_PICTURES_DIR=\"$HOME/file/Pictures\"\n");
  EXPECT_EQ(ScreenshotFolder(places_), fallback_);  // cannot be made
}

// The pictures folder comes from the places the game found at its start,
// with the one home of the saves and the settings, never from HOME read
// again (which is set here to a relative path that would fool it).
TEST_F(ScreenshotFolderTest, ThePicturesTakeTheHomeOfTheSavesAndTheSettings) {
  const fs::path d = dir_.path();
  fs::create_directories(d / "cwd");
  UserDirs(home_ / ".config", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
  UserDirs(d / "pw" / ".config", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  UserDirs(d / "config", "XDG_PICTURES_DIR=\"$HOME/Config\"\n");
  UserDirs(d / "config-abs", "XDG_PICTURES_DIR=\"" + (d / "shots").string() + "\"\n");
  struct Case {
    const char* name;
    std::string home, passwd_home, xdg_config_home;
    fs::path folder;
  };
  const Case cases[] = {
      {"absolute HOME", home_.string(), "", "", home_ / "Pictures"},
      {"relative HOME, the user database's home", "home", (d / "pw").string(), "",
       d / "pw" / "Bilder"},
      {"empty HOME, the user database's home", "", (d / "pw").string(), "", d / "pw" / "Bilder"},
      {"XDG_CONFIG_HOME holds user-dirs.dirs", home_.string(), "", (d / "config").string(),
       home_ / "Config"},
      {"relative XDG_CONFIG_HOME is ignored", home_.string(), "", "config", home_ / "Pictures"},
      {"no home: $HOME entries give way to the saves", "home", "", (d / "config").string(),
       fallback_},
      {"no home: an absolute entry still counts", "home", "relative", (d / "config-abs").string(),
       d / "shots"},
  };
  const char* const old_home = std::getenv("HOME");
  const std::string kept_home = old_home ? old_home : "";
  const fs::path kept_current = fs::current_path();
  fs::current_path(d);
  ::setenv("HOME", "home", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Environment env;
    env.current = d / "cwd";
    env.home = c.home;
    env.passwd_home = c.passwd_home;
    env.xdg_config_home = c.xdg_config_home;
    CommandLine line;
    line.saves = fallback_;
    const Places places = FindPlaces(line, env);
    EXPECT_EQ(places.trouble, "");
    EXPECT_EQ(ScreenshotFolder(ScreenshotPlacesFor(places)), c.folder);
  }
  fs::current_path(kept_current);
  if (old_home) {
    ::setenv("HOME", kept_home.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
}

TEST(ScreenshotNames, StampedWithTheLocalTime) {
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, so month 2 is March. The single-digit fields check
  // the zero padding: 9:05:03 becomes 090503.
  local.tm_year = 2026 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 7;
  local.tm_hour = 9;
  local.tm_min = 5;
  local.tm_sec = 3;
  EXPECT_EQ(ScreenshotStem(local), "brax-20260307-090503");
}

TEST(ScreenshotNames, NeverTakesANameThatIsThere) {
  brax::testing::TempDir dir;
  const fs::path d = dir.path();
  std::ofstream(d / "brax-1.png") << "mine";
  std::ofstream(d / "brax-1-2-4x3.png") << "mine too";
  std::string error;
  // A number is usable only if both names of the pair are free: the plain stem fails on its first
  // name, -2 on its 4x3 name, and -3 is the first with neither taken.
  const std::optional<ScreenshotFiles> files = ReserveScreenshotFiles(d, "brax-1", error);
  ASSERT_TRUE(files.has_value()) << error;
  // brax-1 is half taken, brax-1-2 half taken: both passed over.
  EXPECT_EQ(files->picture, d / "brax-1-3.png");
  EXPECT_EQ(files->picture43, d / "brax-1-3-4x3.png");
  EXPECT_EQ(Bytes(d / "brax-1.png"), "mine");
  EXPECT_EQ(Bytes(d / "brax-1-2-4x3.png"), "mine too");
  // A pair given up halfway must leave no stray file behind for its free half.
  EXPECT_FALSE(fs::exists(d / "brax-1-4x3.png"));
  EXPECT_FALSE(fs::exists(d / "brax-1-2.png"));
  // No picture has been written to the -3 files yet, but their names already count as taken, so
  // the next pair is -4.
  const std::optional<ScreenshotFiles> next = ReserveScreenshotFiles(d, "brax-1", error);
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(next->picture, d / "brax-1-4.png");
}

TEST(ScreenshotNames, AFolderThatTakesNoFilesSaysWhy) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  brax::testing::TempDir dir;
  // Mode 0500 lets the owner list and enter the folder but not create files in it. The write
  // permission is given back at the end of the test.
  fs::create_directories(dir.path() / "locked");
  ::chmod((dir.path() / "locked").c_str(), 0500);
  std::string error;
  EXPECT_FALSE(ReserveScreenshotFiles(dir.path() / "locked", "brax-1", error).has_value());
  EXPECT_FALSE(error.empty());
  ::chmod((dir.path() / "locked").c_str(), 0700);
}

// A mode-8 page: columns alternately colour 1 and 15, and every other row
// colour 4.
struct Mode8Page {
  Palette palette{};
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(640 * 200);
  Mode8Page() {
    // Palette levels run from 0 to 63 and are widened to 0 to 255 in the picture: 42 becomes 170
    // and 63 becomes 255.
    palette[1] = {0, 0, 42};
    palette[4] = {42, 0, 0};
    palette[15] = {63, 63, 63};
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 640; ++x) {
        pixels[static_cast<std::size_t>(y) * 640 + x] = y % 2 ? 4 : (x % 2 ? 15 : 1);
      }
    }
  }
  // The view points into this object's pixels and palette, so the page must outlive it.
  FrameView View() const { return FrameView{8, 640, 200, pixels.data(), &palette}; }
};

TEST(ScreenshotPicture, FourByThreeKeepsEveryRowWholeAndAveragesColumns) {
  const Mode8Page page;
  const std::vector<std::uint8_t> rgb = FrameRgbAt(page.View(), {800, 600});
  ASSERT_EQ(rgb.size(), 800u * 600 * 3);
  // Gives the first of the three bytes of a pixel, in the order red, green, blue.
  const auto at = [&](int x, int y) { return &rgb[(static_cast<std::size_t>(y) * 800 + x) * 3]; };
  for (int row = 0; row < 200; ++row) {
    for (int x = 0; x < 800; ++x) {
      // Three picture rows for each of the page's rows, all alike.
      ASSERT_EQ(std::memcmp(at(x, row * 3), at(x, row * 3 + 1), 3), 0) << x << "," << row;
      ASSERT_EQ(std::memcmp(at(x, row * 3), at(x, row * 3 + 2), 3), 0) << x << "," << row;
    }
  }
  // Red rows stay pure red. A picture column is 0.8 of the page's: column 0
  // lies inside the first (blue) one, column 1 covers 0.2 blue and 0.6 white.
  EXPECT_EQ(at(100, 3)[0], 170);
  EXPECT_EQ(at(100, 3)[2], 0);
  EXPECT_EQ(at(0, 0)[0], 0);
  EXPECT_EQ(at(0, 0)[2], 170);
  // Of the 0.8 covered, a quarter is blue and three quarters white: red and green are 0.75 * 255 =
  // 191.25, blue is 0.25 * 170 + 0.75 * 255 = 233.75, each rounded to the nearest.
  EXPECT_EQ(at(1, 0)[0], 191);
  EXPECT_EQ(at(1, 0)[1], 191);
  EXPECT_EQ(at(1, 0)[2], 234);
  // A 4:3 mode is its own picture.
  Palette palette{};
  palette[2] = {0, 42, 0};
  std::vector<std::uint8_t> pixels(640 * 480, 2);
  const std::vector<std::uint8_t> same =
      FrameRgbAt(FrameView{12, 640, 480, pixels.data(), &palette}, {640, 480});
  // Steps over whole pixels and looks at the green byte, 42 widened to 170. With equal sizes
  // nothing may be mixed or shifted.
  for (std::size_t i = 0; i < same.size(); i += 3) ASSERT_EQ(same[i + 1], 170) << i;
}

TEST_F(ScreenshotFolderTest, SavesThePageAsTheRunnerDoesAndAtFourByThree) {
  const Mode8Page page;
  std::tm local{};
  local.tm_year = 126;
  local.tm_mday = 1;
  const std::string said = SaveScreenshot(page.View(), places_, local);
  const fs::path picture = fallback_ / "brax-20260101-000000.png";
  const fs::path picture43 = fallback_ / "brax-20260101-000000-4x3.png";
  EXPECT_EQ(said, "brax: screenshot saved as " + picture.string() + " and " + picture43.string());
  // The bytes of the runner's own picture of the same frame.
  ASSERT_TRUE(WritePng(dir_.path() / "runner.png", page.View()));
  EXPECT_EQ(Bytes(picture), Bytes(dir_.path() / "runner.png"));
  const std::optional<brax::testing::RgbImage> wide = brax::testing::ReadPng(picture43);
  ASSERT_TRUE(wide.has_value());
  EXPECT_EQ(wide->width, 800);
  EXPECT_EQ(wide->height, 600);
  EXPECT_EQ(wide->rgb, FrameRgbAt(page.View(), {800, 600}));
  // A second shot in the same second takes the next names.
  const std::string again = SaveScreenshot(page.View(), places_, local);
  EXPECT_NE(again.find("brax-20260101-000000-2.png"), std::string::npos) << again;
  EXPECT_EQ(Bytes(picture), Bytes(dir_.path() / "runner.png"));
}

// Someone else who may write in the folder swaps a file just made for a link
// to a file of the player's: the picture still goes into the file made, the
// player's file keeps its bytes, and the shot is told as not saved.
TEST_F(ScreenshotFolderTest, AFileSwappedForALinkIsNeitherFollowedNorCalledSaved) {
  const Mode8Page page;
  ASSERT_TRUE(WritePng(dir_.path() / "runner.png", page.View()));
  std::tm local{};
  local.tm_year = 126;
  local.tm_mday = 1;
  for (const bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "the 4:3 picture swapped" : "the picture swapped");
    const fs::path victim = dir_.path() / "victim";
    std::ofstream(victim, std::ios::trunc) << "the player's own file";
    const fs::path aside = dir_.path() / "made.png";
    fs::path swapped, other;
    const std::string said =
        SaveScreenshot(page.View(), places_, local, [&](const ScreenshotFiles& files) {
          swapped = wide ? files.picture43 : files.picture;
          other = wide ? files.picture : files.picture43;
          fs::rename(swapped, aside);
          fs::create_symlink(victim, swapped);
        });
    EXPECT_EQ(Bytes(victim), "the player's own file");
    if (wide) {
      const std::optional<brax::testing::RgbImage> made = brax::testing::ReadPng(aside);
      ASSERT_TRUE(made.has_value());
      EXPECT_EQ(made->width, 800);
    } else {
      EXPECT_EQ(Bytes(aside), Bytes(dir_.path() / "runner.png"));
    }
    EXPECT_EQ(said, "brax: screenshot not saved: " + swapped.string() +
                        " was replaced by another file while the picture was written");
    EXPECT_TRUE(fs::is_symlink(swapped));  // another's name is left alone
    EXPECT_FALSE(fs::exists(other));       // and no half of the shot stays
    fs::remove(swapped);
  }
}

TEST_F(ScreenshotFolderTest, NothingToSaveWithoutAPicture) {
  std::tm local{};
  EXPECT_EQ(SaveScreenshot(FrameView{}, places_, local), "brax: no picture on the screen to save");
  EXPECT_TRUE(fs::is_empty(fallback_));
}

}  // namespace
}  // namespace brax::sdl
