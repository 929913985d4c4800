#include "table/card_drawing.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>

#include "table/card_glyphs.hpp"

namespace brax {
namespace {

// A mark's draw string, put together in place: a card is dealt hundreds of
// times a minute of play.
class MarkText {
 public:
  MarkText& operator<<(std::string_view text) {
    std::copy(text.begin(), text.end(), text_.begin() + size_);
    size_ += text.size();
    return *this;
  }
  // A number as ScreenOps::DecimalText writes it: a blank or a minus sign,
  // then the digits.
  MarkText& operator<<(int number) {
    text_[size_++] = number < 0 ? '-' : ' ';
    const unsigned magnitude =
        number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
    size_ = static_cast<std::size_t>(
        std::to_chars(text_.data() + size_, text_.data() + text_.size(), magnitude).ptr -
        text_.data());
    return *this;
  }
  operator std::string_view() const { return {text_.data(), size_}; }

  // The longest: "BU60BR4" and the longest rank, or "A2BM" and two numbers.
  static constexpr std::size_t kRoom = 64;

 private:
  std::array<char, kRoom> text_{};
  std::size_t size_ = 0;
};

// A plain loop: the browser build's library has no constexpr ranges.
constexpr bool EveryRankFits() {
  for (std::string_view glyph : RankGlyphs) {
    if (glyph.size() + 7 > MarkText::kRoom) return false;
  }
  return true;
}
static_assert(EveryRankFits(), "a rank's mark does not fit");

MarkText MoveTo(std::string_view prefix, int x, int y) {
  MarkText text;
  text << prefix << "BM" << x << "," << y;
  return text;
}

// Every pixel a card writes, from (x, y): the face and its border, and the
// shadow with its border and the row of fill below it. The marks stay on the
// face, and the two corners outside both borders keep the table.
constexpr std::array<SpriteRun, 77> CardRuns() {
  std::array<SpriteRun, 77> runs{};
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SpriteRun& run = runs[i];
    const int dy = static_cast<int>(i) - 71;
    run.dy = dy;
    run.left = dy <= 1 ? -1 : dy <= 4 ? 4 : 5;
    run.right = dy < -67 ? 101 : dy <= 4 ? 107 : 106;
  }
  return runs;
}
constexpr std::array<SpriteRun, 77> kCardRuns = CardRuns();

void DrawCardAfresh(ScreenOps& screen, std::int16_t x, std::int16_t y, std::int16_t rank,
                    std::int16_t suit, Flag face_up) {
  // Shadow, then the face; the erased corner pixels round the corners off.
  screen.DrawLine(x + 4, y + 4, x + 107, y - 67, 0, LineKind::Box);
  screen.DrawLine(x + 5, y + 5, x + 106, y - 66, 7, LineKind::FilledBox);
  screen.ErasePixel(x + 5, y + 5);
  screen.ErasePixel(x + 106, y - 66);
  screen.ErasePixel(x + 106, y + 5);
  screen.ErasePixel(x + 5, y - 66);

  screen.DrawLine(x - 1, y + 1, x + 101, y - 71, 0, LineKind::Box);
  screen.DrawLine(x, y, x + 100, y - 70, 15, LineKind::FilledBox);
  screen.ErasePixel(x, y);
  screen.ErasePixel(x + 100, y);
  screen.ErasePixel(x + 100, y - 70);
  screen.ErasePixel(x, y - 70);

  if (face_up == kFalse) return;

  // The marks set no angle or scale of their own: every screen that deals was
  // entered with a fresh pen, and each face-up card ends on angle 0. Each mark
  // is drawn apart from the move to its place, so the screen draws a mark it
  // has seen once more without working the string out again.
  const std::string_view rank_glyph = RankGlyphs[rank];
  const std::string_view small_suit = SmallSuitGlyphs[suit];
  screen.Draw(suit == 1 || suit == 3 ? "C4" : "C0");
  screen.Draw(MoveTo("", x, y));
  screen.Draw(MarkText() << "BU60BR4" << rank_glyph);
  screen.Draw(MoveTo("A2", x + 97, y - 10));
  screen.Draw(rank_glyph);
  screen.Draw(MoveTo("A0", x + 4, y - 52));
  screen.Draw(small_suit);
  screen.Draw(MoveTo("A2", x + 97, y - 18));
  screen.Draw(small_suit);
  screen.Draw(MoveTo("A0", x + 50, y - 25));
  screen.Draw(BigSuitGlyphs[suit]);
}

}  // namespace

void DrawCard(Game& game, std::int16_t x, std::int16_t y, std::int16_t rank, std::int16_t suit,
              Flag face_up) {
  if (rank < 1 || rank > 13 || suit < 1 || suit > 4) IllegalFunctionCall();
  ScreenOps& screen = game.screen;
  // A card is dealt hundreds of times a minute of play, always the same way
  // from the same pen: the first drawing of each is cached as a sprite, under
  // its own key (0 the back, then by suit and rank).
  const std::size_t key = face_up == kFalse ? 0 : static_cast<std::size_t>((suit - 1) * 13 + rank);
  // The first line places the pen, so where it stood within a pixel does not
  // matter; nor does its colour on a face, whose marks set their own. The
  // back leaves the colour as it was.
  DrawStart start = DrawStart::Of(screen.pen(), screen.mode());
  start.fraction_x = start.fraction_y = 0;
  if (face_up != kFalse) start.colour = 0;
  if (screen.BlitCached(key, x, y, start)) return;
  DrawCardAfresh(screen, x, y, rank, suit, face_up);
  screen.CacheSprite(key, x, y, kCardRuns, start);
}

}  // namespace brax
