#include "screen/page_store.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace brax {
constinit const std::array<std::uint8_t, std::size_t{640} * 480> PageStore::kBlankPage{};

void PageStore::Reset(int count, int width, int height) {
  if (pages_.size() < static_cast<std::size_t>(count)) pages_.resize(count);
  width_ = width;
  height_ = height;
  page_bytes_ = static_cast<std::size_t>(width) * height;
  // What a buffer holds outlives the mode, so its used bytes do too.
  for (Page& page : pages_) {
    page.cleared = true;
    page.twin = -1;
    page.changed = Rect{};
  }
  // Buffers only grow (with zeros): a smaller mode uses the start of each.
  for (int n = 0; n < count; ++n) {
    if (pages_[n].pixels.size() < page_bytes_) pages_[n].pixels.resize(page_bytes_);
  }
}

void PageStore::Materialise(Page& page) const {
  // Only what was drawn since the buffer was last all zeros needs zeroing;
  // what lies past this mode's page waits for a mode that uses it.
  if (page.used_begin < page_bytes_ && page.used_begin < page.used_end) {
    const std::size_t end = std::min(page.used_end, page_bytes_);
    std::memset(page.pixels.data() + page.used_begin, 0, end - page.used_begin);
    if (page.used_end > page_bytes_) {
      page.used_begin = page_bytes_;
    } else {
      page.used_begin = page.used_end = 0;
    }
  }
  page.cleared = false;
}

void PageStore::Forget(int page) {
  for (Page& p : pages_) {
    if (p.twin == page) p.twin = -1;
  }
  pages_[page].twin = -1;
}

void PageStore::Clear(int page) {
  Forget(page);
  pages_[page].cleared = true;
}

void PageStore::CopyRect(const Page& from, Page& to, const Rect& rect) const {
  if (rect.Empty()) return;
  const auto columns = static_cast<std::size_t>(rect.right - rect.left) + 1;
  for (int y = rect.top; y <= rect.bottom; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * width_ + rect.left;
    std::memcpy(to.pixels.data() + at, from.pixels.data() + at, columns);
  }
}

void PageStore::Copy(int source, int destination) {
  Page& from = pages_[source];
  Page& to = pages_[destination];
  const bool twins = from.twin == destination && to.twin == source;
  if (from.cleared) {
    to.cleared = true;
  } else if (twins && !to.cleared) {
    // Equal at the last copy: only what either changed since can differ.
    Rect rect = from.changed;
    rect.Add(to.changed);
    CopyRect(from, to, rect);
    if (!rect.Empty()) {
      Widen(to, std::max(from.used_begin, static_cast<std::size_t>(rect.top) * width_),
            std::min(from.used_end, static_cast<std::size_t>(rect.bottom + 1) * width_));
    }
  } else {
    // Outside both pages' used bytes both are zero already; past the page
    // the destination keeps what it had.
    const std::size_t from_end = std::min(from.used_end, page_bytes_);
    const std::size_t to_end = std::min(to.used_end, page_bytes_);
    std::size_t begin = page_bytes_, end = 0;
    if (from.used_begin < from_end) {
      begin = from.used_begin;
      end = from_end;
    }
    if (to.used_begin < to_end) {
      begin = std::min(begin, to.used_begin);
      end = std::max(end, to_end);
    }
    if (begin < end) std::memcpy(to.pixels.data() + begin, from.pixels.data() + begin, end - begin);
    const std::size_t tail_begin = std::max(to.used_begin, page_bytes_);
    const std::size_t tail_end = to.used_end;
    to.used_begin = to.used_end = 0;
    if (from.used_begin < from_end) Widen(to, from.used_begin, from_end);
    Widen(to, tail_begin, tail_end);
    to.cleared = false;
  }
  Forget(source);
  Forget(destination);
  from.twin = destination;
  to.twin = source;
  from.changed = to.changed = Rect{};
}

}  // namespace brax
