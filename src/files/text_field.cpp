/*
 * Converts text to and from fixed-width fields in which a terminator byte ends the text.
 */
#include "files/text_field.hpp"

namespace brax {

std::string TextToField(std::string_view text, std::size_t width) {
  if (width == 0) return {};
  // With width 5, "ABCDEF" is cut to "ABCD" plus the terminator.
  std::string field(text.substr(0, width - 1));
  field += kFieldEnd;
  field.resize(width, ' ');
  return field;
}

std::string FieldToText(std::string_view field) {
  const std::size_t end = field.find(kFieldEnd);
  if (end != std::string_view::npos) return std::string(field.substr(0, end));
  const std::size_t last = field.find_last_not_of(' ');
  return std::string(field.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

}  // namespace brax
