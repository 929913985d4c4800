#include "table/money.hpp"

#include <cmath>
#include <limits>

namespace brax {

std::int32_t RoundMoney(double amount) {
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  if (std::isnan(amount)) return 0;  // no bet reads as NaN; kept off the cast below
  // A settlement too large for Money keeps the most it can hold, never wraps.
  if (amount >= kHighest) return std::numeric_limits<std::int32_t>::max();
  if (amount <= kLowest) return std::numeric_limits<std::int32_t>::min();
  double whole = std::floor(amount);
  const double rest = amount - whole;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return static_cast<std::int32_t>(whole);
}

std::string_view MoneyPicture(std::int32_t amount) {
  if (amount <= 999) return "$###";
  if (amount <= 999999) return "$###,###";
  return "$###,###,###";
}

void PrintMoney(Game& game, std::int32_t amount) {
  game.screen.PrintPicture(MoneyPicture(amount), amount, Ending::Stay);
}

}  // namespace brax
