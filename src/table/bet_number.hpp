#pragma once

#include <string_view>

namespace brax {

// The number a typed bet line holds, as BASIC's VAL reads it: blanks, tabs and
// line feeds in front are skipped, then the longest leading number is taken
// (sign, digits, point, fraction, exponent; &H hexadecimal, &O or & octal).
// Text that does not start with a number reads as 0. Rounded to single precision.
float ReadBetNumber(std::string_view text);

}  // namespace brax
