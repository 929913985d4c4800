/*
 * Checks the conversion between 36 raw bytes and an AccountRecord in both directions. One test
 * pins each field to its offset and byte order, one sends unusual bytes through decode and encode
 * and expects them back unchanged, and one compares a new account with a slot built by the
 * fixture.
 */
#include "records/account_record.hpp"

#include <gtest/gtest.h>

#include "records_fixture.hpp"

namespace brax {
namespace {

using testing::Bytes;

// The view does not own its bytes, so the vector must outlive it and hold at least
// kAccountRecordBytes.
std::span<const std::uint8_t, kAccountRecordBytes> Record(const Bytes& bytes) {
  return std::span<const std::uint8_t, kAccountRecordBytes>(bytes.data(), kAccountRecordBytes);
}

TEST(AccountRecord, FieldsAtTheirOffsetsLittleEndian) {
  // Low byte first, the money reads 0x0012D687, which is 18 x 65536 + 214 x 256 + 135 = 1,234,567.
  const Bytes bytes = {
      0xFF, 0xFF,                                                      // InUse -1
      'B',  'O',  'B',  0xFF, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',  // Name
      ' ',  ' ',  ' ',  ' ',                                           //
      'P',  'W',  0xFF, ' ',  ' ', ' ', ' ', ' ',                      // Password
      0x87, 0xD6, 0x12, 0x00,                                          // Money 1,234,567
      0xFE, 0xFF,                                                      // Plays -2
      0x64, 0xA1, 0x15, 0x4A,                                          // LastDay 2,451,545.0
  };
  ASSERT_EQ(bytes.size(), kAccountRecordBytes);
  const AccountRecord record = DecodeAccount(Record(bytes));
  EXPECT_EQ(record.InUse, -1);
  EXPECT_EQ(record.Name, "BOB\xFF            ");
  EXPECT_EQ(record.Password, "PW\xFF     ");
  EXPECT_EQ(record.Money, 1234567);
  EXPECT_EQ(record.Plays, -2);
  EXPECT_EQ(record.LastDay, 2451545.0f);

  const auto again = EncodeAccount(record);
  EXPECT_EQ(Bytes(again.begin(), again.end()), bytes);
}

TEST(AccountRecord, AnyThirtySixBytesSurviveDecodeAndEncode) {
  // Files made elsewhere: odd flags, fields without terminator, any float bits.
  const Bytes samples[] = {
      Bytes(36, 0),
      Bytes(36, 0xFF),
      [] {
        Bytes b(36);
        // 37 is odd, so the 36 values all differ modulo 256 and two swapped bytes would show.
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 37 + 11);
        return b;
      }(),
      [] {
        Bytes b = testing::AccountSlot(1, "NOTERMINATOR", "X", -5, 32767, -1.5f);
        b.resize(36);
        for (std::size_t i = 2; i < 18; ++i) b[i] = 'Q';
        return b;
      }(),
  };
  for (const Bytes& bytes : samples) {
    const auto again = EncodeAccount(DecodeAccount(Record(bytes)));
    // Bytes are compared, not records: 0xFF throughout makes LastDay a NaN, which is unequal even
    // to itself.
    EXPECT_EQ(Bytes(again.begin(), again.end()), bytes);
  }
}

TEST(AccountRecord, NewAccountIsInUseWithFiveHundredNeverSaved) {
  const auto bytes = EncodeAccount(NewAccount("ALICE", "SECRET"));
  Bytes expected = testing::AccountSlot(-1, "ALICE", "SECRET", 500, 0, 0.0f);
  // Cuts off the four spare bytes that belong to a slot but not to a record.
  expected.resize(36);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), expected);
}

}  // namespace
}  // namespace brax
