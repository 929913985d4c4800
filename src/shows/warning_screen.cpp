#include "shows/warning_screen.hpp"

namespace brax {
namespace {

constexpr int kRed = 4, kGrey = 7, kYellow = 14;

}  // namespace

void ShowWarning(Game& game) {
  ScreenOps& screen = game.screen;
  ImageBuffer picture(kWarningPictureBytes, 0);
  screen.ClearScreen();
  screen.ChangeMode(8);
  // Everything drawn from here on starts out invisible.
  for (int a = 0; a <= 15; ++a) screen.SetPaletteEntry(a, 0);
  screen.LoadBlock("Warning.grf", picture);
  screen.PasteImage(5, 35, picture, PasteRule::Xor);

  // Only the picture's red and grey ever show; a key is looked for once a
  // cycle, after the visible half.
  do {
    screen.SetPaletteEntry(kGrey, 0);
    screen.SetPaletteEntry(kRed, 0);
    screen.WaitClockPassed(kBlinkHalfSeconds);
    screen.SetPaletteEntry(kGrey, kGrey);
    screen.SetPaletteEntry(kRed, kRed);
    screen.WaitClockPassed(kBlinkHalfSeconds);
  } while (screen.ReadKey().empty());

  screen.SetPaletteEntry(kGrey, 0);
  screen.SetPaletteEntry(kYellow, 0);
  screen.ChangeMode(12);
  screen.MoveCursor(15, 6);
  screen.PrintText("This program contains material which may be offensive to some users.",
                   Ending::LineEnd);
  screen.MoveCursor(17, 30);
  screen.PrintText("Thank You Very Much.", Ending::LineEnd);
  screen.PrintText("", Ending::LineEnd);
  screen.PrintText({PrintItem{Tab{35}}, PrintItem{std::string_view("Brax & Dex")}},
                   Ending::LineEnd);
  // Keys typed while the picture blinked do not skip this page.
  screen.WaitForKey();
}

}  // namespace brax
