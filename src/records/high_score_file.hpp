#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.hpp"

namespace brax {

inline constexpr std::string_view kHighScoreFileName = "BraxHigh.dat";
inline constexpr std::size_t kHighScoreRecordBytes = 22;
inline constexpr std::size_t kHighScoreNameWidth = 16;
inline constexpr int kHighScoreRows = 10;
inline constexpr std::size_t kHighScoreFileBytes = kHighScoreRecordBytes * kHighScoreRows;

// One row of the table. Name holds the whole 16-byte field as stored.
struct HighScoreRecord {
  std::string Name = std::string(kHighScoreNameWidth, ' ');
  std::int32_t Money = 0;
  std::int16_t Plays = 0;
};

HighScoreRecord DecodeHighScore(std::span<const std::uint8_t, kHighScoreRecordBytes> bytes);
std::array<std::uint8_t, kHighScoreRecordBytes> EncodeHighScore(const HighScoreRecord& record);

// BraxHigh.dat as one operation sees it; rows count from 0 here (record n is
// rows[n - 1]).
struct HighScoreTable {
  std::array<HighScoreRecord, kHighScoreRows> rows;
  bool empty = true;                 // the file held no byte at all
  bool complete = true;              // it was read to its end, so it may be replaced
  std::vector<std::uint8_t> beyond;  // bytes after the ten records, kept as found

  // A short file reads what it has; rows it lacks read as empty rows (no
  // name, no money, no plays) and are written whole on the next store.
  static HighScoreTable Load(const Game& game);
};

// Every change of the file: under its lock, the file is read afresh, `change`
// alters only what this game changes, and it is replaced when `change` says
// so. False when the lock, the reading or the replacing fails; nothing is
// written then.
bool ChangeHighScores(Game& game, const std::function<bool(HighScoreTable&)>& change);

// The starting rows of an empty file: records 2 to 10 ("Dex", 7,200 down to
// 800, random plays 0 to 59, drawn in that order), then record 1 ("Brax").
void SeedHighScores(Game& game, HighScoreTable& table);

}  // namespace brax
