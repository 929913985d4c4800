/*
 * Identifies the player at the start of a game, by looking up an existing account or creating a
 * new one. Login repeats the whole sequence from the name prompt after an unreadable file, an
 * abandoned registration or a wrong password. The accounts file is read again on each round. For
 * an existing account, the game state is filled in only once the password matches.
 */
#include "records/login.hpp"

#include <string>

#include "files/text_field.hpp"
#include "files/upper_case.hpp"
#include "platform/program_end.hpp"
#include "records/account_creation.hpp"
#include "records/account_record.hpp"
#include "records/accounts.hpp"
#include "screen/print_at.hpp"

namespace brax {
namespace {

// The name prompt, with the quit question for an empty name. Returns the name
// in upper case, 1 to 14 characters.
std::string AskName(ScreenOps& screen) {
  for (;;) {
    PrintAt(screen, 14, 22, "Brax would like to know who you are.");
    PrintAt(screen, 16, 12, "(Just press enter to tell Brax you would like to quit.)");
    PrintAt(screen, 15, 1, std::string(80, ' '), Ending::Stay);
    screen.MoveCursor(15, 22);
    const std::string name = screen.ReadLine("", {.refused = kFieldUnstorable});
    if (name.empty()) {
      screen.ClearScreen();
      PrintAt(screen, 15, 28, "Would You Like To Quit?");
      // The exception leaves both this loop and the one in Login.
      if (UpperKey(screen.WaitKeyChar()) == 'Y') throw ProgramEnd{EndReason::QuitAtLogin, ""};
      screen.ClearScreen();
      continue;
    }
    // An overlong name is asked for again rather than cut, since a cut name could match another
    // player's.
    if (name.size() > kMaxNameLength) continue;
    // FindAccount compares names exactly, so the case has to be settled here.
    return UpperCase(name);
  }
}

}  // namespace

void Login(Game& game) {
  ScreenOps& screen = game.screen;
  GameState& state = game.state;
  screen.ChangeMode(12);
  for (;;) {
    screen.ClearScreen();
    const std::string name = AskName(screen);
    screen.ClearScreen();
    PrintAt(screen, 14, 19, "Wait a second. Brax is checking you out...");

    const AccountsFile file = AccountsFile::Load(game);
    if (!file.complete()) {
      // A file that cannot be read is never taken for an empty one: a new
      // account would be written over the players it holds.
      PrintAt(screen, 16, 10, "Brax can't read his account books right now. Press any key...");
      screen.WaitForKey();
      continue;
    }
    const std::int16_t slot = file.length() == 0 ? 0 : file.FindAccount(name);
    if (slot == 0) {
      if (!CreateAccount(game)) continue;
      state.Money = kStartingMoney;
      return;
    }

    // Taken from the same image that was searched, so slot and record belong together.
    const AccountRecord account = file.ReadAccount(slot);
    screen.ClearScreen();
    PrintAt(screen, 14, 30, "What's the password?");
    screen.MoveCursor(15, 30);
    const std::string password =
        UpperCase(screen.ReadLine("", {.masked = true, .refused = kFieldUnstorable}));
    if (password != FieldToText(account.Password)) {
      PrintAt(screen, 15, 11, "Bad Human! You have the wrong password. Try again stupid!!");
      screen.WaitForKey();
      continue;
    }
    state.AccountNumber = slot;
    // TrySaveAccount and ReleaseAccount compare the slot with this before they write to it.
    game.account_owner = OwnerOf(account);
    state.PlayerName = name;
    state.Money = account.Money;
    screen.Pause(1);
    return;
  }
}

}  // namespace brax
