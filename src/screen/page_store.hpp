#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace brax {

// The pages of the current mode, one attribute byte a pixel. A cleared page
// costs nothing until it is drawn on, and a copy between two pages that were
// equal moves only the rows either has changed since: the game copies whole
// pages around every card it deals.
class PageStore {
 public:
  // `count` pages of width x height, all cleared. The buffers stay for the
  // next mode.
  void Reset(int count, int width, int height);

  // Read access; a cleared page reads as zeros.
  const std::uint8_t* Read(int page) const;
  std::span<const std::uint8_t> Span(int page) const { return {Read(page), page_bytes_}; }

  // Write access: Touch says which rows (inclusive, clipped) are about to
  // change and returns the page's bytes.
  std::uint8_t* Touch(int page, int first_row, int last_row) {
    Page& p = pages_[page];
    if (p.cleared) Materialise(p, page_bytes_);
    if (first_row < p.first) p.first = first_row < 0 ? 0 : first_row;
    if (last_row > p.last) p.last = last_row >= height_ ? height_ - 1 : last_row;
    return p.pixels.data();
  }

  void Clear(int page);
  void Copy(int source, int destination);

 private:
  struct Page {
    std::vector<std::uint8_t> pixels;
    bool cleared = true;             // all zeros, whatever `pixels` holds
    int twin = -1;                   // the page this one equalled at the last copy between them
    int first = INT_MAX, last = -1;  // rows changed since then
  };
  static void Materialise(Page& page, std::size_t bytes);
  void Forget(int page);  // this page's content changes: nothing equals it any more
  void CopyRows(const Page& from, Page& to, int first, int last);

  std::vector<Page> pages_;
  int width_ = 0, height_ = 0;
  std::size_t page_bytes_ = 0;
};

}  // namespace brax
