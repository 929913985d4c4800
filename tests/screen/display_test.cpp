/*
 * Checks what the screen keeps and what it resets when modes, pages and pictures change, from
 * single pixels up to presenting a frame. The first tests drive ScreenOps over a headless platform
 * and read the result back through its pixels, palette, pen and cursor. The block file tests put
 * real files, or things that only look like files, into a temporary folder and load them by name.
 * The Display tests use a fake platform that counts presents, to pin down when a picture has to be
 * shown again. The last ones run one long drawing script with and without pixels and require the
 * same answers and observer events from both.
 */
#include "screen/display.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/headless_platform.hpp"
#include "fake_platform.hpp"
#include "screen/screen_ops.hpp"
#include "support/guarded_fifo.hpp"
#include "temp_dir.hpp"

namespace brax {
namespace {

class DisplayTest : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  // Built from the platform, so it has to be declared after it: members are constructed in order
  // of declaration and destroyed in reverse.
  ScreenOps screen{platform};

  bool PageBlank(int page) {
    auto pixels = screen.page(page);
    return std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t p) { return p == 0; });
  }
};

TEST_F(DisplayTest, SameModeAndPagesChangesNothing) {
  screen.SetScreen(12, 0, 0);
  screen.PlotPixel(10, 10, 5);
  // In mode 12 the value packs three levels, red in the low byte, then green, then blue: 63 is
  // full red and gives {63, 0, 0}.
  screen.SetPaletteEntry(5, 63);
  screen.MoveCursor(4, 7);
  // The same mode, active page and visible page as before: picture, palette and cursor must all
  // survive the repeated call.
  screen.SetScreen(12, 0, 0);
  EXPECT_EQ(screen.PixelAt(10, 10, 0), 5);
  EXPECT_EQ(screen.palette()[5], (Rgb{63, 0, 0}));
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_EQ(screen.cursor_column(), 7);
}

TEST_F(DisplayTest, SameModeOtherPagesKeepsEveryPicture) {
  screen.SetScreen(7, 0, 0);
  screen.PlotPixel(3, 4, 9);
  screen.SetTextColour(3);
  // In mode 7 the value is a colour number, not packed levels: 14 comes back as {63, 63, 21}.
  screen.SetPaletteEntry(2, 14);
  // The second argument is the page drawn on and the third the page shown, so the next pixel goes
  // to page 1 while page 0 stays visible.
  screen.SetScreen(7, 1, 0);
  screen.PlotPixel(5, 6, 11);
  EXPECT_EQ(screen.PixelAt(3, 4, 0), 9);
  EXPECT_EQ(screen.PixelAt(5, 6, 1), 11);
  EXPECT_EQ(screen.PixelAt(5, 6, 0), 0);
  EXPECT_EQ(screen.visible_page(), 0);
  EXPECT_EQ(screen.text_colour(), 3);
  EXPECT_EQ(screen.palette()[2], (Rgb{63, 63, 21}));
}

TEST_F(DisplayTest, AnotherModeResetsEverything) {
  screen.SetScreen(7, 0, 0);
  screen.PlotPixel(3, 4, 9);
  screen.SetTextColour(3);
  screen.SetPaletteEntry(2, 14);
  screen.MoveCursor(5, 5);
  screen.pen().scale = 12;
  // A different mode discards pictures, palette, text colour, cursor and pen together, on both
  // pages and not just the active one.
  screen.SetScreen(8, 1, 0);
  EXPECT_EQ(screen.mode_info().width, 640);
  EXPECT_TRUE(PageBlank(0));
  EXPECT_TRUE(PageBlank(1));
  EXPECT_EQ(screen.palette()[2], (Rgb{0, 42, 0}));
  EXPECT_EQ(screen.text_colour(), 15);
  EXPECT_EQ(screen.pen().colour, 15);
  EXPECT_EQ(screen.pen().scale, 0);
  // Pen positions count 256ths of a pixel. The pen starts in the middle of pixel 320, half of the
  // 640 columns: 320 * 256 + 128 = 82048. The row is found likewise from half of 200.
  EXPECT_EQ(screen.pen().x, (320 << 8) | 128);
  EXPECT_EQ(screen.pen().y, (100 << 8) | 128);
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.active_page(), 1);
}

TEST_F(DisplayTest, ClearScreenResetsCursorAndPenButNotColours) {
  screen.SetScreen(12, 0, 0);
  screen.SetTextColour(4);
  screen.pen().colour = 9;
  screen.pen().scale = 12;
  screen.pen().has_angle = true;
  screen.SetPaletteEntry(3, 30);
  screen.PlotPixel(1, 1, 4);
  screen.MoveCursor(9, 9);
  // Position, scale and angle belong to the picture and start over; the text colour, the pen's
  // colour and the palette belong to the mode and stay.
  screen.ClearScreen();
  EXPECT_TRUE(PageBlank(0));
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_EQ(screen.pen().scale, 0);
  EXPECT_FALSE(screen.pen().has_angle);
  EXPECT_EQ(screen.pen().colour, 9);
  EXPECT_EQ(screen.text_colour(), 4);
  EXPECT_EQ(screen.palette()[3], (Rgb{30, 0, 0}));
}

TEST_F(DisplayTest, ChangeModeTwiceClearsButKeepsPalette) {
  screen.ChangeMode(12);
  // Blue sits in the third byte, so 50 * 65536 is {0, 0, 50}.
  screen.SetPaletteEntry(4, 50 * 65536);
  screen.PlotPixel(2, 2, 4);
  // ScreenMode already says 12, so this call clears the picture. Unlike a change of mode it leaves
  // the palette alone, which is why entry 4 is still blue.
  screen.ChangeMode(12);
  EXPECT_TRUE(PageBlank(0));
  EXPECT_EQ(screen.palette()[4], (Rgb{0, 0, 50}));
  EXPECT_EQ(screen.ScreenMode, 12);
}

TEST_F(DisplayTest, ChangeModeWithStaleScreenModeKeepsThePicture) {
  screen.SetScreen(12, 0, 0);
  screen.PlotPixel(2, 2, 4);
  // ScreenMode is a plain field that can disagree with the mode the screen is really in. Saying 8
  // sends ChangeMode down the path for a new mode instead of the one that clears.
  screen.ScreenMode = 8;
  screen.ChangeMode(12);  // SetScreen into the current mode and pages: nothing happens
  EXPECT_EQ(screen.PixelAt(2, 2, 0), 4);
}

TEST_F(DisplayTest, CopyPageCopiesEveryPixel) {
  // Page 1 is drawn on and page 0 is shown, so whatever page 0 holds afterwards came from the
  // copy. The two opposite corners show that it ran from the first pixel to the last.
  screen.SetScreen(8, 1, 0);
  screen.DrawLine(0, 0, 639, 199, 14, LineKind::FilledBox);
  screen.CopyPage(1, 0);
  EXPECT_EQ(screen.PixelAt(639, 199, 0), 14);
  EXPECT_EQ(screen.PixelAt(0, 0, 0), 14);
}

TEST_F(DisplayTest, LinesAndBoxes) {
  screen.SetScreen(12, 0, 0);
  // Drawn from the lower right to the upper left, so the ends may come in either order; both end
  // pixels belong to the line.
  screen.DrawLine(10, 10, 5, 5, 3);
  for (int i = 5; i <= 10; ++i) EXPECT_EQ(screen.PixelAt(i, i, 0), 3) << i;
  screen.DrawLine(20, 20, 30, 25, 6, LineKind::Box);
  EXPECT_EQ(screen.PixelAt(20, 22, 0), 6);
  EXPECT_EQ(screen.PixelAt(30, 25, 0), 6);
  // Inside the outline: a Box leaves its interior alone, where a FilledBox would have painted it.
  EXPECT_EQ(screen.PixelAt(25, 22, 0), 0);
  screen.DrawLine(-5, -5, 2, 2, 7, LineKind::FilledBox);  // clipped, no error
  EXPECT_EQ(screen.PixelAt(0, 0, 0), 7);
  EXPECT_EQ(screen.PixelAt(2, 2, 0), 7);
}

TEST_F(DisplayTest, FloodFillStopsAtBorderAndPaintsOtherColours) {
  screen.SetScreen(12, 0, 0);
  screen.DrawLine(10, 10, 20, 20, 4, LineKind::Box);
  screen.PlotPixel(15, 15, 9);  // another colour inside is painted over
  // Paints with 2 until it meets colour 4. The box runs from 10 to 20, so 19,19 is the far corner
  // of its inside. The 9 in the middle is no obstacle, as only the border colour stops the fill.
  screen.FloodFill(12, 12, 2, 4);
  EXPECT_EQ(screen.PixelAt(15, 15, 0), 2);
  EXPECT_EQ(screen.PixelAt(19, 19, 0), 2);
  EXPECT_EQ(screen.PixelAt(10, 10, 0), 4);
  EXPECT_EQ(screen.PixelAt(25, 25, 0), 0);
  screen.FloodFill(10, 10, 5, 4);  // starting on the border does nothing
  EXPECT_EQ(screen.PixelAt(10, 10, 0), 4);
}

TEST_F(DisplayTest, CircleLooksRoundThroughTheAspect) {
  screen.SetScreen(8, 0, 0);
  screen.DrawCircle(100, 100, 40, 5);
  // The horizontal radius isn't scaled: 100 + 40 = 140 and 100 - 40 = 60.
  EXPECT_EQ(screen.PixelAt(140, 100, 0), 5);
  EXPECT_EQ(screen.PixelAt(60, 100, 0), 5);
  // 40 * 107/256 = 16.7: the vertical radius is 17 pixels.
  EXPECT_EQ(screen.PixelAt(100, 83, 0), 5);
  EXPECT_EQ(screen.PixelAt(100, 117, 0), 5);
}

TEST_F(DisplayTest, ExclusiveOrPasteTwiceRestoresThePage) {
  screen.SetScreen(12, 0, 0);
  for (int x = 0; x < 40; ++x) screen.DrawLine(x, 0, x, 30, x % 16);
  // The size is asked for by width and height, the grab by corners: columns 0 to 10 are 11 and
  // rows 0 to 20 are 21.
  ImageBuffer drop(ImageBufferBytes(11, 21));
  screen.GrabImage(0, 0, 10, 20, drop);
  EXPECT_EQ(drop[0], 11);
  EXPECT_EQ(drop[2], 21);
  std::vector<std::uint8_t> before(screen.page(0).begin(), screen.page(0).end());
  // Thirteen columns along, the stripes no longer line up with the grabbed ones. Image column 1
  // holds 1 and lands on column 14, which holds 14: 14 ^ 1 = 15, and the second paste gives 15 ^ 1
  // = 14 again.
  screen.PasteImage(13, 5, drop, PasteRule::Xor);
  EXPECT_NE(std::vector<std::uint8_t>(screen.page(0).begin(), screen.page(0).end()), before);
  screen.PasteImage(13, 5, drop, PasteRule::Xor);
  EXPECT_EQ(std::vector<std::uint8_t>(screen.page(0).begin(), screen.page(0).end()), before);
}

TEST_F(DisplayTest, GrabThenReplacePasteCopiesAttributes) {
  screen.SetScreen(7, 0, 0);
  for (int x = 0; x < 9; ++x) screen.PlotPixel(x, 0, x + 1);
  ImageBuffer image(ImageBufferBytes(9, 1));
  screen.GrabImage(8, 0, 0, 0, image);  // corners in any order
  // Nine pixels need two bytes in each of the four planes; with one row and the four header bytes
  // that is 12.
  ASSERT_EQ(image.size(), 4u + 4u * 2u);
  // Plane 0 of 1..9: bits of 1,3,5,7,9 set; the bits past the width are 0.
  EXPECT_EQ(image[4], 0b10101010);
  // The ninth pixel has colour 9, which is odd, so its plane 0 bit is set; it stands alone in the
  // top bit of the second byte.
  EXPECT_EQ(image[5], 0b10000000);
  screen.PasteImage(100, 50, image, PasteRule::Replace);
  for (int x = 0; x < 9; ++x) EXPECT_EQ(screen.PixelAt(100 + x, 50, 0), x + 1);
}

TEST_F(DisplayTest, ProgrammingErrorsStopWithIllegalFunctionCall) {
  screen.SetScreen(12, 0, 0);
  // Room for the header and nothing else; a 6 x 6 image needs 4 + 4 planes * 6 rows * 1 byte = 28.
  ImageBuffer small(4);
  // The calls run one after another on the same screen in mode 12, and the limits they overstep
  // are that mode's: one page, palette entries 0 to 15, levels up to 63, 30 rows and 80 columns.
  const std::vector<std::function<void()>> faults = {
      [&] { screen.SetScreen(12, 1, 0); },    [&] { screen.SetScreen(9, 0, 0); },
      [&] { screen.SetPaletteEntry(16, 0); }, [&] { screen.SetPaletteEntry(1, 64); },
      [&] { screen.CopyPage(0, 0); },         [&] { screen.GrabImage(0, 0, 5, 5, small); },
      [&] { screen.MoveCursor(31, 1); },      [&] { screen.MoveCursor(1, 81); },
  };
  for (std::size_t i = 0; i < faults.size(); ++i) {
    try {
      faults[i]();
      // Reached only if the call returned; without it a fault that goes unnoticed would count as a
      // pass.
      ADD_FAILURE() << "case " << i << " did not stop";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.reason, EndReason::Error) << i;
      EXPECT_EQ(end.detail, "Illegal function call") << i;
    }
  }
  screen.SetScreen(8, 0, 0);
  // Mode 8 takes colour numbers 0 to 15, so 16 is refused here, although in mode 12 it would be an
  // acceptable level of red.
  EXPECT_THROW(screen.SetPaletteEntry(1, 16), ProgramEnd);
}

class BlockFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name of the running test is part of the folder's name, so tests of this fixture running
    // side by side don't load or delete each other's files.
    dir = std::filesystem::temp_directory_path() /
          ("brax-block-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const std::string& name, std::vector<std::uint8_t> data) {
    std::ofstream out(dir / name, std::ios::binary);
    // Seven bytes come before the data, and the last two are its length, low byte first: 3 bytes
    // give 3, 0 and 300 would give 44, 1. LoadBlock must not hand any of them to the buffer.
    const std::uint8_t header[7] = {0xFD,
                                    0,
                                    0xA0,
                                    0,
                                    0,
                                    static_cast<std::uint8_t>(data.size()),
                                    static_cast<std::uint8_t>(data.size() >> 8)};
    out.write(reinterpret_cast<const char*>(header), 7);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
  }
  std::filesystem::path dir;
  HeadlessPlatform platform;
};

TEST_F(BlockFileTest, NameWithoutExtensionGetsBasAndCaseIsIgnored) {
  Write("KXS.BAS", {1, 2, 3});
  Write("Warning.grf", {9, 8});
  ScreenOps screen(platform, dir);
  // The filler shows which bytes were written. A file shorter than the buffer must leave the tail
  // as it was, not clear it.
  std::vector<std::uint8_t> buffer(5, 0xEE);
  screen.LoadBlock("KXS", buffer);
  EXPECT_EQ(buffer, (std::vector<std::uint8_t>{1, 2, 3, 0xEE, 0xEE}));
  screen.LoadBlock("kxs", buffer);  // another spelling of the same file
  EXPECT_EQ(buffer[0], 1);
  // This name already has an extension, so nothing is appended, and it matches Warning.grf on disk
  // in spite of the case.
  screen.LoadBlock("WARNING.GRF", buffer);
  EXPECT_EQ(buffer[0], 9);
  EXPECT_EQ(buffer[1], 8);
}

TEST_F(BlockFileTest, LongFileReadsOnlyWhatTheBufferHolds) {
  Write("long.bin", {1, 2, 3, 4, 5, 6});
  ScreenOps screen(platform, dir);
  // The header announces six bytes and the buffer has four. The buffer's size wins, or the load
  // would write past its end.
  std::vector<std::uint8_t> buffer(4);
  screen.LoadBlock("long.bin", buffer);
  EXPECT_EQ(buffer, (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST_F(BlockFileTest, MissingFileStopsWithFileNotFound) {
  ScreenOps screen(platform, dir);
  std::vector<std::uint8_t> buffer(4);
  try {
    screen.LoadBlock("PXS", buffer);
    ADD_FAILURE() << "no stop";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.detail, "File not found");
  }
  // A name that climbs out of the folder ends the program as well; just the type of the exception
  // is checked here, not its detail.
  EXPECT_THROW(screen.LoadBlock("../PXS.BAS", buffer), ProgramEnd);
}

// What stands where KXS.BAS should be.
struct BlockStandIn {
  std::string name;
  std::function<std::unique_ptr<testing::GuardedFifo>(const std::filesystem::path& dir)> put;
  bool needs_non_root = false;
};

void PrintTo(const BlockStandIn& c, std::ostream* os) { *os << c.name; }

class UnreadableBlockFileTest : public ::testing::TestWithParam<BlockStandIn> {};

TEST_P(UnreadableBlockFileTest, StopsWithoutWaitingAndNamesIt) {
  const BlockStandIn& c = GetParam();
  if (c.needs_non_root && ::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  testing::TempDir dir("brax-block");
  // The guard has to stay alive while LoadBlock runs, so it is held here for the rest of the test.
  const auto fifo = c.put(dir.path());
  HeadlessPlatform platform;
  ScreenOps screen(platform, dir.path());
  std::vector<std::uint8_t> buffer(4, 0xEE);
  std::optional<ProgramEnd> stop;
  try {
    screen.LoadBlock("kxs", buffer);
  } catch (const ProgramEnd& end) {
    stop = end;
  }
  if (fifo) {
    // Checked before the ASSERT below, which ends the test when nothing stopped; a wait on the
    // FIFO is then still reported.
    EXPECT_FALSE(fifo->Released()) << "LoadBlock waited on the FIFO";
  }
  ASSERT_TRUE(stop.has_value()) << "no stop";
  EXPECT_EQ(stop->reason, EndReason::UnreadableFile);
  // The request was "kxs", but the message carries the upper-case name with its extension. The
  // reason tells this apart from a missing file, which is an ordinary error.
  EXPECT_EQ(stop->detail, "KXS.BAS");
  EXPECT_EQ(buffer, std::vector<std::uint8_t>(4, 0xEE));
}

INSTANTIATE_TEST_SUITE_P(
    InPlaceOfTheFile, UnreadableBlockFileTest,
    ::testing::Values(BlockStandIn{"Fifo",
                                   [](const std::filesystem::path& dir) {
                                     // Opening a FIFO for reading normally blocks until someone
                                     // opens it for writing, so a plain open would hang here.
                                     return std::make_unique<testing::GuardedFifo>(dir / "KXS.BAS");
                                   }},
                      BlockStandIn{"Directory",
                                   [](const std::filesystem::path& dir) {
                                     std::filesystem::create_directory(dir / "KXS.BAS");
                                     return std::unique_ptr<testing::GuardedFifo>();
                                   }},
                      BlockStandIn{"LinkToADevice",
                                   [](const std::filesystem::path& dir) {
                                     // The link leads to a device that yields zeros without end: a
                                     // loader that looks only at whether the open worked would
                                     // take them for a block.
                                     std::filesystem::create_symlink("/dev/zero", dir / "KXS.BAS");
                                     return std::unique_ptr<testing::GuardedFifo>();
                                   }},
                      BlockStandIn{"FileWithoutReadPermission",
                                   [](const std::filesystem::path& dir) {
                                     // The temporary stream closes at the end of this statement,
                                     // so the file is written before its permissions are taken
                                     // away.
                                     std::ofstream(dir / "KXS.BAS") << "x";
                                     std::filesystem::permissions(dir / "KXS.BAS",
                                                                  std::filesystem::perms::none);
                                     return std::unique_ptr<testing::GuardedFifo>();
                                   },
                                   true}),
    [](const auto& param_info) { return param_info.param.name; });

// The display alone: what needs presenting, and when.
TEST(Display, OnlyChangesThePlayerCanSeeNeedPresenting) {
  testing::FakePlatform platform;
  Display display(platform);
  // Draws on page 1 and shows page 0, which makes the next two shapes invisible to the player.
  display.ResetMode(*FindMode(7), 1, 0);
  EXPECT_TRUE(display.dirty()) << "a new mode is a new picture";
  display.PresentIfDirty();
  // The first call left nothing to show, so this one must not present again; the count stays at 1.
  display.PresentIfDirty();
  EXPECT_EQ(platform.presents, 1);
  display.RawLine(0, 0, 10, 0, 9);  // on the hidden page
  display.FilledBox(0, 5, 3, 7, 9);
  EXPECT_FALSE(display.dirty());
  // Now the hidden drawing reaches the visible page, and that is what makes the picture dirty.
  display.CopyPage(1, 0);
  EXPECT_TRUE(display.dirty());
  display.PresentIfDirty();
  EXPECT_EQ(platform.presents, 2);
  EXPECT_EQ(platform.shown[10], 9) << "the copied line is what is shown";
  display.SetColour(3, Rgb{1, 2, 3});
  EXPECT_TRUE(display.dirty());
  // Presenting clears the mark left by the colour change, so the next check can owe its result
  // only to the switch of pages.
  display.Present();
  display.SetPages(0, 1);
  EXPECT_TRUE(display.dirty());
}

TEST(Display, APictureIsShownOnceItHasStayedChangedAWholeFrame) {
  testing::FakePlatform platform;
  Display display(platform);
  display.ResetMode(*FindMode(12), 0, 0);
  // The arguments are the time now and how long a change has to last. Quarters and eighths are
  // exact in binary, so 5.25 - 5.0 meets the 0.25 without rounding.
  display.PresentIfDirtyFor(5.0, 0.25);  // first seen changed
  display.PresentIfDirtyFor(5.125, 0.25);
  EXPECT_EQ(platform.presents, 0);
  display.PresentIfDirtyFor(5.25, 0.25);
  EXPECT_EQ(platform.presents, 1);
  // The next change waits its own frame, counted from when it is first seen.
  display.RawLine(0, 0, 5, 5, 4);
  // Nearly four seconds have passed since the last present, yet this call only starts the wait. An
  // idle stretch doesn't count towards the new frame.
  display.PresentIfDirtyFor(9.0, 0.25);
  EXPECT_EQ(platform.presents, 1);
  display.PresentIfDirtyFor(9.25, 0.25);
  EXPECT_EQ(platform.presents, 2);
}

TEST(Display, ASpriteIsBlittedAsItWasGrabbedAndNothingAroundIt) {
  testing::FakePlatform platform;
  Display display(platform);
  display.ResetMode(*FindMode(12), 0, 0);
  display.FilledBox(0, 0, 639, 479, 3);
  display.RawLine(10, 10, 14, 12, 5);
  display.SetPixel(12, 11, 7);
  // A run is a row and its first and last column, both inclusive, relative to the sprite's origin:
  // {1, 1, 3} covers 11 to 13 of row 11 when grabbed at 10,10.
  const std::vector<SpriteRun> runs{{0, 0, 4}, {1, 1, 3}, {2, 2, 4}};
  Pen pen;
  pen.PlaceAt(14, 12);
  const Sprite sprite = display.GrabSprite(10, 10, runs, DrawStart{}, pen);
  // The sprite keeps the pen relative to its origin: 14 - 10 = 4 and 12 - 10 = 2. It can then be
  // placed anywhere together with the picture.
  EXPECT_EQ(sprite.pen.PixelX(), 4);
  EXPECT_EQ(sprite.pen.PixelY(), 2);
  ASSERT_TRUE(display.SpriteFits(200, 100, sprite));
  display.Blit(200, 100, sprite);
  for (const SpriteRun& run : runs) {
    // Looks one column beyond the widest run on either side. A pixel outside its row's run must
    // keep the background's 3, even inside the sprite's bounding box, such as column 0 of row 1.
    for (int dx = -1; dx <= 5; ++dx) {
      const bool in_run = dx >= run.left && dx <= run.right;
      EXPECT_EQ(display.PixelAt(200 + dx, 100 + run.dy, 0),
                in_run ? display.PixelAt(10 + dx, 10 + run.dy, 0) : 3)
          << "row " << run.dy << " column " << dx;
    }
  }
  // The widest run ends at column 4, and 636 + 4 = 640 is one past the last pixel.
  EXPECT_FALSE(display.SpriteFits(636, 100, sprite)) << "hangs off the right edge";
  display.ResetMode(*FindMode(8), 0, 0);
  EXPECT_FALSE(display.SpriteFits(200, 100, sprite)) << "grabbed in another mode";
}

// What a screen shows but its pixels: the text runs and page events an
// observer sees, and everything the screen answers.
struct Observed : ScreenObserver {
  // Events become plain strings, so two runs can be compared with == and a failure prints readable
  // text, in the order in which things happened.
  std::vector<std::string> events;
  void OnText(int page, int row, int column, int colour, std::string_view text) override {
    events.push_back("text " + std::to_string(page) + " " + std::to_string(row) + " " +
                     std::to_string(column) + " " + std::to_string(colour) + " " +
                     std::string(text));
  }
  void OnScrollUp(int page) override { events.push_back("scroll " + std::to_string(page)); }
  void OnCopyPage(int source, int destination) override {
    events.push_back("copy " + std::to_string(source) + " " + std::to_string(destination));
  }
  void OnClear(int page) override { events.push_back("clear " + std::to_string(page)); }
};

// Every kind of pixel work, then what the screen answers after it.
std::vector<std::string> DrawEverything(ScreenOps& screen) {
  std::vector<std::string> answers;
  // Takes a snapshot of pen, colour, cursor and dirty mark. Calling it after every step places a
  // difference at the step that caused it, not just at the end.
  auto answer = [&](const std::string& what) {
    const Pen& pen = screen.pen();
    answers.push_back(what + ": pen " + std::to_string(pen.x) + "," + std::to_string(pen.y) +
                      " colour " + std::to_string(pen.colour) + " cursor " +
                      std::to_string(screen.CursorRow()) + "," +
                      std::to_string(screen.cursor_column()) + " dirty " +
                      std::to_string(screen.display().dirty()));
  };
  screen.SetScreen(8, 0, 0);
  screen.PrintText("before the clear", Ending::Stay);
  screen.ClearScreen();
  answer("clear");
  screen.SetPaletteEntry(3, 4);
  screen.DrawLine(0, 0, 639, 199, 4, LineKind::Box);
  screen.DrawLine(20, 20, 120, 90, 2, LineKind::FilledBox);
  screen.DrawLine(5, 150, 600, 160, 9);
  answer("lines");
  screen.DrawCircle(300, 100, 40, 14);
  screen.FloodFill(300, 100, 5, 14);
  answer("circle and fill");
  // Twice, so that the second is replayed from the memo.
  for (int i = 0; i < 2; ++i) {
    // The four strokes close a box and bring the pen back to 400,100. BF5 moves to 405,105 without
    // drawing, and P6,11 fills from there up to the box's own colour, so the fill depends on the
    // strokes before it.
    screen.Draw("BM400,100 C11 R30 D30 L30 U30 BF5 P6,11");
    answer("draw string");
  }
  ImageBuffer picture(ImageBufferBytes(10, 20));
  screen.GrabImage(20, 20, 29, 39, picture);
  screen.PasteImage(200, 50, picture, PasteRule::Xor);
  answer("picture");
  const std::vector<SpriteRun> runs{{0, 0, 9}, {1, 0, 9}};
  screen.Draw("BM500,170 C13 R9 D1 L9");
  // The runs match the strokes just drawn: R9 is row 0, columns 0 to 9, and D1 L9 comes back along
  // row 1. The sprite must be cached before it can be blitted under the same key.
  screen.CacheSprite(7, 500, 170, runs, DrawStart{});
  answer("cached " + std::to_string(screen.BlitCached(7, 500, 170, DrawStart{})));
  screen.CopyPage(0, 1);
  screen.SetScreen(8, 1, 0);
  screen.SetTextColour(12);
  // Mode 8 has 25 text rows of 8 pixels, so 32 lines run off the bottom and force page 1 to
  // scroll.
  for (int row = 0; row < 32; ++row)
    screen.PrintText("row " + std::to_string(row), Ending::LineEnd);
  answer("text");
  screen.SetScreen(8, 0, 0);
  for (int n = 0; n < 16; ++n) {
    const Rgb& colour = screen.palette()[n];
    answers.push_back("palette " + std::to_string(colour.r) + " " + std::to_string(colour.g) + " " +
                      std::to_string(colour.b));
  }
  answers.push_back("mode " + std::to_string(screen.mode()) + " pages " +
                    std::to_string(screen.active_page()) + "," +
                    std::to_string(screen.visible_page()));
  return answers;
}

TEST(PixelsOff, NothingIsDrawnAndEverythingElseIsAsWithPixels) {
  HeadlessPlatform drawn_platform, blind_platform;
  ScreenOps drawn(drawn_platform), blind(blind_platform);
  // Switched off before anything is drawn; otherwise the blind pages could hold pixels from
  // earlier calls and fail the blank check below.
  blind.SetPixelsShown(false);
  EXPECT_TRUE(drawn.pixels_shown());
  EXPECT_FALSE(blind.pixels_shown());
  Observed drawn_events, blind_events;
  drawn.SetObserver(&drawn_events);
  blind.SetObserver(&blind_events);
  const std::vector<std::string> drawn_answers = DrawEverything(drawn);
  const std::vector<std::string> blind_answers = DrawEverything(blind);
  // The answers include the dirty mark, so a screen without pixels must still report that its
  // picture has changed.
  EXPECT_EQ(blind_answers, drawn_answers);
  EXPECT_EQ(blind_events.events, drawn_events.events);
  // Two equal lists would also agree if neither had scrolled; this makes sure that the script
  // really got that far.
  EXPECT_NE(std::find(drawn_events.events.begin(), drawn_events.events.end(), "scroll 1"),
            drawn_events.events.end())
      << "the text scrolled";
  auto blank = [](const ScreenOps& screen, int page) {
    const auto pixels = screen.page(page);
    return std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t p) { return p == 0; });
  };
  for (int page = 0; page < 2; ++page) {
    // The counterpart to the blind check: the script does draw on both pages, so an empty blind
    // page means something.
    EXPECT_FALSE(blank(drawn, page)) << "drawn, page " << page;
    EXPECT_TRUE(blank(blind, page)) << "pixels off, page " << page;
  }
}

TEST(PixelsOff, SwitchingForgetsTheSpritesGrabbedMeanwhile) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  screen.SetPixelsShown(false);
  screen.SetScreen(12, 0, 0);
  const std::vector<SpriteRun> runs{{0, 0, 3}};
  screen.Draw("BM100,100 C9 R3");
  screen.CacheSprite(3, 100, 100, runs, DrawStart{});
  // Caching works with pixels off too. It is asserted first because a sprite that was never cached
  // would make the check after the switch pass for the wrong reason.
  ASSERT_TRUE(screen.BlitCached(3, 100, 100, DrawStart{}));
  screen.SetPixelsShown(true);
  EXPECT_FALSE(screen.BlitCached(3, 100, 100, DrawStart{}))
      << "a sprite grabbed from an undrawn page";
  // The switch empties the cache but leaves it in use, so sprites grabbed from now on can be
  // blitted again.
  EXPECT_TRUE(screen.cache().enabled());
}

}  // namespace
}  // namespace brax
