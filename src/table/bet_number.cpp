#include "table/bet_number.hpp"

#include <cstdlib>
#include <string>

namespace brax {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// After "&": hexadecimal with H, octal with O or with nothing. The digits are
// read as a plain non-negative amount.
float ReadRadixNumber(std::string_view text) {
  int base = 8;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == 'H' || text[i] == 'h')) {
    base = 16;
    ++i;
  } else if (i < text.size() && (text[i] == 'O' || text[i] == 'o')) {
    ++i;
  }
  double value = 0;
  for (; i < text.size() && DigitValue(text[i]) < base; ++i)
    value = value * base + DigitValue(text[i]);
  return static_cast<float>(value);
}

// The exponent that starts at text[i], in strtof's form, or nothing. It counts
// only with at least one digit: "1.5e" is 1.5. BASIC also writes it with D.
std::string ExponentAt(std::string_view text, std::size_t i) {
  if (i >= text.size() || (text[i] != 'e' && text[i] != 'E' && text[i] != 'd' && text[i] != 'D'))
    return {};
  std::size_t j = i + 1;
  std::string exponent = "e";
  if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
  if (j >= text.size() || !IsDigit(text[j])) return {};
  for (; j < text.size() && IsDigit(text[j]); ++j) exponent += text[j];
  return exponent;
}

}  // namespace

float ReadBetNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  if (i < text.size() && text[i] == '&') return ReadRadixNumber(text.substr(i + 1));

  // The longest leading number is copied into a clean form for strtof, which
  // rounds the decimal value straight to single precision.
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  int digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) number += text[i];
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) number += text[i];
  }
  if (digits == 0) return 0.0f;

  number += ExponentAt(text, i);
  // Beyond the range of single precision the result is infinite, which every
  // bet check refuses as more than the player has (or as negative).
  return std::strtof(number.c_str(), nullptr);
}

}  // namespace brax
