/*
 * Formats each event as one JSON object on its own line, gathers the lines in a buffer and writes
 * them out when it fills, at the run's end or on destruction. An event method calls Begin with an
 * upper bound on the bytes its fields need, then adds the fields, then calls Finish. Space is
 * checked in Begin alone; Put, Field and TextField write straight through at_, so a bound that is
 * too small would overrun the buffer. Without an output file Begin returns false and the event is
 * dropped.
 */
#include "backends/headless/trace_writer.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace brax {
namespace {

constexpr std::size_t kBufferBytes = 1 << 16;

// The escaped form of each byte: the character itself, a backslash before
// it, or a \u escape (JSON allows no raw control characters).
char* PutJsonText(char* at, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  *at++ = '"';
  for (char c : bytes) {
    const auto code = static_cast<unsigned char>(c);
    if (code == '"' || code == '\\') {
      *at++ = '\\';
      *at++ = c;
    } else if (code < 32 || code > 126) {
      const char escape[] = {'\\', 'u', '0', '0', kHex[code >> 4], kHex[code & 15]};
      std::memcpy(at, escape, sizeof escape);
      at += sizeof escape;
    } else {
      *at++ = c;
    }
  }
  *at++ = '"';
  return at;
}

}  // namespace

void AppendExactNumber(std::string& out, double value) {
  // JSON has no way to write infinity or NaN.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char text[40];
  // Whole numbers below 1e15 are written out plainly, so 100000 does not become 1e+05; 15 digits
  // and a sign fit well within `text`.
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
  // from_chars takes a '-' but not a '+', so a plus sign is stepped over.
  std::from_chars(sign + (*sign == '+'), shortest.data() + shortest.size(), exponent);
  int digits = 0;
  // Counts digits only, passing over a minus sign and the point.
  for (std::size_t i = 0; i < e; ++i) digits += shortest[i] >= '0' && shortest[i] <= '9';
  if (exponent < -4 || exponent >= digits) {
    out += shortest;
    return;
  }
  // 1234.5 is "1.2345e+03" in scientific form: 5 digits and exponent 3 leave 5 - 1 - 3 = 1 place
  // after the point. The new text overwrites the buffer `shortest` looks into, so `shortest` must
  // not be used after this.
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
  const std::size_t had = out.size();
  // Grows to the longest possible result first, since PutJsonText checks no bounds, then cuts back
  // to what was written.
  out.resize(had + 6 * bytes.size() + 2);
  char* const end = PutJsonText(out.data() + had, bytes);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

std::string JsonText(std::string_view bytes) {
  std::string json;
  AppendJsonText(json, bytes);
  return json;
}

TraceWriter::TraceWriter(std::FILE* out, std::function<double()> clock)
    : out_(out), clock_(std::move(clock)) {
  if (out_ != nullptr) buffer_.resize(kBufferBytes);
  at_ = buffer_.data();
}

TraceWriter::~TraceWriter() { Flush(); }

// The buffer is emptied even when the write fails: those lines are lost, and failed_ stays set
// from then on.
bool TraceWriter::Flush() {
  const auto bytes = static_cast<std::size_t>(at_ - buffer_.data());
  if (out_ == nullptr || bytes == 0) return !failed_;
  if (std::fwrite(buffer_.data(), 1, bytes, out_) != bytes || std::fflush(out_) != 0)
    failed_ = true;
  at_ = buffer_.data();
  return !failed_;
}

bool TraceWriter::Begin(std::string_view ev, std::size_t room) {
  if (out_ == nullptr) return false;
  const double now = clock_();
  // The empty test makes the first event format its time even if the clock reads -1, the value
  // last_time_ starts with.
  if (now != last_time_ || last_time_text_.empty()) {
    last_time_ = now;
    last_time_text_.clear();
    AppendExactNumber(last_time_text_, now);
  }
  // The 32 covers the fixed parts, 15 bytes from the opening brace to Finish's "}\n".
  const std::size_t line = last_time_text_.size() + ev.size() + room + 32;
  // Checked before the line's first byte is put, so a flush here writes whole lines only.
  if (static_cast<std::size_t>(buffer_.data() + buffer_.size() - at_) < line) {
    Flush();
    // A line longer than the whole buffer makes it grow. It is empty after the flush, but resize
    // may move it, so at_ must be set again.
    if (buffer_.size() < line) {
      buffer_.resize(line);
      at_ = buffer_.data();
    }
  }
  Put("{\"t\":");
  Put(last_time_text_);
  Put(R"(,"ev":")");
  Put(ev);
  *at_++ = '"';
  return true;
}

void TraceWriter::Finish() { Put("}\n"); }

void TraceWriter::Field(std::string_view name, long long value) {
  Put(",\"");
  Put(name);
  Put("\":");
  // A long long takes at most 20 characters with its sign.
  at_ = std::to_chars(at_, at_ + 24, value).ptr;
}

void TraceWriter::TextField(std::string_view name, std::string_view text) {
  Put(",\"");
  Put(name);
  Put("\":");
  at_ = PutJsonText(at_, text);
}

void TraceWriter::OnMode(int mode, int active, int visible) {
  if (!Begin("mode", 3 * (kNumberRoom + 8))) return;
  Field("mode", mode);
  Field("active", active);
  Field("visible", visible);
  Finish();
}

void TraceWriter::OnClear(int page) {
  if (!Begin("cls", kNumberRoom + 8)) return;
  Field("page", page);
  Finish();
}

void TraceWriter::OnText(int page, int row, int column, int colour, std::string_view text) {
  if (!Begin("text", 4 * (kNumberRoom + 8) + TextRoom("text", text))) return;
  Field("page", page);
  Field("row", row);
  Field("col", column);
  Field("colour", colour);
  TextField("text", text);
  Finish();
}

void TraceWriter::OnTitle(std::string_view text, std::string_view prefix) {
  if (!Begin("title", TextRoom("text", text) + TextRoom("prefix", prefix))) return;
  TextField("text", text);
  TextField("prefix", prefix);
  Finish();
}

void TraceWriter::OnRandomize(double seed) {
  // Formatted before Begin, which needs its length for the room.
  std::string digits;
  AppendExactNumber(digits, seed);
  if (!Begin("randomize", digits.size() + 16)) return;
  Put(",\"seed\":");
  Put(digits);
  Finish();
}

void TraceWriter::OnKey(const Key& key) {
  if (!Begin("key", kNumberRoom + 16)) return;
  Put(",\"codes\":[");
  // A special key is written as 0 and its scan code, another key as its code alone: scan 59 gives
  // [0,59], code 13 gives [13].
  if (key.IsSpecial()) Put("0,");
  at_ = std::to_chars(at_, at_ + 24, static_cast<int>(key.IsSpecial() ? key.scan : key.code)).ptr;
  Put("]");
  Finish();
}

void TraceWriter::OnBeep() {
  if (!Begin("beep")) return;
  Finish();
}

void TraceWriter::OnShot(std::string_view name) {
  if (!Begin("shot", TextRoom("name", name))) return;
  TextField("name", name);
  Finish();
}

void TraceWriter::OnEnd(const ProgramEnd& end) {
  switch (end.reason) {
    case EndReason::Stalled:
      if (Begin("stalled")) Finish();
      Flush();
      return;
    case EndReason::Timeout:
      if (Begin("timeout")) Finish();
      Flush();
      return;
    default:
      break;
  }
  // Room for "message" also covers the shorter name "file"; for other reasons the detail is not
  // written.
  if (!Begin("end",
             TextRoom("reason", EndReasonName(end.reason)) + TextRoom("message", end.detail)))
    return;
  TextField("reason", EndReasonName(end.reason));
  if (end.reason == EndReason::MissingFile || end.reason == EndReason::UnreadableFile) {
    TextField("file", end.detail);
  } else if (end.reason == EndReason::Error) {
    TextField("message", end.detail);
  }
  Finish();
  Flush();
}

}  // namespace brax
