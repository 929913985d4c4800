#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace brax::testing {

namespace case_name_detail {

// What a test name can hold of a character: letters and digits as they are,
// punctuation by its name, the rest as a blank.
inline void AddCharacter(std::string& out, char c) {
  const auto u = static_cast<unsigned char>(c);
  if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')) {
    out += c;
    return;
  }
  switch (c) {
    case '+':
      out += "Plus";
      return;
    case '-':
      out += "Minus";
      return;
    case '.':
      out += "Dot";
      return;
    case ',':
      out += "Comma";
      return;
    case '&':
      out += "Amp";
      return;
    case '$':
      out += "Dollar";
      return;
    case '\t':
      out += "Tab";
      return;
    case '\n':
      out += "Newline";
      return;
    case '\r':
      out += "Enter";
      return;
    case '\x1b':
      out += "Esc";
      return;
    default:
      break;
  }
  if (u >= 0x80) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out += 'x';
    out += kHex[u >> 4];
    out += kHex[u & 15];
    return;
  }
  out += '_';
}

// A number in full, shortest digits that read back the same: "10_5",
// "Minus2147483648", "8e09".
template <class Number>
void AddNumber(std::string& out, Number value) {
  char text[64] = {};
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  for (const char* p = text; p != end; ++p) {
    if (*p == '-') {
      out += "Minus";
    } else if (*p == '.') {
      out += '_';
    } else if (*p != '+') {
      out += *p;
    }
  }
}

inline void AddPart(std::string& out, std::string_view text) {
  if (text.empty()) out += "Empty";
  for (const char c : text) AddCharacter(out, c);
}
inline void AddPart(std::string& out, const char* text) { AddPart(out, std::string_view(text)); }
inline void AddPart(std::string& out, const std::string& text) {
  AddPart(out, std::string_view(text));
}
inline void AddPart(std::string& out, bool value) { out += value ? "true" : "false"; }
template <class Number, class = std::enable_if_t<std::is_arithmetic_v<Number>>>
void AddPart(std::string& out, Number value) {
  AddNumber(out, value);
}
template <class Item>
void AddPart(std::string& out, const std::vector<Item>& items) {
  if (items.empty()) out += "None";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += '_';
    AddPart(out, items[i]);
  }
}

}  // namespace case_name_detail

// A parameterised case's part of its test's name, made from the case's own
// values (never from where they lie in memory, so it is the same in every
// build): the parts joined by "_", numbers in full, punctuation by its name
// ("Minus", "Dot", "Esc"), an empty text as "Empty".
template <class... Parts>
std::string CaseName(const Parts&... parts) {
  std::string joined;
  ((case_name_detail::AddPart(joined, parts), joined += '_'), ...);
  std::string name;
  for (const char c : joined) {
    if (c == '_' && (name.empty() || name.back() == '_')) continue;
    name += c;
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "Empty" : name;
}

}  // namespace brax::testing
