#pragma once

namespace brax {

// A key of a yes/no question, upper-cased as names are (a to z only).
inline char UpperKey(char key) {
  return key >= 'a' && key <= 'z' ? static_cast<char>(key - 'a' + 'A') : key;
}

}  // namespace brax
