/*
 * Checks the arguments of mode, page, palette, cursor and sprite operations, then hands the work
 * to the display, console, pen and random generator. Bad arguments end in IllegalFunctionCall
 * before a part is changed, and the code after such a check relies on that call not returning. An
 * observer is told after the change, but text still gathered in the console is flushed to it
 * before a mode or page switch.
 */
#include "screen/screen_ops.hpp"

#include <optional>
#include <utility>

namespace brax {

ScreenOps::ScreenOps(Platform& platform, std::filesystem::path directory)
    : platform_(platform),
      directory_(std::move(directory)),
      display_(platform),
      console_(display_, platform),
      clock_(platform, display_, keys_),
      draw_(display_, cache_) {
  draw_.ResetPen();
}

void ScreenOps::SetScreen(int mode, int active, int visible) {
  PollPoint();
  const ModeInfo* info = FindMode(mode);
  if (info == nullptr || mode == 0 || active < 0 || visible < 0 || active >= info->pages ||
      visible >= info->pages)
    IllegalFunctionCall();
  // Modes are compared by address, so the display must keep referring to the entry FindMode
  // returns. The same mode with other pages only switches pages; cursor and pen stay.
  if (info == &display_.mode_info()) {
    if (active == display_.active_page() && visible == display_.visible_page()) return;
    console_.FlushRun();
    display_.SetPages(active, visible);
  } else {
    console_.FlushRun();
    display_.ResetMode(*info, active, visible);
    console_.ResetForMode();
    draw_.ResetPen();
    draw_.pen().colour = 15;
  }
  if (observer_) observer_->OnMode(mode, active, visible);
}

void ScreenOps::CopyPage(int source, int destination) {
  PollPoint();
  const int pages = display_.mode_info().pages;
  if (display_.mode() == 0 || source == destination || source < 0 || destination < 0 ||
      source >= pages || destination >= pages)
    IllegalFunctionCall();
  display_.CopyPage(source, destination);
  if (observer_) observer_->OnCopyPage(source, destination);
}

void ScreenOps::SetPaletteEntry(int attribute, long colour) {
  PollPoint();
  if (attribute < 0 || attribute > 15) IllegalFunctionCall();
  if (display_.mode() == 12) {
    if (colour < 0 || colour > 0x3F3F3F) IllegalFunctionCall();
    const auto r = static_cast<std::uint8_t>(colour & 0xFF);
    const auto g = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
    const auto b = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
    // The range check alone lets 0x00FF00 through, as it is below 0x3F3F3F, but its green byte is
    // 255, so the bytes are tested one by one too.
    if (r > 63 || g > 63 || b > 63) IllegalFunctionCall();
    display_.SetColour(attribute, Rgb{r, g, b});
  } else {
    if (colour < 0 || colour > 15) IllegalFunctionCall();
    display_.SetColour(attribute, StandardColours()[colour]);
  }
}

void ScreenOps::ClearScreen() {
  PollPoint();
  console_.Home();
  display_.ClearActive();
  draw_.ResetPen();
  if (observer_) observer_->OnClear(display_.active_page());
}

void ScreenOps::ChangeMode(int mode) {
  if (mode == ScreenMode) {
    ClearScreen();
  } else {
    SetScreen(mode, 0, 0);
  }
  ScreenMode = static_cast<std::int16_t>(mode);
}

void ScreenOps::SetTextColour(int attribute) {
  PollPoint();
  if (attribute < 0 || attribute > 15) IllegalFunctionCall();
  console_.SetColour(attribute);
}

void ScreenOps::MoveCursor(int row, int column) {
  PollPoint();
  const ModeInfo& info = display_.mode_info();
  if (row < 1 || row > info.rows || column < 1 || column > info.columns) IllegalFunctionCall();
  console_.MoveTo(row, column);
}

void ScreenOps::Blit(int x, int y, const Sprite& sprite) {
  PollPoint();
  if (!display_.SpriteFits(x, y, sprite)) IllegalFunctionCall();
  display_.Blit(x, y, sprite);
  Pen& pen = draw_.pen();
  // The sprite's pen is relative to where the sprite is laid and counts in 256ths of a pixel, so x
  // = 10 adds 2560.
  pen = sprite.pen;
  pen.x += x * 256;
  pen.y += y * 256;
}

bool ScreenOps::BlitCached(std::size_t key, int x, int y, const DrawStart& start) {
  // One key can hold several sprites; those drawn from another start are passed over. A miss never
  // reaches Blit, and so passes no polling point.
  for (const Sprite& sprite : cache_.Sprites(key)) {
    if (sprite.start == start && display_.SpriteFits(x, y, sprite)) {
      Blit(x, y, sprite);
      return true;
    }
  }
  return false;
}

void ScreenOps::CacheSprite(std::size_t key, int x, int y, std::span<const SpriteRun> runs,
                            const DrawStart& start) {
  // Declines quietly where Blit would stop. The pen is read here, so the call must come before
  // anything moves it on from where the drawing left it.
  if (!cache_.enabled() || !display_.SpriteFits(x, y, runs)) return;
  cache_.Keep(key, display_.GrabSprite(x, y, runs, start, draw_.pen()));
}

void ScreenOps::Beep() {
  PollPoint();
  platform_.Beep();
  if (observer_) observer_->OnBeep();
}

void ScreenOps::Randomize(double seed) {
  PollPoint();
  if (const std::optional<double> pinned = platform_.TakePinnedSeed()) seed = *pinned;
  random_.Reseed(seed);
  // Reports the seed really used, which may be the platform's pinned one.
  if (observer_) observer_->OnRandomize(seed);
}

}  // namespace brax
