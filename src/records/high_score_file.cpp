/*
 * Converts the score file between raw bytes and a table of ten rows, and carries out changes to
 * it. Plain loading and locked changes share FromImage, so short and overlong files are treated
 * alike in both. ChangeHighScores holds a lock while it reads, lets the callback edit the table
 * and passes the result to Store, which writes rows and trailing bytes back in file order.
 */
#include "records/high_score_file.hpp"

#include <cmath>

#include "files/data_file.hpp"
#include "files/le_bytes.hpp"
#include "files/text_field.hpp"

namespace brax {
namespace {

// The money follows the 16 name bytes and the plays follow the 4 money bytes, which fills the 22
// bytes of a record exactly.
constexpr std::size_t kNameAt = 0, kMoneyAt = 16, kPlaysAt = 20;

HighScoreRecord Row(std::string_view name, std::int32_t money, std::int16_t plays) {
  HighScoreRecord record;
  record.Name = TextToField(name, kHighScoreNameWidth);
  record.Money = money;
  record.Plays = plays;
  return record;
}

HighScoreTable FromImage(const FileImage& image);
bool Store(Game& game, const std::filesystem::path& target, const HighScoreTable& table);

}  // namespace

HighScoreRecord DecodeHighScore(std::span<const std::uint8_t, kHighScoreRecordBytes> bytes) {
  HighScoreRecord record;
  record.Name.assign(reinterpret_cast<const char*>(bytes.data() + kNameAt), kHighScoreNameWidth);
  record.Money = GetI32(bytes, kMoneyAt);
  record.Plays = GetI16(bytes, kPlaysAt);
  return record;
}

// A name shorter than its field is padded with blanks and a longer one is cut, so the numbers keep
// their offsets.
std::array<std::uint8_t, kHighScoreRecordBytes> EncodeHighScore(const HighScoreRecord& record) {
  std::array<std::uint8_t, kHighScoreRecordBytes> bytes{};
  for (std::size_t i = 0; i < kHighScoreNameWidth; ++i)
    bytes[kNameAt + i] = static_cast<std::uint8_t>(i < record.Name.size() ? record.Name[i] : ' ');
  PutI32(bytes, kMoneyAt, record.Money);
  PutI16(bytes, kPlaysAt, record.Plays);
  return bytes;
}

namespace {

HighScoreTable FromImage(const FileImage& image) {
  HighScoreTable table;
  table.empty = image.bytes.empty();
  table.complete = image.complete;

  // The file's bytes laid over ten empty rows: what the file lacks reads empty.
  std::array<std::uint8_t, kHighScoreFileBytes> bytes;
  const auto empty_row = EncodeHighScore(Row("", 0, 0));
  // The remainder picks the matching byte of an empty row. With a 30-byte file, bytes 22 to 29 of
  // the second row come from the file and its last 14 from positions 8 to 21 of the empty row.
  for (std::size_t at = 0; at < kHighScoreFileBytes; ++at)
    bytes[at] = at < image.bytes.size() ? image.bytes[at] : empty_row[at % kHighScoreRecordBytes];
  for (int n = 0; n < kHighScoreRows; ++n) {
    table.rows[n] = DecodeHighScore(std::span<const std::uint8_t, kHighScoreRecordBytes>(
        bytes.data() + n * kHighScoreRecordBytes, kHighScoreRecordBytes));
  }
  if (image.bytes.size() > kHighScoreFileBytes)
    table.beyond.assign(image.bytes.begin() + kHighScoreFileBytes, image.bytes.end());
  return table;
}

bool Store(Game& game, const std::filesystem::path& target, const HighScoreTable& table) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kHighScoreFileBytes + table.beyond.size());
  for (const HighScoreRecord& row : table.rows) {
    const auto encoded = EncodeHighScore(row);
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
  }
  bytes.insert(bytes.end(), table.beyond.begin(), table.beyond.end());
  Platform& platform = game.screen.platform();
  return ReplaceFileAt(target, bytes, FileAccess::Shared,
                       [&platform](SaveStep step) { platform.SaveStepReached(step); });
}

}  // namespace

HighScoreTable HighScoreTable::Load(const Game& game) {
  return FromImage(LoadDataFile(game.saves, kHighScoreFileName));
}

bool ChangeHighScores(Game& game, const std::function<bool(HighScoreTable&)>& change) {
  // The lock guards the file the replacement writes, a link's target too.
  const std::filesystem::path target = SaveTargetFor(game.saves, kHighScoreFileName);
  // Held until the function returns, so no step from the reading to the replacement runs without
  // it.
  const std::unique_ptr<HeldLock> lock = game.screen.LockFile(target);
  if (!lock) return false;
  HighScoreTable table = FromImage(LoadFileAt(target));
  // Rows that could not be read are not written over.
  if (!table.complete) return false;
  // A callback that declines to store is a success, not a failure: the file simply stays as it is.
  if (!change(table)) return true;
  return Store(game, target, table);
}

void SeedHighScores(Game& game, HighScoreTable& table) {
  // The amounts fall from 7,200 at n = 2 to 800 at n = 10, so with 15,000 on top the table is
  // already in order.
  for (int n = 2; n <= kHighScoreRows; ++n) {
    const float drawn = game.screen.Random() * 60.0f;
    const auto plays = static_cast<std::int16_t>(std::floor(drawn));
    table.rows[n - 1] = Row("Dex", (11 - n) * 800, plays);
  }
  table.rows[0] = Row("Brax", 15000, 1);
  table.empty = false;
}

}  // namespace brax
