#pragma once

#include <cstdint>

#include "game/game.hpp"

namespace brax {

// The Julian Day Number of a Gregorian date, held as the files hold it.
float DayNumber(std::int16_t month, std::int16_t day, std::int16_t year);

// The day number of the date Today gives.
float TodayNumber(Game& game);

}  // namespace brax
