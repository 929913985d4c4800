#include "records/high_scores.hpp"

#include <utility>

#include "files/text_field.hpp"
#include "records/accounts.hpp"
#include "records/high_score_file.hpp"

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
std::int16_t AccountPlays(Game& game) { return ReadAccount(game, game.state.AccountNumber).Plays; }

}  // namespace

void UpdateHighScores(Game& game) {
  ScreenOps& screen = game.screen;
  const GameState& state = game.state;
  screen.ChangeMode(12);
  screen.ClearScreen();

  HighScoreTable table = HighScoreTable::Load(game);
  // Rows that could not be read are not written over.
  if (!table.complete) return;
  const bool seeded = table.empty;
  if (seeded) SeedHighScores(game, table);

  bool has_row = false;
  for (HighScoreRecord& row : table.rows) {
    if (FieldToText(row.Name) != state.PlayerName) continue;
    has_row = true;
    if (row.Money < state.Money) {
      row.Money = state.Money;
      row.Plays = AccountPlays(game);
      SortHighScores(table);
      table.Store(game);
      ShowHighScores(game);
      return;
    }
  }

  if (!has_row) {
    for (int n = 0; n < kHighScoreRows; ++n) {
      if (table.rows[n].Money >= state.Money) continue;
      // The last row drops out.
      for (int k = kHighScoreRows - 2; k >= n; --k) table.rows[k + 1] = table.rows[k];
      table.rows[n].Name = TextToField(state.PlayerName, kHighScoreNameWidth);
      table.rows[n].Plays = AccountPlays(game);
      table.rows[n].Money = state.Money;
      table.Store(game);
      ShowHighScores(game);
      return;
    }
  }

  // Unchanged, but a file met empty keeps its starting rows.
  if (seeded) table.Store(game);
}

}  // namespace brax
