// The block files through the real loader: a picture loaded into the game's
// buffer and pasted at the game's place in its mode, and a letter's four
// coordinate files loaded and one frame of lines drawn. The loader must fill
// the buffer from the file's data and never past it; a picture that fits is
// pasted pixel for pixel and one that does not is refused; lines stay on the
// page they are drawn on.
//
// Input: a choice byte, a frame number (16 bits), the picture file's length
// (16 bits), the picture file, then one coordinate file.

#include "files/block_file.hpp"

#include <algorithm>
#include <array>

#include "backends/headless/headless_platform.hpp"
#include "files/data_contract.hpp"
#include "files/le_bytes.hpp"
#include "fuzz_support.hpp"
#include "game/game.hpp"
#include "screen/screen_ops.hpp"
#include "shows/line_animation.hpp"

namespace brax::fuzz {
namespace {

struct Plan {
  bool game_over;     // Yousuck.grf (mode 12, replaced) rather than Warning.grf (mode 8, xored)
  int line_set;       // K, P, Z or R
  int file_in_input;  // which of the set's four files the input gives
};

Plan ReadPlan(std::uint8_t b) { return {(b & 1) != 0, b >> 1 & 3, b >> 3 & 3}; }

// What LoadBlock must leave in a zeroed buffer of `size` bytes: the data after
// the header, as far as the header's length, the file and the buffer allow.
Bytes ExpectedLoad(std::span<const std::uint8_t> file, std::size_t size) {
  Bytes buffer(size, 0);
  if (file.size() < kBlockHeaderBytes) return buffer;
  const std::size_t length = GetU16(file, 5);
  const std::size_t n = std::min({length, size, file.size() - kBlockHeaderBytes});
  std::copy_n(file.begin() + kBlockHeaderBytes, n, buffer.begin());
  return buffer;
}

bool PageIsClear(const ScreenOps& screen, int page) { return AllZero(screen.page(page)); }

// Each pixel of the picture's rectangle must hold the attribute its four
// plane bits in the buffer give, and nothing outside the rectangle be drawn.
BRAX_UNTRACED void CheckPasted(const ScreenOps& screen, const ImageBuffer& picture, int x, int y,
                               int width, int height) {
  const auto pixels = screen.page(screen.active_page());
  const auto screen_width = static_cast<std::size_t>(screen.mode_info().width);
  const auto plane_bytes = static_cast<std::size_t>((width + 7) / 8);
  bool same = true;
  for (int row = 0; row < height; ++row) {
    const std::size_t row_at = 4 + static_cast<std::size_t>(row) * 4 * plane_bytes;
    const std::size_t line_at = static_cast<std::size_t>(y + row) * screen_width + x;
    for (int column = 0; column < width; ++column) {
      int attribute = 0;
      for (int plane = 0; plane < 4; ++plane) {
        const std::uint8_t bits = picture[row_at + plane * plane_bytes + column / 8];
        attribute |= (bits >> (7 - column % 8) & 1) << plane;
      }
      same = same && pixels[line_at + column] == attribute;
    }
  }
  Check(same, "a pasted picture shows its own pixels");
  const std::size_t rows = pixels.size() / screen_width;
  for (std::size_t row = 0; row < rows; ++row) {
    const auto line = pixels.subspan(row * screen_width, screen_width);
    const bool crossed =
        row >= static_cast<std::size_t>(y) && row < static_cast<std::size_t>(y + height);
    const bool clear =
        crossed ? AllZero(line.first(x)) && AllZero(line.subspan(x + width)) : AllZero(line);
    Check(clear, "a paste draws nothing outside its rectangle");
  }
}

void LoadAndPastePicture(Game& game, const Plan& plan, std::span<const std::uint8_t> file) {
  ScreenOps& screen = game.screen;
  const PictureFile& picture_file = plan.game_over ? kGameOverPicture : kWarningPicture;
  screen.ChangeMode(plan.game_over ? 12 : 8);
  ImageBuffer picture(picture_file.buffer_bytes, 0);
  screen.LoadBlock(picture_file.name, picture);
  Check(picture == ExpectedLoad(file, picture.size()), "LoadBlock fills the buffer from the data");

  const int width = picture[0] | picture[1] << 8, height = picture[2] | picture[3] << 8;
  const int x = picture_file.x, y = picture_file.y;
  const bool fits = width > 0 && height > 0 && ImageBufferBytes(width, height) <= picture.size() &&
                    x + width <= screen.mode_info().width &&
                    y + height <= screen.mode_info().height;
  bool refused = false;
  try {
    screen.PasteImage(x, y, picture, plan.game_over ? PasteRule::Replace : PasteRule::Xor);
  } catch (const ProgramEnd&) {
    refused = true;
  }
  Check(refused == !fits, "a picture is refused exactly when it does not fit");
  if (!fits) return;
  CheckPasted(screen, picture, x, y, width, height);
  // Xor over the same picture clears it again, whichever rule put it there.
  screen.PasteImage(x, y, picture, PasteRule::Xor);
  Check(PageIsClear(screen, screen.active_page()), "xor over the same picture clears it");
  screen.PasteImage(x, y, picture, PasteRule::Replace);
  CheckPasted(screen, picture, x, y, width, height);
}

// Coordinates as stored: 16-bit little-endian values.
std::vector<std::int16_t> ValuesOf(const Bytes& data) {
  std::vector<std::int16_t> values(data.size() / 2);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = GetI16(data, 2 * i);
  return values;
}

std::span<const std::uint8_t> BytesOf(const std::vector<std::int16_t>& values) {
  return {reinterpret_cast<const std::uint8_t*>(values.data()), values.size() * 2};
}

void LoadAndDrawLines(Game& game, const Plan& plan, std::span<const std::uint8_t> file,
                      std::uint16_t frame_number) {
  const LineSet& set = *kLineSets[plan.line_set];
  ScreenOps& screen = game.screen;
  screen.SetScreen(7, 1, 0);
  LineAnimation animation;
  LoadLineSet(game, set, animation);

  const CoordinateArray given = set.files[plan.file_in_input].array;
  const std::size_t values = static_cast<std::size_t>(set.frames) * set.lines;
  const Bytes data = ExpectedLoad(file, 2 * values);
  for (const CoordinateFile& coordinates : set.files) {
    const auto& array = animation.Array(coordinates.array);
    Check(array.size() == values, "each coordinate array holds every line of every frame");
    Check(coordinates.array == given ? array == ValuesOf(data) : AllZero(BytesOf(array)),
          "a coordinate file loads into its own array");
  }

  const int f = frame_number % set.frames;
  const int lines = &set == &kLetterR ? kLetterRLinesDrawn : set.lines;
  constexpr int kColour = 14;
  DrawFrameLines(game, animation, f, lines, kColour);
  Check(PageIsClear(screen, 0), "lines are drawn on the active page only");
  Check(AllBytesIn(screen.page(1), 0, kColour), "lines are drawn in their colour");
  // Both ends of a line are drawn when they are on the screen.
  const ModeInfo& mode = screen.mode_info();
  for (int l = 0; l < lines; ++l) {
    for (const auto& [xs, ys] :
         {std::pair{&animation.XS, &animation.YS}, std::pair{&animation.XE, &animation.YE}}) {
      const int px = animation.At(*xs, f, l), py = animation.At(*ys, f, l);
      if (px >= 0 && py >= 0 && px < mode.width && py < mode.height)
        Check(screen.PixelAt(px, py, 1) == kColour, "a line's ends are drawn");
    }
  }
}

}  // namespace
}  // namespace brax::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brax;
  using namespace brax::fuzz;
  Input in(data, size);
  const Plan plan = ReadPlan(in.Byte());
  const std::uint16_t frame_number = in.U16();
  const auto picture = in.Take(in.U16());
  const auto coordinates = in.Rest();

  const std::filesystem::path& dir = EmptyScratchFolder();
  WriteFile(dir / (plan.game_over ? kGameOverPicture.name : kWarningPicture.name), picture);
  const LineSet& set = *kLineSets[plan.line_set];
  // The other three files are present but hold no data.
  const Bytes no_data = BlockFileBytes({});
  for (int n = 0; n < 4; ++n) {
    WriteFile(dir / BlockFileName(set.files[n].name),
              n == plan.file_in_input ? coordinates : no_data);
  }

  HeadlessPlatform platform;
  Game game(platform, dir);
  try {
    LoadAndPastePicture(game, plan, picture);
    LoadAndDrawLines(game, plan, coordinates, frame_number);
  } catch (const ProgramEnd&) {
    // The game's own stop is an ordinary end of a run.
  }
  return 0;
}
