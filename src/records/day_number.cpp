#include "records/day_number.hpp"

#include <string>

namespace brax {
namespace {

// The decimal number in characters [from, from + count) of `text`; the date
// text always holds digits there.
std::int16_t NumberAt(const std::string& text, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = from; i < from + count && i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') break;
    value = value * 10 + (text[i] - '0');
  }
  return static_cast<std::int16_t>(value);
}

}  // namespace

float DayNumber(std::int16_t month, std::int16_t day, std::int16_t year) {
  // Fliegel and Van Flandern; every division truncates toward zero.
  const std::int32_t m = month, d = day, y = year;
  const std::int32_t k = (m - 14) / 12;
  const std::int32_t a = 1461 * (y + 4800 + k) / 4;
  const std::int32_t b = 367 * (m - 2 - 12 * k) / 12;
  const std::int32_t c = 3 * ((y + 4900 + k) / 100) / 4;
  return static_cast<float>(d - 32075 + a + b - c);
}

float TodayNumber(Game& game) {
  // "mm-dd-yyyy"; each part from a reading of its own.
  const std::int16_t month = NumberAt(game.screen.Today(), 0, 2);
  const std::int16_t day = NumberAt(game.screen.Today(), 3, 2);
  const std::int16_t year = NumberAt(game.screen.Today(), 6, 4);
  return DayNumber(month, day, year);
}

}  // namespace brax
