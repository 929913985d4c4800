/*
 * Runs the sign-up dialogue, from the first question to a stored account and a logged-in player.
 * The name and password helpers each repeat their question until the answer has a usable length,
 * and CreateAccount loops around them, starting over on a cleared screen when a name is taken or
 * the player answers N. The screen rows are worked out from the cursor, so the helpers and the
 * wiping between them must agree on how many rows a message takes. The game state changes only
 * after the account has been stored.
 */
#include "records/account_creation.hpp"

#include <string>

#include "files/text_field.hpp"
#include "files/upper_case.hpp"
#include "game/yes_no.hpp"
#include "records/account_record.hpp"
#include "records/accounts.hpp"
#include "screen/print_at.hpp"

namespace brax {
namespace {

void Say(ScreenOps& screen, std::string_view text) { screen.PrintText(text, Ending::LineEnd); }

// Covers the row with 80 blanks, so nothing of a longer earlier entry stays behind the next one.
void BlankRow(ScreenOps& screen, int row) {
  PrintAt(screen, row, 1, std::string(80, ' '), Ending::Stay);
}

// Reads a line at column 1 of a freshly blanked row. A new password is shown
// as it is typed, so that the player can check it, but it is still secret.
std::string ReadAtRow(ScreenOps& screen, int row, LineOptions options = {}) {
  BlankRow(screen, row);
  screen.MoveCursor(row, 1);
  // Set here for names and passwords alike, whatever options the caller passed.
  options.refused = kFieldUnstorable;
  return screen.ReadLine("", options);
}

// A complaint is printed below the entry row, and only the entry row is blanked for the next try.
// The last complaint therefore stays on screen until the caller wipes it.
std::string AskNewName(ScreenOps& screen, int row) {
  for (;;) {
    std::string name = ReadAtRow(screen, row);
    if (name.size() > kMaxNameLength) {
      screen.MoveCursor(row + 1, 1);
      Say(screen, "Dirtbag!!!! Where did you learn to count. Brax's thugs get out the jackknife");
      Say(screen, "and whip off those extra characters...");
      Say(screen, "");
      Say(screen, "For those of you who are still asleep, that means ONLY 14 CHARACTERS OR LESS.");
      Say(screen, "Thank You.");
    } else if (name.empty()) {
      screen.MoveCursor(row + 1, 1);
      Say(screen, "Yo! Brax wants your name!  ...or else!");
    } else {
      return name;
    }
  }
}

// Prints at the current cursor, so the caller must place it first. Waiting for a key lets the text
// be read before the caller's loop clears the screen.
void SayNameTaken(ScreenOps& screen) {
  Say(screen, "Brax whips out the nine and blows your head off. Please try again(that means");
  Say(screen, "someone else has used that name).");
  screen.WaitForKey();
}

std::string AskNewPassword(ScreenOps& screen, int row) {
  for (;;) {
    std::string password = ReadAtRow(screen, row, {.secret = true});
    if (!password.empty() && password.size() <= kMaxPasswordLength) return password;
    screen.MoveCursor(row + 1, 1);
    Say(screen, "You must use at least one character and less then 8!");
  }
}

}  // namespace

bool CreateAccount(Game& game) {
  ScreenOps& screen = game.screen;
  for (;;) {
    screen.ClearScreen();
    Say(screen, "You must have an account before Brax lets you play. First, Brax must have your");
    Say(screen, "name. This name will also be used in the high score board(so pick wisely)...");
    Say(screen, "What's your name(14 characters or less)?");
    const int name_row = screen.CursorRow();

    std::string name = AskNewName(screen, name_row);
    // The longest complaint about a name fills five rows, and the password prompts are printed
    // over the same place.
    for (int row = name_row + 1; row <= name_row + 5; ++row) BlankRow(screen, row);
    // Folded before the lookup and the storing, so that Bob and BOB give the same name.
    name = UpperCase(name);

    if (NameTaken(game, name)) {
      screen.MoveCursor(name_row + 6, 1);
      SayNameTaken(screen);
      continue;
    }

    screen.MoveCursor(name_row + 1, 1);
    Say(screen, "Brax needs to know a password so nobody can rob you blind.");
    Say(screen, "What's your password(7 characters or less)?");
    const int password_row = screen.CursorRow();
    const std::string password = UpperCase(AskNewPassword(screen, password_row));

    // One row is left free between the entry and this question, because a complaint about the
    // password may still stand there.
    screen.MoveCursor(password_row + 2, 1);
    Say(screen, "Is this correct(Y/N)?");
    if (WaitYesNo(screen) == 'N') continue;

    screen.ClearScreen();
    Say(screen, "Thanks! Braxs making an account for you. You start out with $500 dollars.");
    Say(screen, "Good Luck! Your going to need it!");
    screen.Pause(2);

    // The name can be taken between the check above and this call, so its result is tested again
    // before anything is set.
    const NewAccountResult added = AddNewAccount(game, name, password);
    if (added.name_taken) {
      // Registered from another window while this player typed on.
      screen.ClearScreen();
      SayNameTaken(screen);
      continue;
    }
    if (added.slot == 0) {
      // Nothing was stored: the player must not believe otherwise.
      Say(screen, "");
      Say(screen, "Brax could not write your account into his books. Press any key...");
      screen.WaitForKey();
      return false;
    }
    if (added.first_account) screen.Pause(1);
    game.state.PlayerName = name;
    game.state.AccountNumber = added.slot;
    // The owner is derived from a fresh record built with the same folded name and password, not
    // from one read back.
    game.account_owner = OwnerOf(NewAccount(name, password));
    return true;
  }
}

}  // namespace brax
