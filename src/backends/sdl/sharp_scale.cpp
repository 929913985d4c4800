#include "backends/sdl/sharp_scale.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "backends/sdl/frame_colours.hpp"

namespace brax::sdl {
namespace {

// `weight`/256 of b and the rest of a, channel by channel (two at a time).
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int weight) {
  const std::uint32_t w = static_cast<std::uint32_t>(weight), v = 256u - w;
  const std::uint32_t red_blue = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const std::uint32_t green = (((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
  return 0xFF000000u | red_blue | green;
}

// Apart, so that the compiler knows the rows do not overlap and mixes several
// pixels at once.
void MixRows(std::uint32_t* __restrict out, const std::uint32_t* __restrict a,
             const std::uint32_t* __restrict b, int count, int weight) {
  for (int x = 0; x < count; ++x) out[x] = Mix(a[x], b[x], weight);
}

}  // namespace

std::vector<Tap> SharpTaps(int source, int factor, int shown) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(shown, 0)));
  if (source <= 0 || factor <= 0 || shown <= 0) return taps;
  const long long texels = 1LL * source * factor;
  for (int i = 0; i < shown; ++i) {
    // The centre of shown pixel i in enlarged texels, less half a texel, in 1/256.
    const long long at = std::max(0LL, (2LL * i + 1) * texels * 128 / shown - 128);
    const long long first = std::min(at >> 8, texels - 1);
    const long long second = std::min(first + 1, texels - 1);
    Tap& tap = taps[static_cast<std::size_t>(i)];
    tap.from = static_cast<int>(first / factor);
    tap.to = static_cast<int>(second / factor);
    tap.weight = tap.from == tap.to ? 0 : static_cast<int>(at & 255);
    if (tap.weight == 0) tap.to = tap.from;
  }
  return taps;
}

const std::uint32_t* SharpScaler::SourceRow(const FrameView& frame, int row, int slot) {
  for (int i = 0; i < 2; ++i) {
    if (line_row_[i] == row) return lines_[i].data();
  }
  std::vector<std::uint32_t>& line = lines_[slot];
  line.resize(columns_.size());
  const std::uint8_t* pixels = frame.pixels + static_cast<std::size_t>(row) * frame.width;
  for (std::size_t x = 0; x < columns_.size(); ++x) {
    const Tap& tap = columns_[x];
    const unsigned from = pixels[tap.from] & 15u;
    const int table = column_table_[x];
    if (tap.weight == 0) {
      line[x] = colours_[from];
    } else if (table >= 0) {
      line[x] = tables_[static_cast<std::size_t>(table) * 256 + from * 16 + (pixels[tap.to] & 15u)];
    } else {
      line[x] = Mix(colours_[from], colours_[pixels[tap.to] & 15u], tap.weight);
    }
  }
  line_row_[slot] = row;
  return line.data();
}

void SharpScaler::Scale(const FrameView& frame, Prescale factors, Size shown, std::uint32_t* out,
                        int pitch) {
  if (!frame.pixels || frame.width <= 0 || frame.height <= 0 || shown.width <= 0 ||
      shown.height <= 0) {
    return;
  }
  const Size source{frame.width, frame.height};
  if (source != source_ || shown != shown_ || factors != factors_) {
    source_ = source;
    shown_ = shown;
    factors_ = factors;
    columns_ = SharpTaps(source.width, factors.x, shown.width);
    rows_ = SharpTaps(source.height, factors.y, shown.height);
    // A whole-number ratio of sizes has few weights; more than a few, and
    // the tables would cost more than they save.
    constexpr std::size_t kMostTables = 16;
    table_weights_.clear();
    column_table_.assign(columns_.size(), -1);
    for (std::size_t x = 0; x < columns_.size(); ++x) {
      const int weight = columns_[x].weight;
      if (weight == 0) continue;
      auto at = std::find(table_weights_.begin(), table_weights_.end(), weight);
      if (at == table_weights_.end()) {
        if (table_weights_.size() == kMostTables) continue;
        at = table_weights_.insert(at, weight);
      }
      column_table_[x] = static_cast<int>(at - table_weights_.begin());
    }
  }
  const std::array<std::uint32_t, 16> colours =
      PaletteToArgb(frame.palette ? *frame.palette : Palette{});
  std::copy(colours.begin(), colours.end(), colours_);
  tables_.resize(table_weights_.size() * 256);
  for (std::size_t t = 0; t < table_weights_.size(); ++t) {
    for (unsigned pair = 0; pair < 256; ++pair) {
      tables_[t * 256 + pair] = Mix(colours_[pair >> 4], colours_[pair & 15u], table_weights_[t]);
    }
  }
  line_row_[0] = line_row_[1] = -1;  // a new frame
  const std::size_t bytes = static_cast<std::size_t>(shown.width) * sizeof(std::uint32_t);
  for (int y = 0; y < shown.height; ++y) {
    const Tap& tap = rows_[static_cast<std::size_t>(y)];
    std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * pitch;
    // The rows go down the frame, so the older line makes room for the next.
    const int slot_from = line_row_[0] == tap.from ? 0 : (line_row_[1] == tap.from ? 1 : 0);
    const std::uint32_t* from = SourceRow(frame, tap.from, slot_from);
    if (tap.weight == 0) {
      std::memcpy(row, from, bytes);
      continue;
    }
    const std::uint32_t* to = SourceRow(frame, tap.to, 1 - slot_from);
    MixRows(row, from, to, shown.width, tap.weight);
  }
}

}  // namespace brax::sdl
