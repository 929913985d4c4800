#include "backends/headless/trace_writer.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace brax {

void AppendExactNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char text[40];
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 0);
    out.append(text, end.ptr);
    return;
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
  if (exponent < -4 || exponent >= digits) {
    out += shortest;
    return;
  }
  const auto fixed = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                                   digits - 1 - exponent);
  out.append(text, fixed.ptr);
}

std::string ExactNumber(double value) {
  std::string text;
  AppendExactNumber(text, value);
  return text;
}

void AppendJsonText(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : bytes) {
    const auto code = static_cast<unsigned char>(c);
    if (code == '"' || code == '\\') {
      out += '\\';
      out += c;
    } else if (code < 32 || code > 126) {
      const char escape[] = {'\\', 'u', '0', '0', kHex[code >> 4], kHex[code & 15]};
      out.append(escape, sizeof escape);
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string JsonText(std::string_view bytes) {
  std::string json;
  AppendJsonText(json, bytes);
  return json;
}

TraceWriter::TraceWriter(std::FILE* out, std::function<double()> clock)
    : out_(out), clock_(std::move(clock)) {}

bool TraceWriter::Begin(std::string_view ev) {
  if (out_ == nullptr) return false;
  const double now = clock_();
  if (now != last_time_ || last_time_text_.empty()) {
    last_time_ = now;
    last_time_text_.clear();
    AppendExactNumber(last_time_text_, now);
  }
  line_.assign("{\"t\":");
  line_ += last_time_text_;
  line_ += ",\"ev\":\"";
  line_ += ev;
  line_ += '"';
  return true;
}

void TraceWriter::Finish() {
  line_ += "}\n";
  std::fwrite(line_.data(), 1, line_.size(), out_);
}

void TraceWriter::Field(std::string_view name, long long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value);
  line_ += ",\"";
  line_ += name;
  line_ += "\":";
  line_.append(digits, end.ptr);
}

void TraceWriter::TextField(std::string_view name, std::string_view text) {
  line_ += ",\"";
  line_ += name;
  line_ += "\":";
  AppendJsonText(line_, text);
}

void TraceWriter::OnMode(int mode, int active, int visible) {
  if (!Begin("mode")) return;
  Field("mode", mode);
  Field("active", active);
  Field("visible", visible);
  Finish();
}

void TraceWriter::OnClear(int page) {
  if (!Begin("cls")) return;
  Field("page", page);
  Finish();
}

void TraceWriter::OnText(int page, int row, int column, int colour, std::string_view text) {
  if (!Begin("text")) return;
  Field("page", page);
  Field("row", row);
  Field("col", column);
  Field("colour", colour);
  TextField("text", text);
  Finish();
}

void TraceWriter::OnTitle(std::string_view text, std::string_view prefix) {
  if (!Begin("title")) return;
  TextField("text", text);
  TextField("prefix", prefix);
  Finish();
}

void TraceWriter::OnRandomize(double seed) {
  if (!Begin("randomize")) return;
  line_ += ",\"seed\":";
  AppendExactNumber(line_, seed);
  Finish();
}

void TraceWriter::OnKey(const Key& key) {
  if (!Begin("key")) return;
  char digits[8];
  line_ += ",\"codes\":[";
  if (key.IsSpecial()) line_ += "0,";
  const auto end = std::to_chars(digits, digits + sizeof digits,
                                 static_cast<int>(key.IsSpecial() ? key.scan : key.code));
  line_.append(digits, end.ptr);
  line_ += ']';
  Finish();
}

void TraceWriter::OnBeep() {
  if (!Begin("beep")) return;
  Finish();
}

void TraceWriter::OnShot(std::string_view name) {
  if (!Begin("shot")) return;
  TextField("name", name);
  Finish();
}

void TraceWriter::OnEnd(const ProgramEnd& end) {
  switch (end.reason) {
    case EndReason::Stalled:
      if (Begin("stalled")) Finish();
      return;
    case EndReason::Timeout:
      if (Begin("timeout")) Finish();
      return;
    default:
      break;
  }
  if (!Begin("end")) return;
  TextField("reason", EndReasonName(end.reason));
  if (end.reason == EndReason::MissingFile || end.reason == EndReason::UnreadableFile) {
    TextField("file", end.detail);
  } else if (end.reason == EndReason::Error) {
    TextField("message", end.detail);
  }
  Finish();
}

}  // namespace brax
