#include "shows/game_over_screen.hpp"

#include "files/data_contract.hpp"
#include "game/yes_no.hpp"
#include "screen/print_at.hpp"
#include "shows/drops.hpp"

namespace brax {

void ShowGameOver(Game& game) {
  ScreenOps& screen = game.screen;
  ImageBuffer picture(kGameOverPicture.buffer_bytes, 0);
  DropField field;
  screen.ChangeMode(12);

  // Attribute 14 stays hidden throughout; the red comes up once the whole
  // picture is in place.
  screen.SetPaletteEntry(14, 0);
  screen.LoadBlock(kGameOverPicture.name, picture);
  screen.SetPaletteEntry(4, 0);
  screen.PasteImage(kGameOverPicture.x, kGameOverPicture.y, picture, PasteRule::Replace);
  screen.SetPaletteEntry(4, 50);

  MakeDropImage(game, field);

  // Keys typed during the last hand neither stop the drops nor answer.
  while (!screen.ReadKey().empty()) {
  }
  PrintAt(screen, 23, 35, "Game Over");
  PrintAt(screen, 24, 26, "Press any key to continue...", Ending::Stay);

  field.taken.fill(kFalse);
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
  game.state.Answer = std::string(1, WaitYesNo(screen));
}

}  // namespace brax
