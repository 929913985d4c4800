// BraxHigh.dat through the real update after a save: load, enter or raise the
// player's row, store, show. Read back, every row must be where the new score
// puts it with its bytes unchanged, the bytes after the ten rows must stay, a
// table that did not change must not be written, and a file that could not be
// read whole must stay as it was.
//
// Input: a shape byte, the player's money (32 bits) and saved plays (16 bits),
// a name length and up to 14 name bytes, then the file.

#include "records/high_score_file.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "backends/headless/headless_platform.hpp"
#include "files/le_bytes.hpp"
#include "files/text_field.hpp"
#include "fuzz_support.hpp"
#include "game/game.hpp"
#include "records/high_scores.hpp"

namespace brax::fuzz {
namespace {

struct Plan {
  bool lower_case_name;  // the file is found as "braxhigh.dat"
  bool folder;           // a folder stands where the file should be: it cannot be read
  bool missing;          // there is no file at all
};

Plan ReadPlan(std::uint8_t b) { return {(b & 1) != 0, (b & 6) == 2, (b & 6) == 4}; }

// One row as stored: 16 name bytes, the money, the plays.
using Row = std::array<std::uint8_t, kHighScoreRecordBytes>;
using Rows = std::array<Row, kHighScoreRows>;

std::int32_t Money(const Row& row) { return GetI32(row, 16); }
std::string Name(const Row& row) { return FieldToText(std::string(row.begin(), row.begin() + 16)); }

Row MakeRow(std::string_view name, std::int32_t money, std::int16_t plays) {
  Row row{};
  const std::string field = TextToField(name, kHighScoreNameWidth);
  std::copy(field.begin(), field.end(), row.begin());
  PutI32(row, 16, money);
  PutI16(row, 20, plays);
  return row;
}

// The ten rows a file's bytes hold; what the file lacks reads as empty rows.
Rows RowsOf(const Bytes& file) {
  Rows rows;
  const Row empty = MakeRow("", 0, 0);
  for (std::size_t at = 0; at < kHighScoreFileBytes; ++at) {
    rows[at / kHighScoreRecordBytes][at % kHighScoreRecordBytes] =
        at < file.size() ? file[at] : empty[at % kHighScoreRecordBytes];
  }
  return rows;
}

// The starting rows of an empty file. A fresh game draws the same random
// plays as the one under test, which has drawn nothing before either.
Rows SeededRows() {
  HeadlessPlatform platform;
  Game game(platform, ScratchFolder());
  HighScoreTable table;
  SeedHighScores(game, table);
  Rows rows;
  for (int n = 0; n < kHighScoreRows; ++n) rows[n] = EncodeHighScore(table.rows[n]);
  return rows;
}

// The rows after the update, or nothing when the table must stay as it is.
// A raised row is sorted into place, richest first, never passing a row with
// the same money; a new row goes above the first poorer one and pushes the
// last row out.
std::optional<Rows> UpdatedRows(Rows rows, const std::string& name, std::int32_t money,
                                std::int16_t plays) {
  bool has_row = false;
  for (Row& row : rows) {
    if (Name(row) != name) continue;
    has_row = true;
    if (Money(row) < money) {
      PutI32(row, 16, money);
      PutI16(row, 20, plays);
      std::stable_sort(rows.begin(), rows.end(),
                       [](const Row& a, const Row& b) { return Money(a) > Money(b); });
      return rows;
    }
  }
  if (has_row) return std::nullopt;
  for (int n = 0; n < kHighScoreRows; ++n) {
    if (Money(rows[n]) >= money) continue;
    std::copy_backward(rows.begin() + n, rows.end() - 1, rows.end());
    rows[n] = MakeRow(name, money, plays);
    return rows;
  }
  return std::nullopt;
}

// The account the update reads the plays from: slot 1.
Bytes AccountsFileWithPlays(std::int16_t plays) {
  Bytes file(36, 0);
  PutI16(file, 0, -1);
  PutI16(file, 30, plays);
  return file;
}

}  // namespace
}  // namespace brax::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brax;
  using namespace brax::fuzz;
  Input in(data, size);
  const Plan plan = ReadPlan(in.Byte());
  const Bytes numbers = in.Fixed(6);
  const auto money = GetI32(numbers, 0);
  const auto plays = GetI16(numbers, 4);
  const auto name_bytes = in.Take(in.Byte() % 15);
  const std::string name(name_bytes.begin(), name_bytes.end());
  const auto rest = in.Rest();
  const Bytes written = plan.missing ? Bytes{} : Bytes(rest.begin(), rest.end());

  const std::filesystem::path& dir = EmptyScratchFolder();
  // A new file gets the game's own spelling.
  const bool lower_case = plan.lower_case_name && !plan.missing;
  const std::filesystem::path path = dir / (lower_case ? "braxhigh.dat" : "BraxHigh.dat");
  if (plan.folder) {
    std::filesystem::create_directory(path);
  } else if (!plan.missing) {
    WriteFile(path, written);
  }
  WriteFile(dir / "ACCOUNTS.DAT", AccountsFileWithPlays(plays));
  const std::optional<FileIdentity> before = Identify(path);
  const bool empty = plan.missing || (!plan.folder && written.empty());

  HeadlessPlatform platform;
  // The table is shown when it changed; this key ends the showing.
  platform.Press(Key::Char(13));
  Game game(platform, dir);
  game.state.PlayerName = name;
  game.state.Money = money;
  game.state.AccountNumber = 1;
  try {
    UpdateHighScores(game);
  } catch (const ProgramEnd&) {
    // The game's own stop is an ordinary end of a run.
    return 0;
  }

  if (plan.folder) {
    Check(Identify(path) == before, "a file not read whole is not replaced");
    return 0;
  }
  const Rows old_rows = empty ? SeededRows() : RowsOf(written);
  const std::optional<Rows> updated = UpdatedRows(old_rows, name, money, plays);
  if (!updated && !empty) {
    Check(Identify(path) == before, "an unchanged table is not written");
    Check(ReadFile(path) == written, "an unchanged table keeps its bytes");
    return 0;
  }

  Bytes expected;
  for (const Row& row : updated ? *updated : old_rows)
    expected.insert(expected.end(), row.begin(), row.end());
  if (written.size() > kHighScoreFileBytes)
    expected.insert(expected.end(), written.begin() + kHighScoreFileBytes, written.end());
  Check(ReadFile(path) == expected, "every row is where the new score puts it, bytes and all");
  const auto after = Identify(path);
  Check(after.has_value() && (!before || after->mode == before->mode),
        "a stored table keeps the file's mode");
  Check(!std::filesystem::exists(path.string() + ".tmp"), "no temporary file is left");
  return 0;
}
