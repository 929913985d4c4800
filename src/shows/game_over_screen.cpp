#include "shows/game_over_screen.hpp"

#include "screen/print_at.hpp"
#include "screen/upper_case.hpp"
#include "shows/drops.hpp"

namespace brax {

void ShowGameOver(Game& game, std::string& answer) {
  ScreenOps& screen = game.screen;
  ImageBuffer picture(kGameOverPictureBytes, 0);
  DropField field;
  screen.ChangeMode(12);

  // Attribute 14 stays hidden throughout; the red comes up once the whole
  // picture is in place.
  screen.SetPaletteEntry(14, 0);
  screen.LoadBlock("Yousuck.grf", picture);
  screen.SetPaletteEntry(4, 0);
  screen.PasteImage(95, 28, picture, PasteRule::Replace);
  screen.SetPaletteEntry(4, 50);

  MakeDropImage(game, field);

  // Keys typed during the last hand neither stop the drops nor answer.
  while (!screen.ReadKey().empty()) {
  }
  screen.MoveCursor(23, 35);
  screen.PrintText("Game Over", Ending::LineEnd);
  screen.MoveCursor(24, 26);
  screen.PrintText("Press any key to continue...", Ending::Stay);

  field.taken.fill(0);
  // A drop (5) over black, the picture's red (4) or the text (15) reads as one
  // colour: 5 xor 4 = 1 and 5 xor 15 = 10 get the drop's colour too.
  screen.SetPaletteEntry(1, 30);
  screen.SetPaletteEntry(10, 30);
  for (int b = 1; b <= kDrops; ++b) SpawnDrop(game, field, b);
  // One frame is one pass over the six drops, at the animations' frame pace.
  do {
    for (int b = 1; b <= kDrops; ++b) MoveDrop(game, field, b);
    screen.PaceFrame();
  } while (screen.ReadKey().empty());

  screen.ClearScreen();
  screen.ResetPalette();
  PrintAt(screen, 12, 8, "Colonel Grisk dips your account papers into his nifty shredder...");
  PrintAt(screen, 14, 24, "Thank you very much for playing.");
  PrintAt(screen, 16, 13, "Don't let the door hit you in the but on the way out!");
  screen.WaitForKey();

  screen.ClearScreen();
  PrintAt(screen, 15, 32, "Lose Again?(y/n)");
  do {
    answer = std::string(1, UpperKey(screen.WaitKeyChar()));
  } while (answer != "Y" && answer != "N");
}

}  // namespace brax
