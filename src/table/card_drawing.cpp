#include "table/card_drawing.hpp"

#include <string>

#include "table/card_glyphs.hpp"

namespace brax {
namespace {

std::string MoveTo(int x, int y) {
  return "BM" + ScreenOps::DecimalText(x) + "," + ScreenOps::DecimalText(y);
}

}  // namespace

void DrawCard(Game& game, std::int16_t x, std::int16_t y, std::int16_t rank, std::int16_t suit,
              Flag face_up) {
  if (rank < 1 || rank > 13 || suit < 1 || suit > 4) IllegalFunctionCall();
  ScreenOps& screen = game.screen;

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
  screen.Draw(MoveTo(x, y));
  screen.Draw("BU60BR4" + std::string(rank_glyph));
  screen.Draw("A2" + MoveTo(x + 97, y - 10));
  screen.Draw(rank_glyph);
  screen.Draw("A0" + MoveTo(x + 4, y - 52));
  screen.Draw(small_suit);
  screen.Draw("A2" + MoveTo(x + 97, y - 18));
  screen.Draw(small_suit);
  screen.Draw("A0" + MoveTo(x + 50, y - 25));
  screen.Draw(BigSuitGlyphs[suit]);
}

}  // namespace brax
