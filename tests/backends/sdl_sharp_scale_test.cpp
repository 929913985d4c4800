/*
 * Checks the sharp scaler from its taps upwards: a tap names the two neighbouring source pixels
 * that one shown column or row mixes, and the weight of the second out of 256. Seeded random
 * pictures go through Scale and are compared with two reference scalers kept here. TwoPasses works
 * from texel positions and allows one level of difference, while PixelByPixel must match exactly.
 * PixelByPixel takes its taps from SharpTaps, so it checks the mixing only; the tap tests and
 * TwoPasses check the taps themselves. Where output rows have spare room at the end, it is
 * prefilled so that a write past the picture shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "backends/sdl/sharp_scale.hpp"
#include "output/frame_colours.hpp"

namespace brax::sdl {
namespace {

struct WholeCase {
  int source, factor, shown;
};

// When source times factor equals the shown size, no tap may mix: at 320 x 3, shown pixels 3, 4
// and 5 all give {1, 1, 0}. The size is asserted first because the loop indexes the taps without a
// check.
TEST(SharpTaps, AtWholeNumberScalesEachPixelIsOneSourcePixel) {
  for (const WholeCase& c : {WholeCase{320, 3, 960}, WholeCase{640, 2, 1280},
                             WholeCase{200, 4, 800}, WholeCase{640, 1, 640}}) {
    const std::vector<Tap> taps = SharpTaps(c.source, c.factor, c.shown);
    ASSERT_EQ(taps.size(), static_cast<std::size_t>(c.shown));
    for (int i = 0; i < c.shown; ++i) {
      ASSERT_EQ(taps[i], (Tap{i / c.factor, i / c.factor, 0}))
          << c.source << " x" << c.factor << ", pixel " << i;
    }
  }
}

TEST(SharpTaps, AtOneAndAHalfEveryThirdPixelMixesTwoHalves) {
  // 640 enlarged twice, shrunk to 960: crisp pixels with one soft column
  // between each pair, never a column that is wider than the others.
  const std::vector<Tap> taps = SharpTaps(640, 2, 960);
  for (int i = 0; i < 960; i += 3) {
    // Three shown pixels use up two source pixels, so i = 3 starts at p = 2. The enlarged row has
    // 1280 texels for 960 pixels, 4/3 each: the middle pixel's centre lies at texel 2.0, exactly
    // on the border between the two source pixels, hence 128, while its neighbours fall inside one
    // source pixel.
    const int p = i / 3 * 2;
    ASSERT_EQ(taps[i], (Tap{p, p, 0})) << i;
    ASSERT_EQ(taps[i + 1], (Tap{p, p + 1, 128})) << i + 1;
    ASSERT_EQ(taps[i + 2], (Tap{p + 1, p + 1, 0})) << i + 2;
  }
}

TEST(SharpTaps, NeverReachPastTheSource) {
  // None of these shown sizes is source times factor, so the taps land at uneven places. 320 to
  // 241 at factor 1 is a real shrink; 640 x 2 to 961 is one pixel off the regular 960.
  for (const WholeCase& c : {WholeCase{200, 4, 720}, WholeCase{200, 3, 599}, WholeCase{320, 1, 241},
                             WholeCase{640, 2, 961}}) {
    const std::vector<Tap> taps = SharpTaps(c.source, c.factor, c.shown);
    EXPECT_EQ(taps.front().from, 0);
    EXPECT_EQ(taps.back().to, c.source - 1);
    for (const Tap& t : taps) {
      ASSERT_TRUE(t.from >= 0 && t.to < c.source && (t.to == t.from || t.to == t.from + 1))
          << t.from << " " << t.to;
      // One form for each tap: weight 0 goes with a single pixel named twice, and two different
      // pixels always have a weight from 1 to 255. Code that skips the mixing on weight 0 relies
      // on this, and 256 would mean the second pixel alone.
      ASSERT_TRUE(t.weight >= 0 && t.weight < 256 && (t.weight == 0) == (t.to == t.from));
    }
  }
}

struct Picture {
  int width, height;
  std::vector<std::uint8_t> pixels;
  Palette palette{};
  // The view points into this picture's own pixels and palette, so the picture must outlive it,
  // and a palette changed later is seen through the same address.
  FrameView View() const { return FrameView{7, width, height, pixels.data(), &palette}; }
};

// Pixels are drawn before the palette from one generator, so the palette depends on the size as
// well as the seed. A 1 x 1 picture is therefore a cheap way to get just a palette. Pixels stay
// below 16 and colour levels below 64.
Picture RandomPicture(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  Picture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
  for (auto& pixel : p.pixels) pixel = static_cast<std::uint8_t>(random() % 16);
  for (auto& c : p.palette) {
    c = {static_cast<std::uint8_t>(random() % 64), static_cast<std::uint8_t>(random() % 64),
         static_cast<std::uint8_t>(random() % 64)};
  }
  return p;
}

// What the graphics card does in two passes: the frame enlarged by whole
// numbers into a texture, then that sampled bilinearly at each shown pixel's
// centre.
std::vector<std::uint32_t> TwoPasses(const Picture& p, Prescale f, Size shown) {
  const std::array<std::uint32_t, 16> colours = PaletteToArgb(p.palette);
  const int tw = p.width * f.x, th = p.height * f.y;
  // Clamping repeats the edge texel when a sample reaches past the texture. Dividing by the
  // factors then leads back to the source pixel: with factors {2, 3}, texel (5, 7) is pixel (2,
  // 2). Pixels index the 16 colours unmasked, so they must be below 16 here.
  const auto texel = [&](int x, int y) {
    x = std::clamp(x, 0, tw - 1);
    y = std::clamp(y, 0, th - 1);
    return colours[p.pixels[static_cast<std::size_t>(y / f.y) * p.width + x / f.x]];
  };
  std::vector<std::uint32_t> out;
  for (int y = 0; y < shown.height; ++y) {
    // Positions are in 1/256 texel: the shown pixel's centre, less the 128 that is half a texel.
    // With 10 texels for 7 pixels, pixel 1 gives 3 * 10 * 128 / 7 - 128 = 420, which is texel 1
    // with weight 164 for texel 2. The max keeps a first centre before texel 0's centre from going
    // negative.
    const long long v = std::max(0LL, (2LL * y + 1) * th * 128 / shown.height - 128);
    for (int x = 0; x < shown.width; ++x) {
      const long long u = std::max(0LL, (2LL * x + 1) * tw * 128 / shown.width - 128);
      const int x0 = static_cast<int>(u >> 8), y0 = static_cast<int>(v >> 8);
      const int wx = static_cast<int>(u & 255), wy = static_cast<int>(v & 255);
      // Alpha starts full and the loop mixes only the three lower channels.
      std::uint32_t mixed = 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const auto c = [&](int dx, int dy) { return (texel(x0 + dx, y0 + dy) >> shift) & 255; };
        const int top = c(0, 0) * (256 - wx) + c(1, 0) * wx;
        const int bottom = c(0, 1) * (256 - wx) + c(1, 1) * wx;
        // Each direction's weights add up to 256, so the sum is scaled by 65536 and shifted down
        // once. Rounding once is what sets this apart from the scaler's result.
        mixed |= static_cast<std::uint32_t>((top * (256 - wy) + bottom * wy) >> 16) << shift;
      }
      out.push_back(mixed);
    }
  }
  return out;
}

struct ScaleCase {
  int width, height;
  Prescale factors;
  Size shown;
};

TEST(SharpScaler, GivesTheTwoPassPictureInOne) {
  SharpScaler scaler;  // one scaler for all, as the window keeps one
  // The sizes cover mixing both ways, whole columns with mixed rows (8 x 3 = 24, but 5 x 4 = 20
  // shown as 18), a shrink without enlarging, and a whole scale both ways.
  for (const ScaleCase& c : {ScaleCase{5, 4, {2, 3}, {7, 9}}, ScaleCase{8, 5, {3, 4}, {24, 18}},
                             ScaleCase{6, 6, {1, 1}, {5, 4}}, ScaleCase{7, 3, {2, 2}, {14, 6}},
                             // more weights than the scaler keeps tables for
                             ScaleCase{97, 2, {1, 1}, {61, 2}}}) {
    const Picture p =
        RandomPicture(c.width, c.height, static_cast<unsigned>(c.width * 31 + c.height));
    const std::vector<std::uint32_t> expected = TwoPasses(p, c.factors, c.shown);
    // The pitch counts pixels, not bytes, and is wider than the picture, so a scaler that took the
    // width for the pitch would shift each row after the first.
    const int pitch = c.shown.width + 3;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(pitch) * c.shown.height, 0x12345678u);
    scaler.Scale(p.View(), c.factors, c.shown, out.data(), pitch);
    for (int y = 0; y < c.shown.height; ++y) {
      for (int x = 0; x < c.shown.width; ++x) {
        const std::uint32_t got = out[static_cast<std::size_t>(y) * pitch + x];
        const std::uint32_t want = expected[static_cast<std::size_t>(y) * c.shown.width + x];
        // Mixing one way and then the other rounds each step: one level apart at most.
        for (int shift = 0; shift < 32; shift += 8) {
          // Both channels become signed before the subtraction; as unsigned values a difference of
          // -1 would wrap round to a huge number.
          ASSERT_LE(std::abs(static_cast<int>((got >> shift) & 255) -
                             static_cast<int>((want >> shift) & 255)),
                    1)
              << c.width << "x" << c.height << " to " << c.shown.width << "x" << c.shown.height
              << " at " << x << "," << y << std::hex << ": " << got << " for " << want;
        }
      }
      for (int x = c.shown.width; x < pitch; ++x) {
        ASSERT_EQ(out[static_cast<std::size_t>(y) * pitch + x], 0x12345678u) << "past the row";
      }
    }
  }
}

// The scaler's arithmetic pixel by pixel: each source row widened by the
// column taps, then the shown row mixed from two of those by its row tap,
// `weight`/256 of the second channel by channel, rounded down.
std::uint32_t MixOf(std::uint32_t a, std::uint32_t b, int weight) {
  // Alpha is mixed like the rest and stays full, as 255 * 256 >> 8 is 255. Rounding down shows at
  // the half: 0 and 255 with weight 128 give 32640 >> 8 = 127.
  std::uint32_t mixed = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t ca = (a >> shift) & 255, cb = (b >> shift) & 255;
    mixed |= ((ca * (256u - weight) + cb * static_cast<std::uint32_t>(weight)) >> 8) << shift;
  }
  return mixed;
}

std::vector<std::uint32_t> PixelByPixel(const Picture& p, Prescale f, Size shown) {
  const std::array<std::uint32_t, 16> colours = PaletteToArgb(p.palette);
  const std::vector<Tap> columns = SharpTaps(p.width, f.x, shown.width);
  const std::vector<Tap> rows = SharpTaps(p.height, f.y, shown.height);
  // Every source row widened first, as the rows mix whole widened lines
  // (raw pointers: the sanitizer build runs this too).
  std::vector<std::uint32_t> widened(static_cast<std::size_t>(p.height) * shown.width);
  std::uint32_t* line = widened.data();
  for (int row = 0; row < p.height; ++row) {
    const std::uint8_t* pixels = p.pixels.data() + static_cast<std::size_t>(row) * p.width;
    for (const Tap& c : columns) {
      // The mask keeps the low four bits of an attribute, so 0x35 takes colour 5 and stray high
      // bits cannot index past the 16 colours.
      const std::uint32_t first = colours[pixels[c.from] & 15];
      *line++ = c.weight == 0 ? first : MixOf(first, colours[pixels[c.to] & 15], c.weight);
    }
  }
  std::vector<std::uint32_t> out(static_cast<std::size_t>(shown.width) * shown.height);
  std::uint32_t* to = out.data();
  // Columns are mixed before rows, and the order matters for an exact match: each mix rounds down,
  // so mixing rows first could end one level away.
  for (const Tap& r : rows) {
    const std::uint32_t* a = widened.data() + static_cast<std::size_t>(r.from) * shown.width;
    const std::uint32_t* b = widened.data() + static_cast<std::size_t>(r.to) * shown.width;
    for (int x = 0; x < shown.width; ++x) {
      *to++ = r.weight == 0 ? a[x] : MixOf(a[x], b[x], r.weight);
    }
  }
  return out;
}

TEST(SharpScaler, EveryPixelIsTheTapsArithmeticAtTheGamesSizes) {
  struct Mode {
    int width, height;
  };
  struct Window {
    Size shown;
    std::optional<Prescale> factors;  // the game's PrescaleFactors when none
  };
  // and a short row, whose 1.5 times ends on an odd pair of pixels
  const Mode modes[] = {{320, 200}, {640, 200}, {640, 480}, {10, 6}};
  const Window windows[] = {{{960, 720}, {}},
                            {{1280, 960}, {}},
                            {{1024, 768}, {}},
                            {{800, 600}, {}},
                            {{997, 611}, {}},
                            {{320, 240}, {}},  // smaller than mode 12
                            {{1440, 1080}, {}},
                            {{640, 400}, Prescale{2, 2}},  // whole scaling
                            {{961, 719}, Prescale{3, 4}},
                            {{15, 9}, Prescale{2, 2}}};
  // Every attribute next to every other, a few with stray high bits, which
  // show as their low four.
  Picture p = RandomPicture(640, 480, 12);
  // The step of 97 shares no factor with the widths used, so the marked pixels move to other
  // columns from row to row instead of forming stripes.
  for (std::size_t i = 0; i < p.pixels.size(); i += 97) p.pixels[i] |= 0x30;
  Palette extremes{};
  // Neighbouring entries swing between 0 and 63 in opposite directions in the first two channels,
  // which gives the mixing its largest differences. The third rises by 4 up to 60, inside the 0 to
  // 63 range.
  for (std::size_t i = 0; i < extremes.size(); ++i) {
    const std::uint8_t level = i % 2 ? 63 : 0;
    extremes[i] = {level, static_cast<std::uint8_t>(63 - level), static_cast<std::uint8_t>(i * 4)};
  }
  const Palette palettes[] = {p.palette, extremes, RandomPicture(1, 1, 99).palette};
  SharpScaler scaler;  // one for all, as the window keeps one
  std::size_t round = 0;
  for (const Mode& mode : modes) {
    // Takes the first width * height bytes of the large picture in order, wrapped at the new
    // width. It is not a cut-out of its corner.
    Picture frame{
        mode.width, mode.height,
        std::vector<std::uint8_t>(p.pixels.begin(),
                                  p.pixels.begin() + std::ptrdiff_t{mode.width} * mode.height)};
    for (const Window& window : windows) {
      const Size shown = window.shown;
      const Prescale f =
          window.factors.value_or(PrescaleFactors({mode.width, mode.height}, shown, {}));
      const int pitch = shown.width + 5;
      ++round;
      // Two palettes a size, so that the second frame is coloured anew.
      for (int k = 0; k < 2; ++k) {
        // The palette index moves by one per frame and by one per round: round 1 uses palettes 1
        // and 2, round 2 uses 2 and 0. Each new size so begins with the colours the last one ended
        // with, and must be redrawn although the palette is the same.
        frame.palette = palettes[(round + k) % std::size(palettes)];
        const std::vector<std::uint32_t> expected = PixelByPixel(frame, f, shown);
        std::vector<std::uint32_t> out(static_cast<std::size_t>(pitch) * shown.height, 0x12345678u);
        scaler.Scale(frame.View(), f, shown, out.data(), pitch);
        for (int y = 0; y < shown.height; ++y) {
          const auto* got = out.data() + static_cast<std::size_t>(y) * pitch;
          const auto* want = expected.data() + static_cast<std::size_t>(y) * shown.width;
          // Finds the first differing pixel of the row, or the row's end when all match. The
          // message reads *differs only on a failure, when it points at a real pixel.
          const auto differs = std::mismatch(got, got + shown.width, want).first;
          ASSERT_EQ(differs, got + shown.width)
              << mode.width << "x" << mode.height << " in " << shown.width << "x" << shown.height
              << " (x" << f.x << ", x" << f.y << ") at " << differs - got << "," << y << std::hex
              << ": " << *differs << " for " << want[differs - got];
          ASSERT_TRUE(std::all_of(got + shown.width, got + pitch,
                                  [](std::uint32_t c) { return c == 0x12345678u; }))
              << "past the row " << y;
        }
      }
    }
  }
}

// The window sizes a player meets, from 800 x 600 to a 1920 x 1080 screen
// (whose 4:3 part is 1440 x 1080), and a few whose columns repeat in long
// periods, shrink, or never repeat.
struct PatternCase {
  const char* name;
  int width, height;      // the mode's picture
  Size window;            // the picture is its 4:3 part
  ColumnPattern pattern;  // of the picture's columns
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of its
// raw bytes.
void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

class SharpScalerColumns : public testing::TestWithParam<PatternCase> {};

TEST_P(SharpScalerColumns, RepeatAsFarAsFoundAndShowTheTapsArithmetic) {
  const PatternCase& c = GetParam();
  // The picture's size, the factors and the taps are derived step by step from the window, so a
  // wrong rectangle or factor also shows up as a wrong pattern.
  const Rect rect = LetterboxRect(c.window);
  const Size shown{rect.width, rect.height};
  const Prescale f = PrescaleFactors({c.width, c.height}, shown, {});
  const std::vector<Tap> columns = SharpTaps(c.width, f.x, shown.width);
  const ColumnPattern found = FindColumnPattern(columns);
  EXPECT_EQ(found, c.pattern) << "period " << found.period << ", step " << found.step
                              << ", covered " << found.covered;
  if (found.covered > 0) {
    // A column repeats when the one a period earlier, moved on by step source pixels, is the same
    // tap with the same weight. It reads x - period, so x must be at least one period.
    const auto repeats = [&](int x) {
      const Tap& before = columns[static_cast<std::size_t>(x - found.period)];
      return columns[static_cast<std::size_t>(x)] ==
             Tap{before.from + found.step, before.to + found.step, before.weight};
    };
    for (int x = found.period; x < found.covered; ++x) ASSERT_TRUE(repeats(x)) << x;
    // and no further: the next period breaks it, or does not fit
    bool breaks = found.covered + found.period > shown.width;
    // When another period would not fit, breaks is already true and the loop is skipped, which
    // also keeps repeats inside the columns. With {5, 2, 800} in 800 columns, 805 is too far.
    for (int x = found.covered; !breaks && x < found.covered + found.period; ++x) {
      breaks = !repeats(x);
    }
    EXPECT_TRUE(breaks) << "the pattern goes on past " << found.covered;
  }

  Picture frame = RandomPicture(c.width, c.height, static_cast<unsigned>(shown.width));
  for (std::size_t i = 0; i < frame.pixels.size(); i += 89) frame.pixels[i] |= 0xC0;
  SharpScaler scaler;
  const int pitch = shown.width + 3;
  // A second frame with a new palette: the pieces' words are made anew.
  for (const unsigned seed : {1u, 2u}) {
    // The palette is overwritten in place, so both frames hand over the same palette address and
    // the same pixels. Only the palette's contents tell that the colours must be made again.
    frame.palette = RandomPicture(1, 1, seed).palette;
    const std::vector<std::uint32_t> expected = PixelByPixel(frame, f, shown);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(pitch) * shown.height, 0x12345678u);
    scaler.Scale(frame.View(), f, shown, out.data(), pitch);
    for (int y = 0; y < shown.height; ++y) {
      const auto* got = out.data() + static_cast<std::size_t>(y) * pitch;
      const auto* want = expected.data() + static_cast<std::size_t>(y) * shown.width;
      const auto differs = std::mismatch(got, got + shown.width, want).first;
      ASSERT_EQ(differs, got + shown.width) << "at " << differs - got << "," << y << std::hex
                                            << ": " << *differs << " for " << want[differs - got];
      ASSERT_TRUE(std::all_of(got + shown.width, got + pitch,
                              [](std::uint32_t p) { return p == 0x12345678u; }))
          << "past the row " << y;
    }
  }
}

// Patterns read as period, step, covered: 320 pixels in 800 columns repeat every 5 columns, moving
// 2 pixels on, over all 800. An empty pattern is for columns with no usable repeat.
INSTANTIATE_TEST_SUITE_P(
    WindowSizes, SharpScalerColumns,
    testing::Values(PatternCase{"Mode7In800x600", 320, 200, {800, 600}, {5, 2, 800}},
                    PatternCase{"Mode8In800x600", 640, 200, {800, 600}, {5, 4, 800}},
                    PatternCase{"Mode12In800x600", 640, 480, {800, 600}, {5, 4, 800}},
                    PatternCase{"Mode7In960x720", 320, 200, {960, 720}, {3, 1, 960}},
                    PatternCase{"Mode8In960x720", 640, 200, {960, 720}, {3, 2, 960}},
                    PatternCase{"Mode12In960x720", 640, 480, {960, 720}, {3, 2, 960}},
                    PatternCase{"Mode7In1280x960", 320, 200, {1280, 960}, {4, 1, 1280}},
                    PatternCase{"Mode8In1280x960", 640, 200, {1280, 960}, {2, 1, 1280}},
                    PatternCase{"Mode12In1280x960", 640, 480, {1280, 960}, {2, 1, 1280}},
                    PatternCase{"Mode7In1920x1080", 320, 200, {1920, 1080}, {9, 2, 1440}},
                    PatternCase{"Mode8In1920x1080", 640, 200, {1920, 1080}, {9, 4, 1440}},
                    PatternCase{"Mode12In1920x1080", 640, 480, {1920, 1080}, {9, 4, 1440}},
                    // sixteen columns from five pixels: the longest period
                    PatternCase{"Mode7In1024x768", 320, 200, {1024, 768}, {16, 5, 1024}},
                    PatternCase{"Mode12In1200x900", 640, 480, {1200, 900}, {15, 8, 1200}},
                    // shrunk: every column mixes two pixels
                    PatternCase{"Mode12In320x240", 640, 480, {320, 240}, {1, 2, 320}},
                    PatternCase{"Mode12In997x611", 640, 480, {997, 611}, {}},
                    PatternCase{"Mode12In1066x800", 640, 480, {1066, 800}, {}}),
    [](const testing::TestParamInfo<PatternCase>& param_info) {
      return std::string(param_info.param.name);
    });

TEST(SharpScaler, AWholeNumberScaleShowsThePaletteColoursExactly) {
  const Picture p = RandomPicture(4, 3, 7);
  const std::array<std::uint32_t, 16> colours = PaletteToArgb(p.palette);
  SharpScaler scaler;
  std::vector<std::uint32_t> out(std::size_t{12} * 12);
  scaler.Scale(p.View(), {3, 4}, {12, 12}, out.data(), 12);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      // Compared without tolerance, since nothing is mixed at a whole scale. Shown pixel (7, 5) is
      // column 7 / 3 = 2 of row 5 / 4 = 1, so index 6 of the four-wide picture.
      ASSERT_EQ(out[y * 12 + x], colours[p.pixels[(y / 4) * 4 + x / 3]]) << x << "," << y;
    }
  }
  // A new palette on the same pixels is a new picture.
  Picture dark = p;
  // Zero levels still come out with full alpha, so the whole output must be opaque black; a colour
  // left from the first frame would show.
  dark.palette = Palette{};
  scaler.Scale(dark.View(), {3, 4}, {12, 12}, out.data(), 12);
  EXPECT_TRUE(
      std::all_of(out.begin(), out.end(), [](std::uint32_t c) { return c == 0xFF000000u; }));
}

}  // namespace
}  // namespace brax::sdl
