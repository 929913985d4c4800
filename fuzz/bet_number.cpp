// The typed bet through ReadBetNumber. Besides never failing, it must read a
// number the way VAL does: blanks in front change nothing, text after the
// number changes nothing, a minus in front of a number negates it, and a bet
// of a few plain digits is that whole number exactly.

#include "table/bet_number.hpp"

#include <cmath>
#include <string>
#include <string_view>

#include "fuzz_support.hpp"

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Same value, with 0 and -0 alike (a bare "-." reads as 0); NaN is never the same.
bool Same(float a, float b) { return a == b; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brax;
  using brax::fuzz::Check;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const float value = ReadBetNumber(text);
  Check(!std::isnan(value), "a bet is never NaN");

  Check(Same(ReadBetNumber(" \t\n" + std::string(text)), value), "blanks in front change nothing");
  // "x" is no digit, sign, point, exponent or radix letter: it ends any number.
  Check(Same(ReadBetNumber(std::string(text) + "x"), value),
        "text after the number changes nothing");
  if (!text.empty() && (Digit(text[0]) || text[0] == '.')) {
    Check(Same(ReadBetNumber("-" + std::string(text)), -value), "a minus negates the number");
    Check(Same(ReadBetNumber("+" + std::string(text)), value), "a plus changes nothing");
  }
  if (!text.empty() && text.size() <= 7 &&
      text.find_first_not_of("0123456789") == std::string_view::npos)
    Check(value == static_cast<float>(std::stol(std::string(text))), "plain digits read exactly");
  return 0;
}
