/*
 * Sets up and changes the display state that text and drawing share: the mode, the active and
 * visible pages, the palette, the cursor and the pen. A change of mode resets all of it, while a
 * change of pages within a mode leaves pixels, palette and pen alone. Arguments are checked before
 * that state changes, and an observer, if set, hears of a mode change, page copy or clear once it
 * is done.
 */
#include <algorithm>
#include <utility>

#include "screen/screen_ops.hpp"

namespace brax {
namespace {

constexpr Palette kStandardColours{{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

}  // namespace

const Palette& StandardColours() { return kStandardColours; }

ScreenOps::ScreenOps(Platform& platform, std::filesystem::path directory)
    : platform_(platform),
      clock_moves_(platform.ClockMovesWhileComputing()),
      polls_platform_(platform.NeedsPollPoints()),
      directory_(std::move(directory)),
      mode_(FindMode(0)) {
  pages_.Reset(1, 0, 0);
  palette_ = kStandardColours;
  ResetPen();
}

void ScreenOps::ResetMode(const ModeInfo& info, int active, int visible) {
  FlushRun();
  // ResetPen centres the pen from the current mode's size, so the new mode must be in place before
  // it runs.
  mode_ = &info;
  pages_.Reset(info.pages, info.width, info.height);
  active_ = active;
  visible_ = visible;
  palette_ = kStandardColours;
  text_colour_ = 15;
  cursor_row_ = 1;
  cursor_column_ = 1;
  ResetPen();
  // ResetPen carries the old colour over, so the starting colour is set after it.
  pen_.colour = 15;
  dirty_ = true;
}

void ScreenOps::SetScreen(int mode, int active, int visible) {
  PollPoint();
  const ModeInfo* info = FindMode(mode);
  if (info == nullptr || mode == 0 || active < 0 || visible < 0 || active >= info->pages ||
      visible >= info->pages)
    IllegalFunctionCall();
  // Asking for the mode already on keeps its pixels; with the same pages too, the observer is not
  // told.
  if (info == mode_) {
    if (active == active_ && visible == visible_) return;
    FlushRun();
    active_ = active;
    visible_ = visible;
    dirty_ = true;
  } else {
    ResetMode(*info, active, visible);
  }
  if (observer_) observer_->OnMode(mode, active, visible);
}

void ScreenOps::CopyPage(int source, int destination) {
  PollPoint();
  const int pages = mode_->pages;
  if (mode_->mode == 0 || source == destination || source < 0 || destination < 0 ||
      source >= pages || destination >= pages)
    IllegalFunctionCall();
  pages_.Copy(source, destination);
  MarkDirty(destination);
  if (observer_) observer_->OnCopyPage(source, destination);
}

void ScreenOps::SetPaletteEntry(int attribute, long colour) {
  PollPoint();
  if (attribute < 0 || attribute > 15) IllegalFunctionCall();
  if (mode_->mode == 12) {
    if (colour < 0 || colour > 0x3F3F3F) IllegalFunctionCall();
    const auto r = static_cast<std::uint8_t>(colour & 0xFF);
    const auto g = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
    const auto b = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
    // The range test above is not enough: 0x00FF00 is below 0x3F3F3F, yet its green is 255.
    if (r > 63 || g > 63 || b > 63) IllegalFunctionCall();
    palette_[attribute] = Rgb{r, g, b};
  } else {
    if (colour < 0 || colour > 15) IllegalFunctionCall();
    palette_[attribute] = kStandardColours[colour];
  }
  dirty_ = true;
}

void ScreenOps::ResetPalette() {
  PollPoint();
  palette_ = kStandardColours;
  dirty_ = true;
}

void ScreenOps::ClearScreen() {
  PollPoint();
  FlushRun();
  if (mode_->mode != 0) {
    pages_.Clear(active_);
    MarkDirty(active_);
  }
  cursor_row_ = 1;
  cursor_column_ = 1;
  const int colour = pen_.colour;
  ResetPen();
  pen_.colour = colour;
  if (observer_) observer_->OnClear(active_);
}

void ScreenOps::ChangeMode(int mode) {
  // Repeating the mode clears just the active page and keeps the palette and page choice.
  if (mode == ScreenMode) {
    ClearScreen();
  } else {
    SetScreen(mode, 0, 0);
  }
  ScreenMode = static_cast<std::int16_t>(mode);
}

void ScreenOps::ResetPen() {
  const int colour = pen_.colour;
  pen_ = Pen{};
  pen_.colour = colour;
  // Positions count 1/256 pixel and 128 is the middle of one: at width 320, x becomes 160 * 256 +
  // 128 = 41088.
  pen_.x = ((mode_->width / 2) << 8) | 128;
  pen_.y = ((mode_->height / 2) << 8) | 128;
}

std::uint8_t ScreenOps::PixelAt(int x, int y, int page_number) const {
  // A point off the page reads as 0, just like a blank pixel.
  if (!OnScreen(x, y)) return 0;
  return page(page_number)[static_cast<std::size_t>(y) * mode_->width + x];
}

}  // namespace brax
