#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/platform.hpp"
#include "screen/draw_cache.hpp"
#include "screen/draw_memo.hpp"
#include "screen/page_store.hpp"

namespace brax {

// Geometry of one graphics mode.
struct ModeInfo {
  int mode;
  int width, height;
  int columns, rows;
  int cell_height;
  int pages;
  float aspect;  // pixel width over pixel height on a 4:3 screen
};

// The mode table; nullptr for a mode the display lacks.
const ModeInfo* FindMode(int mode);

// The sixteen colours every mode starts with (and the character screen has).
const Palette& StandardColours();

// The current mode's pages and palette, the pixel work on the active page,
// and showing the visible page through the platform once it has changed.
// Arguments are checked by the caller; here everything off the page is
// clipped.
class Display {
 public:
  explicit Display(Platform& platform);

  // Another mode: every page cleared, the standard colours.
  void ResetMode(const ModeInfo& info, int active, int visible);
  void SetPages(int active, int visible);
  void SetColour(int attribute, Rgb colour) {
    palette_[attribute] = colour;
    dirty_ = true;
  }
  void ResetPalette() {
    palette_ = StandardColours();
    dirty_ = true;
  }
  void ClearActive();
  void CopyPage(int source, int destination);

  // Pixels off: for a run where nothing will ever look at a picture (a
  // script without shots). The display keeps its mode, pages, palette and
  // every answer about them, and counts the picture as changed after each
  // drawing, but writes no pixel: the pages stay as they were (a clear still
  // blanks one). A fill, which would read its border, does not run; the
  // painters with loops of their own ask pixels_shown() first. Nothing the
  // game decides reads a pixel back (grabbed pictures are only pasted,
  // sprites only blitted), so the run goes the same either way. A setting
  // for the whole run: see ScreenOps::SetPixelsShown.
  void SetPixelsShown(bool on) { pixels_shown_ = on; }
  bool pixels_shown() const { return pixels_shown_; }

  const ModeInfo& mode_info() const { return *mode_; }
  int mode() const { return mode_->mode; }
  int active_page() const { return active_; }
  int visible_page() const { return visible_; }
  std::span<const std::uint8_t> page(int n) const {
    if (n < 0 || n >= mode_->pages) throw std::out_of_range("no such page");
    return pages_.Span(n);
  }
  std::uint8_t PixelAt(int x, int y, int page_number) const;
  const Palette& palette() const { return palette_; }
  FrameView Visible() const {
    FrameView frame;
    frame.mode = mode_->mode;
    frame.width = mode_->width;
    frame.height = mode_->height;
    frame.pixels = mode_->mode == 0 ? nullptr : pages_.Read(visible_);
    frame.palette = &palette_;
    return frame;
  }

  // --- presenting ---
  // The visible picture changed since it was last shown.
  bool dirty() const { return dirty_; }
  void Present();
  void PresentIfDirty() {
    if (dirty_) Present();
  }
  // At a polling point on a clock that moves while the game computes: a
  // picture that has stayed changed a whole frame (a long load, whose notice
  // has no wait to be shown in) is shown now.
  void PresentIfDirtyFor(double now, double frame_seconds);

  // --- pixels of the active page ---
  bool OnScreen(int x, int y) const {
    return x >= 0 && y >= 0 && x < mode_->width && y < mode_->height;
  }
  void SetPixel(int x, int y, int attribute) {
    if (!OnScreen(x, y) || !pixels_shown_) return;
    pages_.Touch(active_, y, y, x, x)[static_cast<std::size_t>(y) * mode_->width + x] =
        static_cast<std::uint8_t>(attribute & 15);
  }
  void RawLine(int x1, int y1, int x2, int y2, int attribute);
  // The filled box, both corners included; a box off the page draws nothing.
  void FilledBox(int x1, int y1, int x2, int y2, int attribute);
  // With `outcome`, also what the fill did, when its box lies on the page.
  void RawFill(int x, int y, int paint, int border, DrawEffect::FillOutcome* outcome = nullptr);
  // Paints a kept fill's runs if the page around them is as it was; false
  // when it is not, and nothing is painted.
  bool RepeatFill(int x, int y, int paint, const DrawEffect::FillOutcome& outcome);
  // The active page's bytes for painters with loops of their own: Touch names
  // the rectangle about to change (see PageStore), Read only reads.
  std::uint8_t* Touch(int top, int bottom, int left, int right) {
    return pages_.Touch(active_, top, bottom, left, right);
  }
  std::uint8_t* Touch(int top, int bottom) { return pages_.Touch(active_, top, bottom); }
  const std::uint8_t* Read() const { return pages_.Read(active_); }
  void MarkDirty(int page_number) {
    if (page_number == visible_) dirty_ = true;
  }
  void MarkActiveDirty() { MarkDirty(active_); }

  // --- sprites (see Sprite) ---
  bool SpriteFits(int x, int y, std::span<const SpriteRun> runs) const;
  bool SpriteFits(int x, int y, const Sprite& sprite) const {
    return sprite.mode == mode_->mode && OnScreen(x + sprite.left, y + sprite.top) &&
           OnScreen(x + sprite.right, y + sprite.bottom);
  }
  // The runs at (x, y) of the active page, as a drawing from `start` left
  // them with `pen`.
  Sprite GrabSprite(int x, int y, std::span<const SpriteRun> runs, const DrawStart& start,
                    const Pen& pen) const;
  // Lays a sprite's pixels down at (x, y); it fits.
  void Blit(int x, int y, const Sprite& sprite);

 private:
  Platform& platform_;
  const ModeInfo* mode_;
  int active_ = 0, visible_ = 0;
  PageStore pages_;
  Palette palette_{};
  bool dirty_ = true;
  bool pixels_shown_ = true;
  double dirty_since_ = -1;  // when a polling point first saw the picture changed

  // RawFill's pending runs, kept from fill to fill; a painted pixel carries
  // kFilled on its old colour until its fill ends.
  struct FillSeed {
    int x, y;
  };
  struct FillSpan {
    int y, left, right;
  };
  std::vector<FillSeed> fill_stack_;
  std::vector<FillSpan> fill_spans_;  // what it painted
  static constexpr std::uint8_t kFilled = 16;
};

}  // namespace brax
