/*
 * Runs a table of name pairs through IsTemporaryFileOf, which must accept only the data file's
 * exact name followed by ".tmp-" and six letters or digits.
 */
#include "files/data_file.hpp"

#include <gtest/gtest.h>

namespace brax {
namespace {

TEST(TemporaryNames, MatchOnlyTheGamesOwnPattern) {
  const struct {
    const char* temp;
    const char* file;
    bool matches;
  } cases[] = {
      {"ACCOUNTS.DAT.tmp-Ab3xY9", "ACCOUNTS.DAT", true},
      {"ACCOUNTS.DAT.tmp-000000", "ACCOUNTS.DAT", true},
      {"ACCOUNTS.DAT.lock", "ACCOUNTS.DAT", false},
      {"ACCOUNTS.DAT.tmp-Ab3xY", "ACCOUNTS.DAT", false},
      {"ACCOUNTS.DAT.tmp-Ab3xY9z", "ACCOUNTS.DAT", false},
      {"ACCOUNTS.DAT.tmp-Ab3.Y9", "ACCOUNTS.DAT", false},
      {"accounts.dat.tmp-Ab3xY9", "ACCOUNTS.DAT", false},
      {"BraxHigh.dat.tmp-Ab3xY9", "ACCOUNTS.DAT", false},
      {"ACCOUNTS.DAT", "ACCOUNTS.DAT", false},
  };
  // Five or seven characters, a dot among the six, or a different letter case must all give false.
  for (const auto& c : cases) EXPECT_EQ(IsTemporaryFileOf(c.temp, c.file), c.matches) << c.temp;
}

}  // namespace
}  // namespace brax
