#include "screen/page_store.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace brax {
namespace {

// What a cleared page of the largest mode reads as.
constexpr std::array<std::uint8_t, 640 * 480> kBlankPage{};

}  // namespace

void PageStore::Reset(int count, int width, int height) {
  if (pages_.size() < static_cast<std::size_t>(count)) pages_.resize(count);
  width_ = width;
  height_ = height;
  page_bytes_ = static_cast<std::size_t>(width) * height;
  for (Page& page : pages_) page = Page{std::move(page.pixels)};
  // Buffers only grow: a smaller mode uses the start of each.
  for (int n = 0; n < count; ++n) {
    if (pages_[n].pixels.size() < page_bytes_) pages_[n].pixels.resize(page_bytes_);
  }
}

const std::uint8_t* PageStore::Read(int page) const {
  const Page& p = pages_[page];
  return p.cleared ? kBlankPage.data() : p.pixels.data();
}

void PageStore::Materialise(Page& page, std::size_t bytes) {
  std::fill(page.pixels.begin(), page.pixels.begin() + static_cast<std::ptrdiff_t>(bytes), 0);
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

void PageStore::CopyRows(const Page& from, Page& to, int first, int last) {
  if (first > last) return;
  const std::size_t at = static_cast<std::size_t>(first) * width_;
  const std::size_t bytes = static_cast<std::size_t>(last - first + 1) * width_;
  std::memcpy(to.pixels.data() + at, from.pixels.data() + at, bytes);
}

void PageStore::Copy(int source, int destination) {
  Page& from = pages_[source];
  Page& to = pages_[destination];
  const bool twins = from.twin == destination && to.twin == source;
  if (from.cleared) {
    to.cleared = true;
  } else if (twins && !to.cleared) {
    // Equal at the last copy: only the rows either changed since can differ.
    CopyRows(from, to, std::min(from.first, to.first), std::max(from.last, to.last));
  } else {
    to.cleared = false;
    CopyRows(from, to, 0, height_ - 1);
  }
  Forget(source);
  Forget(destination);
  from.twin = destination;
  to.twin = source;
  from.first = to.first = INT_MAX;
  from.last = to.last = -1;
}

}  // namespace brax
