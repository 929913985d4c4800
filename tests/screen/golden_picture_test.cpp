// Whole pictures of the screen layer compared pixel for pixel with the
// references in docs/screens/. BRAX_UPDATE_GOLDEN=1 rewrites the references
// instead; look at them before committing.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "backends/headless/headless_platform.hpp"
#include "output/frame_colours.hpp"
#include "output/png_writer.hpp"
#include "png_reader.hpp"
#include "screen/screen_ops.hpp"
#include "screen/vector_font.hpp"

namespace brax {
namespace {

// Every character the line font can draw.
constexpr std::string_view kGlyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ?-";

void Label(ScreenOps& screen, int row, int column, int colour, std::string_view text) {
  screen.SetTextColour(colour);
  screen.MoveCursor(row, column);
  screen.PrintText(text, Ending::Stay);
}

// Mode 12: the line font at each scale, at each kind of angle, and the
// sixteen default colours.
void DrawFontPicture(ScreenOps& screen) {
  screen.SetScreen(12, 0, 0);

  Label(screen, 2, 1, 7, "S4");
  DrawTitle(screen, kGlyphs, "BM80,30S4C15");
  Label(screen, 4, 1, 7, "S8");
  DrawTitle(screen, kGlyphs, "BM80,70S8C14");
  // At S16 the whole set is wider than the screen.
  Label(screen, 7, 1, 7, "S16");
  DrawTitle(screen, kGlyphs.substr(0, 13), "BM80,120S16C11");
  DrawTitle(screen, kGlyphs.substr(13), "BM80,170S16C11");

  Label(screen, 15, 1, 7, "S8 TA5");
  DrawTitle(screen, kGlyphs, "BM80,250S8TA5C12");
  Label(screen, 18, 1, 7, "S4 TA-30");
  DrawTitle(screen, kGlyphs, "BM80,290S4TA-30C10");
  // Turned by 180 degrees, as the cards' corner marks are.
  Label(screen, 21, 68, 7, "S4 A2");
  DrawTitle(screen, kGlyphs, "BM580,300S4A2C13");
  // Reads upward along the right edge.
  Label(screen, 30, 72, 7, "S8 A1");
  DrawTitle(screen, kGlyphs, "BM630,470S8A1C9");

  // Colour i fills columns 11 + 4i to 13 + 4i of rows 27 and 28, framed in
  // grey so that colour 0 shows, with its number underneath.
  Label(screen, 29, 1, 7, "colours");
  for (int i = 0; i < 16; ++i) {
    const int left = (10 + 4 * i) * 8;
    screen.DrawLine(left - 1, 26 * 16 - 1, left + 24, 28 * 16, 7, LineKind::Box);
    screen.DrawLine(left, 26 * 16, left + 23, 28 * 16 - 1, i, LineKind::FilledBox);
    screen.SetTextColour(15);
    screen.MoveCursor(29, 11 + 4 * i);
    screen.PrintPicture("###", i, Ending::Stay);
  }
}

// All 256 character codes in a 16 x 16 grid labelled by their hexadecimal
// digits, then the line-drawing codes side by side so that their joins show.
void DrawCharacterPage(ScreenOps& screen, int mode) {
  screen.SetScreen(mode, 0, 0);
  constexpr std::string_view kHex = "0123456789ABCDEF";
  Label(screen, 1, 1, 15, mode == 8 ? "mode 8, 8 x 8 cells" : "mode 12, 8 x 16 cells");
  for (int low = 0; low < 16; ++low) {
    Label(screen, 3, 9 + 4 * low, 11, kHex.substr(low, 1));
  }
  for (int high = 0; high < 16; ++high) {
    Label(screen, 4 + high, 2, 11, std::string(kHex.substr(high, 1)) + "x");
    for (int low = 0; low < 16; ++low) {
      const char code = static_cast<char>(high * 16 + low);
      Label(screen, 4 + high, 9 + 4 * low, 15, std::string_view(&code, 1));
    }
  }
  std::string joined;
  for (int code = 176; code <= 223; ++code) joined += static_cast<char>(code);
  Label(screen, 21, 9, 14, joined);
  Label(screen, 22, 9, 14, joined);
  // Text over a coloured background: each cell is written whole, so the
  // glyph's background is colour 0 even here.
  screen.DrawLine(0, 23 * screen.mode_info().cell_height - 4, screen.mode_info().width - 1,
                  24 * screen.mode_info().cell_height + 3, 1, LineKind::FilledBox);
  Label(screen, 24, 9, 14, "Hit or Stay(H/S)?  Money:$  1,500  Score: 21");
}

struct GoldenCase {
  const char* name;
  void (*draw)(ScreenOps&);
};

void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name; }

const GoldenCase kCases[] = {
    {"font", DrawFontPicture},
    {"text-8x8", [](ScreenOps& screen) { DrawCharacterPage(screen, 8); }},
    {"text-8x16", [](ScreenOps& screen) { DrawCharacterPage(screen, 12); }},
};

std::filesystem::path ReferencePath(const std::string& name) {
  return std::filesystem::path(BRAX_SOURCE_DIR) / "docs" / "screens" /
         ("test-picture-" + name + ".png");
}

// The attribute whose palette colour is this 8-bit RGB, or -1.
int AttributeOf(const Palette& palette, const std::uint8_t* rgb) {
  for (int a = 0; a < 16; ++a) {
    const Rgb& c = palette[static_cast<std::size_t>(a)];
    if (LevelTo8Bit(c.r) == rgb[0] && LevelTo8Bit(c.g) == rgb[1] && LevelTo8Bit(c.b) == rgb[2]) {
      return a;
    }
  }
  return -1;
}

std::string Colour(const std::uint8_t* rgb) {
  std::ostringstream out;
  out << "rgb(" << int{rgb[0]} << "," << int{rgb[1]} << "," << int{rgb[2]} << ")";
  return out.str();
}

class GoldenPictureTest : public ::testing::TestWithParam<GoldenCase> {
 protected:
  void CompareWithReference(bool cached);
};

void GoldenPictureTest::CompareWithReference(bool cached) {
  const std::string name = GetParam().name;
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  screen.cache().SetEnabled(cached);
  GetParam().draw(screen);
  const FrameView frame = screen.Visible();
  const std::filesystem::path reference = ReferencePath(name);

  const char* update = std::getenv("BRAX_UPDATE_GOLDEN");
  if (cached && update && std::string_view(update) == "1") {
    std::filesystem::create_directories(reference.parent_path());
    ASSERT_TRUE(WritePng(reference, frame)) << "cannot write " << reference;
    GTEST_SKIP() << "rewrote " << reference;
  }

  const auto expected = testing::ReadPng(reference);
  ASSERT_TRUE(expected) << "cannot read " << reference
                        << "; BRAX_UPDATE_GOLDEN=1 writes it from the current code";
  ASSERT_EQ(expected->width, frame.width);
  ASSERT_EQ(expected->height, frame.height);

  const Palette& palette = *frame.palette;
  const int cell_height = screen.mode_info().cell_height;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const int attribute = frame.pixels[static_cast<std::size_t>(y) * frame.width + x];
      const Rgb& c = palette[static_cast<std::size_t>(attribute)];
      const std::uint8_t drawn[3] = {LevelTo8Bit(c.r), LevelTo8Bit(c.g), LevelTo8Bit(c.b)};
      const std::uint8_t* want = expected->At(x, y);
      if (drawn[0] == want[0] && drawn[1] == want[1] && drawn[2] == want[2]) continue;
      const std::filesystem::path actual =
          std::filesystem::path(::testing::TempDir()) /
          ("actual-" + name + (cached ? "" : "-uncached") + ".png");
      WritePng(actual, frame);
      FAIL() << name << (cached ? "" : " with the caches off") << ": first difference at pixel ("
             << x << ", " << y << "), text row " << y / cell_height + 1 << " column " << x / 8 + 1
             << ": drawn attribute " << attribute << " " << Colour(drawn)
             << ", reference attribute " << AttributeOf(palette, want) << " " << Colour(want)
             << ". Picture drawn now: " << actual;
    }
  }
}

// Drawn with the screen's caches on and again with them off: both must give
// the reference, pixel for pixel.
TEST_P(GoldenPictureTest, MatchesTheCommittedReference) {
  for (const bool cached : {true, false}) {
    SCOPED_TRACE(cached ? "caches on" : "caches off");
    CompareWithReference(cached);
    if (HasFatalFailure() || IsSkipped()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, GoldenPictureTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& param_info) {
                           std::string id = param_info.param.name;
                           for (char& ch : id) {
                             if (ch == '-') ch = '_';
                           }
                           return id;
                         });

}  // namespace
}  // namespace brax
