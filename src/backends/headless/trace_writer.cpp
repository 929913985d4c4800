#include "backends/headless/trace_writer.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace brax {

std::string ExactNumber(double value) {
  if (!std::isfinite(value)) return "null";
  char text[40];
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 0);
    return std::string(text, end.ptr);
  }
  // The shortest %g form that reads back exactly: the shortest digits, laid
  // out as %g lays out that many (scientific when the exponent is below -4 or
  // not below the number of digits).
  const auto sci = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  const std::string_view shortest(text, static_cast<std::size_t>(sci.ptr - text));
  const std::size_t e = shortest.find('e');
  int exponent = 0;
  const char* sign = shortest.data() + e + 1;
  std::from_chars(sign + (*sign == '+'), shortest.data() + shortest.size(), exponent);
  int digits = 0;
  for (std::size_t i = 0; i < e; ++i) digits += shortest[i] >= '0' && shortest[i] <= '9';
  if (exponent < -4 || exponent >= digits) return std::string(shortest);
  const auto fixed = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                                   digits - 1 - exponent);
  return std::string(text, fixed.ptr);
}

std::string JsonText(std::string_view bytes) {
  std::string json = "\"";
  for (char c : bytes) {
    const auto code = static_cast<unsigned char>(c);
    if (code == '"' || code == '\\') {
      json += '\\';
      json += c;
    } else if (code < 32 || code > 126) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", code);
      json += escape;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

TraceWriter::TraceWriter(std::FILE* out, std::function<double()> clock)
    : out_(out), clock_(std::move(clock)) {}

void TraceWriter::Emit(std::string_view ev, const std::string& fields) {
  if (out_ == nullptr) return;
  std::string line = "{\"t\":" + ExactNumber(clock_()) + ",\"ev\":\"" + std::string(ev) + "\"";
  if (!fields.empty()) line += "," + fields;
  line += "}\n";
  std::fwrite(line.data(), 1, line.size(), out_);
}

void TraceWriter::OnMode(int mode, int active, int visible) {
  Emit("mode", "\"mode\":" + std::to_string(mode) + ",\"active\":" + std::to_string(active) +
                   ",\"visible\":" + std::to_string(visible));
}

void TraceWriter::OnClear(int page) { Emit("cls", "\"page\":" + std::to_string(page)); }

void TraceWriter::OnText(int page, int row, int column, int colour, std::string_view text) {
  Emit("text", "\"page\":" + std::to_string(page) + ",\"row\":" + std::to_string(row) +
                   ",\"col\":" + std::to_string(column) + ",\"colour\":" + std::to_string(colour) +
                   ",\"text\":" + JsonText(text));
}

void TraceWriter::OnTitle(std::string_view text, std::string_view prefix) {
  Emit("title", "\"text\":" + JsonText(text) + ",\"prefix\":" + JsonText(prefix));
}

void TraceWriter::OnRandomize(double seed) { Emit("randomize", "\"seed\":" + ExactNumber(seed)); }

void TraceWriter::OnKey(const Key& key) {
  const std::string codes = key.IsSpecial() ? "[0," + std::to_string(key.scan) + "]"
                                            : "[" + std::to_string(key.code) + "]";
  Emit("key", "\"codes\":" + codes);
}

void TraceWriter::OnBeep() { Emit("beep", ""); }

void TraceWriter::OnShot(std::string_view name) { Emit("shot", "\"name\":" + JsonText(name)); }

void TraceWriter::OnEnd(const ProgramEnd& end) {
  switch (end.reason) {
    case EndReason::Stalled:
      Emit("stalled", "");
      return;
    case EndReason::Timeout:
      Emit("timeout", "");
      return;
    case EndReason::MissingFile:
    case EndReason::UnreadableFile:
      Emit("end", std::string("\"reason\":\"") + EndReasonName(end.reason) +
                      "\",\"file\":" + JsonText(end.detail));
      return;
    case EndReason::Error:
      Emit("end", "\"reason\":\"error\",\"message\":" + JsonText(end.detail));
      return;
    default:
      Emit("end", std::string("\"reason\":\"") + EndReasonName(end.reason) + "\"");
      return;
  }
}

}  // namespace brax
