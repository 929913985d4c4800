#include "backends/headless/trace_writer.hpp"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace brax {

std::string ExactNumber(double value) {
  if (!std::isfinite(value)) return "null";
  char text[40];
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  }
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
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
