#include "backends/sdl/sharp_scale.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "output/frame_colours.hpp"

namespace brax::sdl {
namespace {

// `weight`/256 of b and the rest of a, channel by channel (two at a time).
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int weight) {
  const std::uint32_t w = static_cast<std::uint32_t>(weight), v = 256u - w;
  const std::uint32_t red_blue = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const std::uint32_t green = (((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
  return 0xFF000000u | red_blue | green;
}

// Half of each, rounded down, byte by byte within the word: what Mix gives
// at 128, in a fraction of the work (1.5 times mixes every third row so).
void MixHalves(std::uint32_t* __restrict out, const std::uint32_t* __restrict a,
               const std::uint32_t* __restrict b, int count) {
  const auto half = [](std::uint32_t p, std::uint32_t q) {
    return (p & q) + (((p ^ q) & 0xFEFEFEFEu) >> 1);
  };
  constexpr int kBlock = 8;
  int x = 0;
  for (; x + kBlock <= count; x += kBlock) {
    for (int k = 0; k < kBlock; ++k) out[x + k] = half(a[x + k], b[x + k]);
  }
  for (; x < count; ++x) out[x] = half(a[x], b[x]);
}

// Mix's arithmetic byte by byte: the colours are opaque, so the alpha byte
// mixes to itself. Blocks of a fixed size, which -O2 vectorises; the
// restricts tell the compiler the rows do not overlap.
void MixRows(std::uint32_t* __restrict out, const std::uint32_t* __restrict a,
             const std::uint32_t* __restrict b, int count, int weight) {
  if (weight == 128) return MixHalves(out, a, b, count);
  auto* to = reinterpret_cast<std::uint8_t*>(out);
  const auto* first = reinterpret_cast<const std::uint8_t*>(a);
  const auto* second = reinterpret_cast<const std::uint8_t*>(b);
  const unsigned w = static_cast<unsigned>(weight), v = 256u - w;
  const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(std::uint32_t);
  constexpr std::size_t kBlock = 16;
  std::size_t i = 0;
  for (; i + kBlock <= bytes; i += kBlock) {
    for (std::size_t k = 0; k < kBlock; ++k) {
      to[i + k] = static_cast<std::uint8_t>((first[i + k] * v + second[i + k] * w) >> 8);
    }
  }
  for (; i < bytes; ++i) to[i] = static_cast<std::uint8_t>((first[i] * v + second[i] * w) >> 8);
}

// Two shown pixels as one word, in the order they lie in memory, so that a
// row is stored eight bytes at a time: the stores bound the loop.
std::uint64_t Pack(std::uint32_t first, std::uint32_t second) {
  const std::uint32_t both[2] = {first, second};
  std::uint64_t word = 0;
  std::memcpy(&word, both, sizeof word);
  return word;
}

void Put(std::uint32_t* out, std::uint64_t word) { std::memcpy(out, &word, sizeof word); }

// Each of `count` source pixels as K shown ones.
template <int K>
void WidenWhole(const std::uint8_t* pixels, int count, const std::uint32_t* colours,
                std::uint32_t* out) {
  for (int x = 0; x < count; ++x) {
    const std::uint32_t colour = colours[pixels[x] & 15u];
    for (int k = 0; k < K; ++k) out[x * K + k] = colour;
  }
}

void WidenWhole(const std::uint8_t* pixels, int count, int factor, const std::uint32_t* colours,
                std::uint32_t* out) {
  switch (factor) {
    case 1:
      return WidenWhole<1>(pixels, count, colours, out);
    case 2:
      return WidenWhole<2>(pixels, count, colours, out);
    case 3:
      return WidenWhole<3>(pixels, count, colours, out);
    case 4:
      return WidenWhole<4>(pixels, count, colours, out);
    case 5:
      return WidenWhole<5>(pixels, count, colours, out);
    case 6:
      return WidenWhole<6>(pixels, count, colours, out);
    default:
      for (int x = 0; x < count; ++x) {
        std::fill_n(out + static_cast<std::ptrdiff_t>(x) * factor, factor,
                    colours[pixels[x] & 15u]);
      }
  }
}

// 1.5 times (a 640-pixel row in 960): every two source pixels make three
// shown ones, the middle one the two mixed; four make six, three words.
void WidenThreeHalves(const std::uint8_t* pixels, int pairs, const std::uint32_t* colours,
                      const std::uint32_t* table, const PairWords& words, std::uint32_t* out) {
  int i = 0;
  for (; i + 2 <= pairs; i += 2, pixels += 4, out += 6) {
    const unsigned a = pixels[0] & 15u, b = pixels[1] & 15u, c = pixels[2] & 15u,
                   d = pixels[3] & 15u;
    Put(out, words.first_mixed[a * 16 + b]);
    Put(out + 2, words.pair[b * 16 + c]);
    Put(out + 4, words.mixed_last[c * 16 + d]);
  }
  if (i < pairs) {
    const unsigned a = pixels[0] & 15u, b = pixels[1] & 15u;
    out[0] = colours[a];
    out[1] = table[a * 16 + b];
    out[2] = colours[b];
  }
}

// Each source pixel's attribute and its right neighbour's as one byte, the
// index of a piece's word (the last pixel's neighbour is itself). Blocks of
// a fixed size, which -O2 vectorises.
void PairUp(const std::uint8_t* __restrict pixels, int count, std::uint8_t* __restrict pairs) {
  const auto pair = [](unsigned a, unsigned b) {
    return static_cast<std::uint8_t>((a << 4) | (b & 15u));
  };
  constexpr int kBlock = 16;
  int x = 0;
  for (; x + kBlock < count; x += kBlock) {
    for (int k = 0; k < kBlock; ++k) pairs[x + k] = pair(pixels[x + k], pixels[x + k + 1]);
  }
  for (; x + 1 < count; ++x) pairs[x] = pair(pixels[x], pixels[x + 1]);
  if (count > 0) pairs[count - 1] = pair(pixels[count - 1], pixels[count - 1]);
}

// A period of as many pieces as I has, written out in full, so that their
// places stay in registers. Periods of up to kMostUnrolled pieces have one
// (every period of the game's window sizes has at most eight); longer ones
// go pixel by pixel.
template <std::size_t... I>
void WidenPieces(const std::uint8_t* pairs, int groups, const ColumnPattern& pattern,
                 const PatternPiece* pieces, const std::uint64_t* words, std::uint32_t* out,
                 std::index_sequence<I...>) {
  const int at[] = {pieces[I].at...};
  const int first[] = {pieces[I].first...};
  const int step = pattern.step, period = pattern.period;
  for (int g = 0; g < groups; ++g, pairs += step, out += period) {
    (Put(out + at[I], words[I * 256 + pairs[first[I]]]), ...);
  }
}

using WidenPiecesFunction = void (*)(const std::uint8_t*, int, const ColumnPattern&,
                                     const PatternPiece*, const std::uint64_t*, std::uint32_t*);
constexpr std::size_t kMostUnrolled = 8;

// By the number of pieces.
template <std::size_t... N>
constexpr std::array<WidenPiecesFunction, kMostUnrolled + 1> WidenPiecesTable(
    std::index_sequence<N...>) {
  std::array<WidenPiecesFunction, kMostUnrolled + 1> table{};
  ((table[N + 1] =
        [](const std::uint8_t* pairs, int groups, const ColumnPattern& pattern,
           const PatternPiece* pieces, const std::uint64_t* words, std::uint32_t* out) {
          WidenPieces(pairs, groups, pattern, pieces, words, out,
                      std::make_index_sequence<N + 1>{});
        }),
   ...);
  return table;
}
constexpr auto kWidenPieces = WidenPiecesTable(std::make_index_sequence<kMostUnrolled>{});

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

ColumnPattern FindColumnPattern(const std::vector<Tap>& columns) {
  const int width = static_cast<int>(columns.size());
  const auto tap = [&](int x) { return columns[static_cast<std::size_t>(x)]; };
  ColumnPattern best;
  for (int period = 1; period <= kLongestPattern && 2 * period <= width; ++period) {
    const int step = tap(period).from - tap(0).from;
    if (step <= 0) continue;
    int x = period;
    for (; x < width; ++x) {
      const Tap before = tap(x - period);
      if (tap(x) != Tap{before.from + step, before.to + step, before.weight}) break;
    }
    // A longer period that repeats no further than a shorter one only costs more.
    const int covered = x / period * period;
    if (covered >= 2 * period && covered > best.covered) best = {period, step, covered};
  }
  return best;
}

namespace {

struct WholeRun {
  int whole;  // the columns that show source pixel 0 alone
  int run;    // the leading columns that repeat each source pixel that often
};

WholeRun WholeWidening(const std::vector<Tap>& columns, int width) {
  int whole = 0;
  while (whole < width && columns[static_cast<std::size_t>(whole)] == Tap{0, 0, 0}) ++whole;
  int run = 0;
  while (whole > 0 && run < width &&
         columns[static_cast<std::size_t>(run)] == Tap{run / whole, run / whole, 0}) {
    ++run;
  }
  return {whole, run};
}

// How many leading column triples widen two pixels to three: one, the two
// mixed by the weight of column 1, the other.
int ThreeHalvesTriples(const std::vector<Tap>& columns, int width) {
  const Tap mixed = columns[1];
  int triples = 0;
  while (3 * triples + 2 < width) {
    const int x = 3 * triples, p = 2 * triples;
    const auto at = [&](int i) {
      return columns[static_cast<std::size_t>(x) + static_cast<std::size_t>(i)];
    };
    if (at(0) != Tap{p, p, 0} || at(1) != Tap{p, p + 1, mixed.weight} ||
        at(2) != Tap{p + 1, p + 1, 0}) {
      break;
    }
    ++triples;
  }
  return triples;
}

}  // namespace

void SharpScaler::Plan(Size source, Prescale factors, Size shown) {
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
  bool tabled = true;
  for (std::size_t x = 0; x < columns_.size(); ++x) {
    const int weight = columns_[x].weight;
    if (weight == 0) continue;
    auto at = std::find(table_weights_.begin(), table_weights_.end(), weight);
    if (at == table_weights_.end()) {
      if (table_weights_.size() == kMostTables) {
        tabled = false;
        continue;
      }
      at = table_weights_.insert(at, weight);
    }
    column_table_[x] = static_cast<int>(at - table_weights_.begin());
  }

  // The loops of their own make as much of the row as follows their
  // pattern; past it (the last pixels, clamped at the edge) pixel by pixel.
  const int width = shown.width;
  const auto [whole, run] = WholeWidening(columns_, width);
  widening_ = Widening::kPixels;
  patterned_ = 0;
  whole_ = whole;
  if (whole > 0 && run / whole > 1) {
    widening_ = Widening::kWhole;
    patterned_ = run / whole * whole;
  } else if (width >= 3 && columns_[1].to == 1 && column_table_[1] >= 0) {
    const int triples = ThreeHalvesTriples(columns_, width);
    if (triples > 1) {
      widening_ = Widening::kThreeHalves;
      patterned_ = 3 * triples;
    }
  }

  if (widening_ == Widening::kPixels) PlanPattern();

  // With a table for every weight, a pixel can be one lookup without a
  // branch (the colours alone are the last table). That pays where a third
  // or more of the columns mix (640 pixels in 800 or 1024); where fewer do
  // (320 in 800, 1024 or 1440) the branch is foreseen and a lone colour the
  // cheaper load.
  lookups_.clear();
  const auto mixing = std::count_if(columns_.begin(), columns_.end(),
                                    [](const Tap& tap) { return tap.weight != 0; });
  if (tabled && 3 * mixing >= width && source.width <= 0x10000) {
    const unsigned alone = static_cast<unsigned>(table_weights_.size()) * 256;
    for (std::size_t x = 0; x < columns_.size(); ++x) {
      const Tap& tap = columns_[x];
      lookups_.push_back({static_cast<std::uint16_t>(tap.from), static_cast<std::uint16_t>(tap.to),
                          tap.weight == 0 ? alone : static_cast<unsigned>(column_table_[x]) * 256});
    }
  }

  home_.assign(static_cast<std::size_t>(source.height), -1);
  for (int y = shown.height - 1; y >= 0; --y) {
    const Tap& tap = rows_[static_cast<std::size_t>(y)];
    if (tap.weight == 0) home_[static_cast<std::size_t>(tap.from)] = y;
  }
  home_written_.assign(home_.size(), 0);
}

void SharpScaler::PlanPattern() {
  const ColumnPattern pattern = FindColumnPattern(columns_);
  const int width = static_cast<int>(columns_.size());
  if (pattern.covered == 0 || 2 * pattern.covered < width) return;
  const auto tap = [&](int k) { return columns_[static_cast<std::size_t>(k)]; };
  for (int k = 0; k < pattern.period; ++k) {
    if (tap(k).weight != 0 && column_table_[static_cast<std::size_t>(k)] < 0) return;
  }
  // Two neighbours share a piece when they take from no more than two
  // source pixels between them.
  pieces_.clear();
  const int base = tap(0).from;
  for (int k = 0; k < pattern.period;) {
    const Tap a = tap(k);
    if (k + 1 < pattern.period && tap(k + 1).to - a.from <= 1) {
      pieces_.push_back(PatternPiece{k, a.from - base, true});
      k += 2;
    } else {
      pieces_.push_back(PatternPiece{k, a.from - base, false});
      ++k;
    }
  }
  if (pieces_.size() > kMostUnrolled) return;
  pattern_ = pattern;
  // A last piece of one pixel stores past its period: past the row, were
  // the pattern to reach its end.
  if (!pieces_.back().two && pattern_.covered == width) pattern_.covered -= pattern.period;
  if (pattern_.covered == 0) return;
  widening_ = Widening::kPattern;
  patterned_ = pattern_.covered;
}

void SharpScaler::MakePieceWords() {
  piece_words_.resize(pieces_.size() * 256);
  const int base = columns_[0].from;
  std::uint64_t* words = piece_words_.data();
  for (const PatternPiece& piece : pieces_) {
    for (unsigned pair = 0; pair < 256; ++pair) {
      // Shown pixel k of the period when the piece's source pixel is
      // pair >> 4 and its right neighbour pair & 15.
      const auto attribute = [&](int from) {
        return from - base == piece.first ? pair >> 4 : pair & 15u;
      };
      const auto shown = [&](int k) {
        const Tap& tap = columns_[static_cast<std::size_t>(k)];
        const unsigned a = attribute(tap.from);
        if (tap.weight == 0) return colours_[a];
        const auto table = static_cast<std::size_t>(column_table_[static_cast<std::size_t>(k)]);
        return tables_[table * 256 + static_cast<std::size_t>(a * 16 + attribute(tap.to))];
      };
      *words++ = Pack(shown(piece.at), piece.two ? shown(piece.at + 1) : 0u);
    }
  }
}

void SharpScaler::WidenPattern(const std::uint8_t* pixels, std::uint32_t* line) {
  pairs_.resize(static_cast<std::size_t>(source_.width));
  PairUp(pixels, source_.width, pairs_.data());
  kWidenPieces[pieces_.size()](pairs_.data() + columns_[0].from, pattern_.covered / pattern_.period,
                               pattern_, pieces_.data(), piece_words_.data(), line);
}

void SharpScaler::Widen(const std::uint8_t* pixels, std::uint32_t* line) {
  switch (widening_) {
    case Widening::kWhole:
      WidenWhole(pixels, patterned_ / whole_, whole_, colours_, line);
      break;
    case Widening::kThreeHalves:
      WidenThreeHalves(pixels, patterned_ / 3, colours_,
                       tables_.data() + static_cast<std::size_t>(column_table_[1]) * 256, words_,
                       line);
      break;
    case Widening::kPattern:
      WidenPattern(pixels, line);
      break;
    case Widening::kPixels:
      break;
  }
  if (lookups_.size() == columns_.size()) {
    for (auto x = static_cast<std::size_t>(patterned_); x < lookups_.size(); ++x) {
      const Lookup& l = lookups_[x];
      line[x] = tables_[l.table + (pixels[l.from] & 15u) * 16 + (pixels[l.to] & 15u)];
    }
    return;
  }
  for (auto x = static_cast<std::size_t>(patterned_); x < columns_.size(); ++x) {
    const Tap& tap = columns_[x];
    const unsigned from = pixels[tap.from] & 15u;
    const int table = column_table_[x];
    if (tap.weight == 0) {
      line[x] = colours_[from];
    } else if (table >= 0) {
      line[x] = tables_[static_cast<std::size_t>(table) * 256 +
                        static_cast<std::size_t>(from * 16 + (pixels[tap.to] & 15u))];
    } else {
      line[x] = Mix(colours_[from], colours_[pixels[tap.to] & 15u], tap.weight);
    }
  }
}

const std::uint32_t* SharpScaler::KeptRow(const FrameView& frame, int row, int slot) {
  for (int i = 0; i < 2; ++i) {
    if (line_row_[i] == row) return lines_[i].data();
  }
  std::vector<std::uint32_t>& line = lines_[slot];
  line.resize(columns_.size());
  Widen(frame.pixels + static_cast<std::size_t>(row) * frame.width, line.data());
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
  if (source != source_ || shown != shown_ || factors != factors_) Plan(source, factors, shown);
  const std::array<std::uint32_t, 16> colours =
      PaletteToArgb(frame.palette ? *frame.palette : Palette{});
  std::copy(colours.begin(), colours.end(), colours_);
  const std::size_t alone = table_weights_.size() * 256;
  tables_.resize(alone + 256);
  for (unsigned pair = 0; pair < 256; ++pair) tables_[alone + pair] = colours_[pair >> 4];
  for (std::size_t t = 0; t < table_weights_.size(); ++t) {
    for (unsigned pair = 0; pair < 256; ++pair) {
      tables_[t * 256 + pair] = Mix(colours_[pair >> 4], colours_[pair & 15u], table_weights_[t]);
    }
  }
  if (widening_ == Widening::kThreeHalves) {
    const std::uint32_t* mixed = tables_.data() + static_cast<std::size_t>(column_table_[1]) * 256;
    for (unsigned pair = 0; pair < 256; ++pair) {
      const std::uint32_t a = colours_[pair >> 4], b = colours_[pair & 15u];
      words_.pair[pair] = Pack(a, b);
      words_.first_mixed[pair] = Pack(a, mixed[pair]);
      words_.mixed_last[pair] = Pack(mixed[pair], b);
    }
  }
  if (widening_ == Widening::kPattern) MakePieceWords();
  // A new frame: nothing widened yet.
  line_row_[0] = line_row_[1] = -1;
  std::fill(home_written_.begin(), home_written_.end(), 0);
  const auto row_at = [&](int y) { return out + static_cast<std::ptrdiff_t>(y) * pitch; };
  // A source row's widened line: in its home row, written now if it comes
  // later in the picture, or else kept aside.
  const auto line = [&](int row, int slot) -> const std::uint32_t* {
    const auto r = static_cast<std::size_t>(row);
    if (home_[r] < 0) return KeptRow(frame, row, slot);
    if (!home_written_[r]) {
      Widen(frame.pixels + r * static_cast<std::size_t>(frame.width), row_at(home_[r]));
      home_written_[r] = 1;
    }
    return row_at(home_[r]);
  };
  const std::size_t bytes = static_cast<std::size_t>(shown.width) * sizeof(std::uint32_t);
  for (int y = 0; y < shown.height; ++y) {
    const Tap& tap = rows_[static_cast<std::size_t>(y)];
    std::uint32_t* row = row_at(y);
    if (tap.weight == 0) {
      const std::uint32_t* from = line(tap.from, 0);
      if (from != row) std::memcpy(row, from, bytes);
      continue;
    }
    // The rows go down the frame, so the older kept line makes room for the next.
    const int slot_from = line_row_[1] == tap.from ? 1 : 0;
    const std::uint32_t* from = line(tap.from, slot_from);
    const std::uint32_t* to = line(tap.to, 1 - slot_from);
    MixRows(row, from, to, shown.width, tap.weight);
  }
}

}  // namespace brax::sdl
