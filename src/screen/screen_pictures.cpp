/*
 * Moves rows of pixels between the active page and a KeptPicture by plain copying, with no drawing
 * in between. The pixels are packed run after run without gaps, so PutPicture must walk the runs
 * in the order KeepPicture stored them. KeepPicture checks no bounds itself: the overload of
 * PictureFits that takes runs has to hold for the same position first, while PutPicture tests the
 * stored bounding box.
 */
#include <algorithm>
#include <cstring>

#include "screen/screen_ops.hpp"

namespace brax {

bool ScreenOps::PictureFits(int x, int y, std::span<const PictureRun> runs) const {
  if (mode_->mode == 0 || runs.empty()) return false;
  return std::all_of(runs.begin(), runs.end(), [&](const PictureRun& run) {
    return run.left <= run.right && OnScreen(x + run.left, y + run.dy) &&
           OnScreen(x + run.right, y + run.dy);
  });
}

KeptPicture ScreenOps::KeepPicture(int x, int y, std::span<const PictureRun> runs,
                                   const DrawStart& start) const {
  KeptPicture picture;
  picture.mode = mode_->mode;
  picture.start = start;
  picture.runs.assign(runs.begin(), runs.end());
  // The box starts inside out, so the first run replaces all four edges.
  picture.top = picture.left = 1 << 20;
  picture.bottom = picture.right = -(1 << 20);
  const std::uint8_t* page = pages_.Read(active_);
  for (const PictureRun& run : runs) {
    const std::uint8_t* from =
        page + static_cast<std::ptrdiff_t>(y + run.dy) * mode_->width + x + run.left;
    picture.pixels.insert(picture.pixels.end(), from, from + (run.right - run.left + 1));
    picture.top = std::min(picture.top, run.dy);
    picture.bottom = std::max(picture.bottom, run.dy);
    picture.left = std::min(picture.left, run.left);
    picture.right = std::max(picture.right, run.right);
  }
  picture.pen = pen_;
  // The pen counts in 1/256 pixel and is kept relative to the picture's origin. Kept at x = 100
  // with the pen at pixel 110, it stores 2560; put down at x = 50 it becomes 15360, pixel 60.
  picture.pen.x -= x * 256;
  picture.pen.y -= y * 256;
  return picture;
}

void ScreenOps::PutPicture(int x, int y, const KeptPicture& picture) {
  PollPoint();
  if (!PictureFits(x, y, picture)) IllegalFunctionCall();
  std::uint8_t* page = pages_.Touch(active_, y + picture.top, y + picture.bottom, x + picture.left,
                                    x + picture.right);
  const std::uint8_t* from = picture.pixels.data();
  for (const PictureRun& run : picture.runs) {
    const std::size_t length = static_cast<std::size_t>(run.right - run.left + 1);
    std::memcpy(page + static_cast<std::ptrdiff_t>(y + run.dy) * mode_->width + x + run.left, from,
                length);
    from += length;
  }
  MarkDirty(active_);
  pen_ = picture.pen;
  pen_.x += x * 256;
  pen_.y += y * 256;
}

}  // namespace brax
