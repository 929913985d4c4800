/*
 * Checks the day count against known dates and checks that TodayNumber gives the same count for
 * the platform's date. Whole numbers of this size are exact in a float, so plain equality works.
 */
#include "records/day_number.hpp"

#include <gtest/gtest.h>

#include "records_fixture.hpp"

namespace brax {
namespace {

struct DateCase {
  std::int16_t month, day, year;
  float number;
};

TEST(DayNumber, JulianDayNumbersOfGregorianDates) {
  // Neighbouring dates probe the end of February: in 1992 the 29th gives 2448682 and 1 March one
  // more, while in 2034 1 March follows the 28th directly.
  const DateCase cases[] = {
      {1, 1, 2000, 2451545.0f},  {2, 29, 1992, 2448682.0f}, {3, 1, 1992, 2448683.0f},
      {2, 28, 2034, 2464022.0f}, {3, 1, 2034, 2464023.0f},  {3, 5, 1992, 2448687.0f},
      {6, 1, 2026, 2461193.0f},  {2, 29, 2000, 2451604.0f},  // 2000 is a leap year
      {3, 1, 1900, 2415080.0f},                              // 1900 is not
  };
  for (const auto& c : cases)
    EXPECT_EQ(DayNumber(c.month, c.day, c.year), c.number)
        << c.month << "/" << c.day << "/" << c.year;
}

TEST(DayNumber, NewYearFollowsNewYearsEveByOneDay) {
  for (std::int16_t year : {1991, 1999, 2000, 2025, 2099, 9998}) {
    EXPECT_EQ(DayNumber(1, 1, static_cast<std::int16_t>(year + 1)) - DayNumber(12, 31, year), 1.0f)
        << year;
  }
}

TEST(TodayNumber, ReadsThePlatformsDate) {
  // The order here is year, month, day, as Session takes it; DayNumber takes month, day, year.
  struct Case {
    int year, month, day;
    float number;
  };
  const Case cases[] = {
      {2026, 6, 1, 2461193.0f}, {1992, 3, 5, 2448687.0f}, {2025, 12, 31, 2461041.0f}};
  for (const auto& c : cases) {
    testing::TempDir dir;
    testing::Session s(dir.path(), c.year, c.month, c.day);
    EXPECT_EQ(TodayNumber(s.game), c.number) << c.year << "-" << c.month << "-" << c.day;
  }
}

}  // namespace
}  // namespace brax
