// The table's taunts: which text each one picks.
#include "table/taunts.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "table/table_test_support.hpp"

namespace brax {
namespace {

using testing::TableFixture;

// A second, untouched ScreenOps yields the same random sequence as the game's, so each pick can be
// predicted. The two stay in step only while a taunt draws exactly one random number.
TEST(Taunts, PickTheirTextWithRandomIntOfFourteen) {
  for (bool win : {false, true}) {
    TableFixture f;
    HeadlessPlatform other;
    ScreenOps reference(other);
    for (int i = 0; i < 20; ++i) {
      // Gives 1 to 14: a draw of 0.5 becomes floor(7.0) + 1 = 8.
      const int pick =
          static_cast<int>(std::floor(static_cast<double>(reference.Random()) * 14)) + 1;
      f.recorder.texts.clear();
      f.platform.Type("x");
      if (win) {
        WinTaunt(f.game);
      } else {
        LoseTaunt(f.game);
      }
      const auto& table = win ? WinTaunts : LoseTaunts;
      std::string shown;
      for (const testing::TextRun& e : f.recorder.texts)
        shown += (shown.empty() ? "" : " ") + e.text;
      EXPECT_EQ(shown, table[pick]) << pick;
    }
  }
}

}  // namespace
}  // namespace brax
