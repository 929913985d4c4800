#include "shows/warning_screen.hpp"

#include "files/data_contract.hpp"
#include "screen/print_at.hpp"

namespace brax {
namespace {

constexpr int kRed = 4, kGrey = 7, kYellow = 14;

}  // namespace

void ShowWarning(Game& game) {
  ScreenOps& screen = game.screen;
  ImageBuffer picture(kWarningPicture.buffer_bytes, 0);
  screen.ClearScreen();
  screen.ChangeMode(8);
  // Everything drawn from here on starts out invisible.
  for (int a = 0; a <= 15; ++a) screen.SetPaletteEntry(a, 0);
  screen.LoadBlock(kWarningPicture.name, picture);
  screen.PasteImage(kWarningPicture.x, kWarningPicture.y, picture, PasteRule::Xor);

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
  PrintAt(screen, 15, 6, "This program contains material which may be offensive to some users.");
  PrintAt(screen, 17, 30, "Thank You Very Much.");
  screen.PrintText("", Ending::LineEnd);
  screen.PrintText({PrintItem{Tab{35}}, PrintItem{std::string_view("Brax & Dex")}},
                   Ending::LineEnd);
  // Keys typed while the picture blinked do not skip this page.
  screen.WaitForKey();
}

}  // namespace brax
