#include "screen/draw_string.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "files/upper_case.hpp"
#include "platform/program_end.hpp"

namespace brax {
namespace {

// The angle commands turn degrees into radians with this factor as a float.
constexpr float kRadiansPerDegree = static_cast<float>(3.14159265358979323846 / 180.0);

// The pen's whole parts are 16-bit; a pen driven further stops at the edge of
// that range, where everything is clipped anyway.
constexpr std::int64_t kLowestPosition = -32768LL * 256;
constexpr std::int64_t kHighestPosition = 32767LL * 256 + 255;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Rounds to the nearest whole number, halves to even, whatever the FPU mode.
std::int64_t RoundHalfEven(double v) {
  const double low = std::floor(v);
  const double part = v - low;
  auto whole = static_cast<std::int64_t>(low);
  if (part > 0.5 || (part == 0.5 && (whole & 1) != 0)) ++whole;
  return whole;
}

// Walks a draw string: blanks vanish, letters come upper-cased, numbers whole.
// Every fault stops the program; what ran before it stays drawn.
class DrawReader {
 public:
  explicit DrawReader(std::string_view text) : text_(text) {}

  bool AtEnd() {
    SkipBlanks();
    return at_ == text_.size();
  }
  // The next character, upper-cased; only when not AtEnd().
  char Peek() {
    SkipBlanks();
    return UpperKey(text_[at_]);
  }
  char Next() {
    const char c = Peek();
    ++at_;
    return c;
  }
  bool LetterOrEndFollows() { return AtEnd() || IsLetter(Peek()); }
  bool DigitFollows() { return !AtEnd() && IsDigit(Peek()); }
  bool SignFollows() { return !AtEnd() && (Peek() == '+' || Peek() == '-'); }

  void Expect(char c) {
    if (AtEnd() || Next() != c) IllegalFunctionCall();
  }

  // An optional sign and digits. Four digits always do; a longer number only
  // ends the string. A ";" right after a number is skipped.
  long Number() {
    bool negative = false;
    if (SignFollows()) negative = Next() == '-';
    long value = 0;
    int digits = 0;
    while (DigitFollows()) {
      // Past 16 bits the exact value no longer matters: it is refused below.
      value = std::min(value * 10 + (Next() - '0'), 100000L);
      ++digits;
    }
    if (digits == 0) IllegalFunctionCall();
    if (digits > 4 && !AtEnd()) IllegalFunctionCall();
    if (negative) value = -value;
    if (value < -32768 || value > 32767) IllegalFunctionCall();
    if (!AtEnd() && Peek() == ';') ++at_;
    return value;
  }

  // The count of U, D, L, R, E, F, G and H: 1 when left out.
  long Count() { return LetterOrEndFollows() ? 1 : Number(); }

 private:
  void SkipBlanks() {
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

void DrawInterpreter::ResetPen() {
  const int colour = pen_.colour;
  pen_ = Pen{};
  pen_.colour = colour;
  pen_.x = ((display_.mode_info().width / 2) << 8) | 128;
  pen_.y = ((display_.mode_info().height / 2) << 8) | 128;
}

void DrawInterpreter::SetDrawAngle(long degrees) {
  const float radians = static_cast<float>(degrees) * kRadiansPerDegree;
  const auto c = static_cast<float>(std::cos(static_cast<double>(radians)));
  const auto s = static_cast<float>(std::sin(static_cast<double>(radians)));
  const float a = display_.mode_info().aspect;
  pen_.has_angle = true;
  pen_.cos_t = c;
  pen_.sin_times_a = s * a;
  pen_.sin_over_a = s / a;
}

void DrawInterpreter::DrawMove(long dx, long dy) {
  // After an absolute move the string no longer moves with its start.
  if (recording_ != nullptr && recording_->absolute) StopRecording();
  if (pen_.scale != 0) {
    // Integer division truncates toward zero, as the scale must.
    dx = dx * pen_.scale / 4;
    dy = dy * pen_.scale / 4;
  }
  std::int64_t x = pen_.x, y = pen_.y;
  if (pen_.has_angle) {
    // Worked in double from the float factors, so the rounding that shows is
    // the one to 1/256 pixel.
    const double turned_x =
        static_cast<double>(dx) * pen_.cos_t + static_cast<double>(dy) * pen_.sin_over_a;
    const double turned_y = static_cast<double>(dy) * pen_.cos_t +
                            static_cast<double>(dx) * -static_cast<double>(pen_.sin_times_a);
    x += RoundHalfEven(turned_x * 256.0);
    y += RoundHalfEven(turned_y * 256.0);
  } else {
    x += static_cast<std::int64_t>(dx) * 256;
    y += static_cast<std::int64_t>(dy) * 256;
  }
  DrawStep(x, y);
}

void DrawInterpreter::StopRecording() {
  recording_->valid = false;
  recording_ = nullptr;
}

void DrawInterpreter::DrawStep(std::int64_t x, std::int64_t y) {
  if (recording_ != nullptr && !recording_->absolute) {
    DrawEffect& r = *recording_;
    const std::int64_t dx = x - recording_x_, dy = y - recording_y_;
    r.low_x = std::min(r.low_x, dx);
    r.high_x = std::max(r.high_x, dx);
    r.low_y = std::min(r.low_y, dy);
    r.high_y = std::max(r.high_y, dy);
  }
  const std::int64_t clamped_x = std::clamp(x, kLowestPosition, kHighestPosition);
  const std::int64_t clamped_y = std::clamp(y, kLowestPosition, kHighestPosition);
  if (recording_ != nullptr && (clamped_x != x || clamped_y != y)) recording_->valid = false;
  const auto to_x = static_cast<std::int32_t>(clamped_x),
             to_y = static_cast<std::int32_t>(clamped_y);
  if (!pen_.blind) {
    display_.RawLine(pen_.PixelX(), pen_.PixelY(), to_x >> 8, to_y >> 8, pen_.colour);
    if (recording_ != nullptr) {
      const int sx = recording_x_ >> 8, sy = recording_y_ >> 8;
      DrawEffect::Op line;
      line.x1 = pen_.PixelX() - sx;
      line.y1 = pen_.PixelY() - sy;
      line.x2 = (to_x >> 8) - sx;
      line.y2 = (to_y >> 8) - sy;
      line.colour = pen_.colour;
      recording_->ops.push_back(line);
    }
  }
  if (!pen_.no_update) {
    pen_.x = to_x;
    pen_.y = to_y;
  }
  pen_.blind = false;
  pen_.no_update = false;
}

// Over the complexity limit, like Interpret below: to be split by step kind.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
bool DrawInterpreter::Replay(const DrawEffect& effect) {
  const std::int64_t x = pen_.x, y = pen_.y;
  if (x + effect.low_x < kLowestPosition || x + effect.high_x > kHighestPosition ||
      y + effect.low_y < kLowestPosition || y + effect.high_y > kHighestPosition)
    return false;
  const int sx = pen_.PixelX(), sy = pen_.PixelY();
  // A fill off the page neither runs nor takes its colour, and the lines after
  // it would be drawn in another.
  if (effect.has_fill) {
    for (const DrawEffect::Op& op : effect.ops) {
      if (op.fill && display_.OnScreen(sx + op.x1, sy + op.y1) != op.on_screen) return false;
    }
  }
  const bool kept = effect.left <= effect.right;
  if (!display_.pixels_shown()) {
    display_.MarkActiveDirty();
  } else if (kept && display_.OnScreen(sx + effect.left, sy + effect.top) &&
             display_.OnScreen(sx + effect.right, sy + effect.bottom)) {
    std::uint8_t* page =
        display_.Touch(sy + effect.top, sy + effect.bottom, sx + effect.left, sx + effect.right);
    std::uint8_t* const base =
        page + static_cast<std::ptrdiff_t>(sy) * display_.mode_info().width + sx;
    for (const DrawEffect::Op& op : effect.ops) {
      if (!op.fill) {
        const auto value = static_cast<std::uint8_t>(op.colour & 15);
        const std::int32_t* at = effect.pixels.data() + op.first;
        for (const std::int32_t* end = at + op.count; at != end; ++at) base[*at] = value;
      } else if (op.on_screen &&
                 !display_.RepeatFill(sx + op.x1, sy + op.y1, op.colour, op.outcome)) {
        display_.RawFill(sx + op.x1, sy + op.y1, op.colour, op.border);
      }
    }
    display_.MarkActiveDirty();
  } else {
    for (const DrawEffect::Op& op : effect.ops) {
      if (!op.fill) {
        display_.RawLine(sx + op.x1, sy + op.y1, sx + op.x2, sy + op.y2, op.colour);
      } else if (op.on_screen &&
                 !display_.RepeatFill(sx + op.x1, sy + op.y1, op.colour, op.outcome)) {
        display_.RawFill(sx + op.x1, sy + op.y1, op.colour, op.border);
      }
    }
  }
  pen_ = effect.end_pen;
  const std::int64_t from_x = effect.absolute ? 0 : x, from_y = effect.absolute ? 0 : y;
  pen_.x = static_cast<std::int32_t>(from_x + effect.end_x);
  pen_.y = static_cast<std::int32_t>(from_y + effect.end_y);
  return true;
}

void DrawInterpreter::Draw(std::string_view draw_string) {
  if (!cache_.enabled()) {
    Interpret(draw_string);
    return;
  }
  DrawMemo& memo = cache_.memo();
  const DrawStart start = DrawStart::Of(pen_, display_.mode());
  if (const DrawEffect* effect = memo.Find(draw_string, start)) {
    if (Replay(*effect)) return;
    Interpret(draw_string);
    return;
  }
  DrawEffect effect;
  recording_ = &effect;
  recording_x_ = pen_.x;
  recording_y_ = pen_.y;
  // A fault stops the program; the string is not kept.
  struct Done {
    DrawEffect*& recording;
    ~Done() { recording = nullptr; }
  } done{recording_};
  Interpret(draw_string);
  recording_ = nullptr;
  if (!effect.valid) return;
  effect.end_pen = pen_;
  effect.end_x = static_cast<std::int64_t>(pen_.x) - (effect.absolute ? 0 : recording_x_);
  effect.end_y = static_cast<std::int64_t>(pen_.y) - (effect.absolute ? 0 : recording_y_);
  effect.Rasterise(display_.mode_info().width, display_.mode_info().height);
  memo.Keep(draw_string, start, std::move(effect));
}

// Over the complexity limit: to become a table of commands, as the script
// reader's lines are.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
void DrawInterpreter::Interpret(std::string_view draw_string) {
  DrawReader in(draw_string);
  while (!in.AtEnd()) {
    switch (in.Next()) {
      case 'U':
        DrawMove(0, -in.Count());
        break;
      case 'D':
        DrawMove(0, in.Count());
        break;
      case 'L':
        DrawMove(-in.Count(), 0);
        break;
      case 'R':
        DrawMove(in.Count(), 0);
        break;
      case 'E': {
        const long n = in.Count();
        DrawMove(n, -n);
        break;
      }
      case 'F': {
        const long n = in.Count();
        DrawMove(n, n);
        break;
      }
      case 'G': {
        const long n = in.Count();
        DrawMove(-n, n);
        break;
      }
      case 'H': {
        const long n = in.Count();
        DrawMove(-n, -n);
        break;
      }
      case 'M': {
        // A sign on x makes the move relative; a bare digit makes it absolute.
        const bool relative = in.SignFollows();
        if (!relative && !in.DigitFollows()) IllegalFunctionCall();
        const long x = in.Number();
        in.Expect(',');
        const long y = in.Number();
        if (relative) {
          DrawMove(x, y);
        } else {
          // Where it lands does not move with the start: kept only as a
          // blind move that ends the string, the way a mark is placed.
          if (recording_ != nullptr) {
            if (pen_.blind && !pen_.no_update)
              recording_->absolute = true;
            else
              StopRecording();
          }
          DrawStep(static_cast<std::int64_t>(x) * 256 + 128,
                   static_cast<std::int64_t>(y) * 256 + 128);
        }
        break;
      }
      case 'B':
        pen_.blind = true;
        break;
      case 'N':
        pen_.no_update = true;
        break;
      case 'S': {
        const long n = in.Number();
        if (n < 1 || n > 255) IllegalFunctionCall();
        pen_.scale = static_cast<int>(n);
        break;
      }
      case 'A': {
        const long n = in.Number();
        if (n < 0 || n > 3) IllegalFunctionCall();
        SetDrawAngle(n * 90);
        break;
      }
      case 'T': {
        in.Expect('A');
        long n = in.Number();
        if (n < -360 || n > 360) IllegalFunctionCall();
        if (n < 0) n += 360;
        SetDrawAngle(n);
        break;
      }
      case 'C': {
        const long n = in.Number();
        // A negative colour is out of range; above 15 is simply the top colour.
        if (n < 0) IllegalFunctionCall();
        pen_.colour = static_cast<int>(std::min(n, 15L));
        break;
      }
      case 'P': {
        const long paint = in.Number();
        in.Expect(',');
        const long border = in.Number();
        if (paint < 0 || paint > 15 || border < 0 || border > 15) IllegalFunctionCall();
        // Off the screen there is nothing to fill, and the colour stays too.
        const bool on_screen = display_.OnScreen(pen_.PixelX(), pen_.PixelY());
        if (recording_ != nullptr && recording_->absolute) StopRecording();
        if (recording_ != nullptr) {
          DrawEffect::Op fill;
          fill.fill = true;
          fill.x1 = pen_.PixelX() - (recording_x_ >> 8);
          fill.y1 = pen_.PixelY() - (recording_y_ >> 8);
          fill.colour = static_cast<int>(paint);
          fill.border = static_cast<int>(border);
          fill.on_screen = on_screen;
          recording_->ops.push_back(fill);
        }
        if (on_screen) {
          display_.RawFill(pen_.PixelX(), pen_.PixelY(), static_cast<int>(paint),
                           static_cast<int>(border),
                           recording_ != nullptr ? &recording_->ops.back().outcome : nullptr);
          pen_.colour = static_cast<int>(paint);
        }
        break;
      }
      default:
        IllegalFunctionCall();
    }
  }
}

}  // namespace brax
