#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace brax {

// The pages of the current mode, one attribute byte a pixel. A cleared page
// costs nothing until it is drawn on, clearing it then zeroes only what was
// ever drawn into its buffer, and a copy between two pages that were equal
// moves only the rectangle either has changed since: the game copies whole
// pages around every card it deals, and clears whole pages for a few lines.
class PageStore {
 public:
  // `count` pages of width x height, all cleared. The buffers stay for the
  // next mode.
  void Reset(int count, int width, int height);

  // Read access; a cleared page reads as zeros.
  const std::uint8_t* Read(int page) const {
    const Page& p = pages_[page];
    return p.cleared ? kBlankPage.data() : p.pixels.data();
  }
  std::span<const std::uint8_t> Span(int page) const { return {Read(page), page_bytes_}; }

  // Write access: Touch says which rectangle (inclusive, clipped) is about to
  // change and returns the page's bytes. Without columns, whole rows.
  std::uint8_t* Touch(int page, int top, int bottom, int left, int right) {
    Page& p = pages_[page];
    if (p.cleared) Materialise(p);
    if (top < 0) top = 0;
    if (bottom >= height_) bottom = height_ - 1;
    if (left < 0) left = 0;
    if (right >= width_) right = width_ - 1;
    if (top <= bottom && left <= right) {
      p.changed.Add(top, bottom, left, right);
      Widen(p, static_cast<std::size_t>(top) * width_ + left,
            static_cast<std::size_t>(bottom) * width_ + right + 1);
    }
    return p.pixels.data();
  }
  std::uint8_t* Touch(int page, int top, int bottom) { return Touch(page, top, bottom, 0, width_); }

  void Clear(int page);
  void Copy(int source, int destination);

 private:
  struct Rect {
    int top = INT_MAX, bottom = -1, left = INT_MAX, right = -1;
    void Add(int t, int b, int l, int r) {
      if (t < top) top = t;
      if (b > bottom) bottom = b;
      if (l < left) left = l;
      if (r > right) right = r;
    }
    void Add(const Rect& other) { Add(other.top, other.bottom, other.left, other.right); }
    bool Empty() const { return top > bottom; }
  };
  struct Page {
    std::vector<std::uint8_t> pixels;
    bool cleared = true;  // all zeros, whatever `pixels` holds
    int twin = -1;        // the page this one equalled at the last copy between them
    Rect changed;         // drawn on since then
    // Bytes of `pixels` that may be other than zero; every byte outside is zero.
    std::size_t used_begin = 0, used_end = 0;
  };
  static void Widen(Page& page, std::size_t begin, std::size_t end) {
    if (begin >= end) return;
    if (page.used_begin >= page.used_end) {
      page.used_begin = begin;
      page.used_end = end;
      return;
    }
    if (begin < page.used_begin) page.used_begin = begin;
    if (end > page.used_end) page.used_end = end;
  }
  void Materialise(Page& page) const;
  void Forget(int page);  // this page's content changes: nothing equals it any more
  void CopyRect(const Page& from, Page& to, const Rect& rect) const;

  // What a cleared page of the largest mode reads as.
  static const std::array<std::uint8_t, std::size_t{640} * 480> kBlankPage;

  std::vector<Page> pages_;
  int width_ = 0, height_ = 0;
  std::size_t page_bytes_ = 0;
};

}  // namespace brax
