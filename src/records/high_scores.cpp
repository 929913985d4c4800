#include "records/high_scores.hpp"

#include <memory>
#include <utility>

#include "files/data_file.hpp"
#include "files/text_field.hpp"
#include "records/accounts.hpp"
#include "records/high_score_file.hpp"
#include "screen/print_at.hpp"

namespace brax {
namespace {

// Passes of neighbour exchanges until one exchanges nothing: richest first,
// and a row never passes one with the same money.
void SortHighScores(HighScoreTable& table) {
  bool exchanged;
  do {
    exchanged = false;
    for (int j = 0; j + 1 < kHighScoreRows; ++j) {
      if (table.rows[j + 1].Money > table.rows[j].Money) {
        std::swap(table.rows[j], table.rows[j + 1]);
        exchanged = true;
      }
    }
  } while (exchanged);
}

// The count includes the save that was just made.
std::int16_t AccountPlays(const Game& game) {
  return ReadAccount(game, game.state.AccountNumber).Plays;
}

// Where a board that cannot be written is reported, as the save troubles are.
constexpr int kHighScoreTroubleRow = 17;

}  // namespace

namespace {

// Enters or raises the player's row; false when the table stays as it was.
bool EnterScore(Game& game, HighScoreTable& table) {
  const GameState& state = game.state;
  // The first of the player's rows that is poorer is raised; a player with
  // rows but none poorer gets no new one.
  bool has_row = false;
  for (HighScoreRecord& row : table.rows) {
    if (FieldToText(row.Name) != state.PlayerName) continue;
    has_row = true;
    if (row.Money >= state.Money) continue;
    row.Money = state.Money;
    row.Plays = AccountPlays(game);
    SortHighScores(table);
    return true;
  }
  if (has_row) return false;
  for (int n = 0; n < kHighScoreRows; ++n) {
    if (table.rows[n].Money >= state.Money) continue;
    // The last row drops out.
    for (int k = kHighScoreRows - 2; k >= n; --k) table.rows[k + 1] = table.rows[k];
    table.rows[n].Name = TextToField(state.PlayerName, kHighScoreNameWidth);
    table.rows[n].Plays = AccountPlays(game);
    table.rows[n].Money = state.Money;
    return true;
  }
  return false;
}

}  // namespace

void UpdateHighScores(Game& game) {
  ScreenOps& screen = game.screen;
  screen.ChangeMode(12);
  screen.ClearScreen();
  bool changed = false;
  // Read afresh under the lock, so that another game's new row stays.
  const bool written = ChangeHighScores(game, [&](HighScoreTable& table) {
    const bool seeded = table.empty;
    if (seeded) SeedHighScores(game, table);
    changed = EnterScore(game, table);
    // A file met empty keeps its starting rows even when unchanged.
    return changed || seeded;
  });
  if (!written) {
    PrintAt(screen, kHighScoreTroubleRow, 1,
            "Brax could not write your score on his board! Press any key...");
    screen.WaitForKey();
    return;
  }
  if (changed) ShowHighScores(game);
}

}  // namespace brax
