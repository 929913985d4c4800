#pragma once

#include <string>
#include <string_view>

namespace brax {

// The game's one upper-casing rule: the letters a to z become A to Z, every
// other byte stays as it is (names, passwords, keys, draw commands).
inline char UpperKey(char key) {
  return key >= 'a' && key <= 'z' ? static_cast<char>(key - 'a' + 'A') : key;
}

inline std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperKey(c);
  return upper;
}

}  // namespace brax
