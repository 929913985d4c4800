#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/platform.hpp"
#include "platform/program_end.hpp"
#include "screen/draw_memo.hpp"
#include "screen/kept_picture.hpp"
#include "screen/page_store.hpp"

namespace brax {

enum class LineKind { Line, Box, FilledBox };
enum class PasteRule { Replace, Xor };
enum class Ending { Stay, LineEnd };

// A tab item of PrintText: blanks up to the given column.
struct Tab {
  int column;
};

// One item of PrintText: a text, a whole number or a tab.
using PrintItem = std::variant<std::string_view, long long, Tab>;

// Pictures are grabbed into and pasted from this byte layout (see ImageBufferBytes).
using ImageBuffer = std::vector<std::uint8_t>;

// Bytes an ImageBuffer needs for a width x height rectangle.
std::size_t ImageBufferBytes(int width, int height);

// Geometry of one graphics mode.
struct ModeInfo {
  int mode;
  int width, height;
  int columns, rows;
  int cell_height;
  int pages;
  float aspect;  // pixel width over pixel height on a 4:3 screen
};

// The mode table; nullptr for a mode the display lacks.
const ModeInfo* FindMode(int mode);

// The sixteen colours every mode starts with (and the character screen has).
const Palette& StandardColours();

// Trace hooks: the headless runner records what the game shows through these,
// and the browser's text view keeps the screen's words for screen readers.
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  virtual void OnMode(int /*mode*/, int /*active*/, int /*visible*/) {}
  virtual void OnClear(int /*page*/) {}
  virtual void OnCopyPage(int /*source*/, int /*destination*/) {}
  virtual void OnScrollUp(int /*page*/) {}  // a graphics page's text moved up a row
  // ReadLine's typing starts at the cursor (after its prompt); its echo
  // follows as text. `secret` is a password, shown or masked.
  virtual void OnLineStart(int /*row*/, int /*column*/, bool /*secret*/) {}
  // Enter ended the typed line.
  virtual void OnLineEntered(std::string_view /*typed*/, bool /*secret*/) {}
  virtual void OnText(int /*page*/, int /*row*/, int /*column*/, int /*colour*/,
                      std::string_view /*text*/) {}
  virtual void OnTitle(std::string_view /*text*/, std::string_view /*prefix*/) {}
  virtual void OnRandomize(double /*seed*/) {}
  virtual void OnKey(const Key& /*key*/) {}
  virtual void OnBeep() {}
};

// Pacing of the loops the game leaves unpaced: one animation frame, and one
// pass of a loop that only polls the keyboard (glows and pulses).
inline constexpr double kFrameSeconds = 1.0 / 50.0;
inline constexpr double kPollSliceSeconds = 1.0 / 320.0;

// The display, text, keyboard and time of the game. Every screen draws, prints,
// reads keys and waits through this one object.
class ScreenOps {
 public:
  explicit ScreenOps(Platform& platform, std::filesystem::path directory = ".");

  void SetObserver(ScreenObserver* observer) { observer_ = observer; }
  ScreenObserver* observer() const { return observer_; }
  Platform& platform() { return platform_; }
  // Where the game's files live (the current directory for the real game).
  const std::filesystem::path& directory() const { return directory_; }

  // --- display and palette ---
  void SetScreen(int mode, int active, int visible);
  void CopyPage(int source, int destination);
  void SetPaletteEntry(int attribute, long colour);
  void ResetPalette();
  void ClearScreen();
  void ChangeMode(int mode);
  // The mode last chosen through ChangeMode (some screens set it directly).
  std::int16_t ScreenMode = 0;

  // --- graphics on the active page ---
  // Coordinates are signed 16-bit: whatever lies off the page is clipped, a
  // value outside that range stops with "Illegal function call".
  void PlotPixel(int x, int y);
  void PlotPixel(int x, int y, int attribute);
  void ErasePixel(int x, int y);
  void DrawLine(int x1, int y1, int x2, int y2, int attribute, LineKind kind = LineKind::Line);
  void DrawCircle(int x, int y, float radius, int attribute);
  void FloodFill(int x, int y, int paint, int border);
  void GrabImage(int x1, int y1, int x2, int y2, ImageBuffer& buffer);
  void PasteImage(int x, int y, const ImageBuffer& buffer, PasteRule rule);
  void Draw(std::string_view draw_string);
  // A picture drawn the same way again and again (a card) is drawn once, kept,
  // and then only put down: KeepPicture takes the runs at (x, y) of the active
  // page as a drawing from `start` left them; PutPicture lays one kept in this
  // mode down at (x, y) and leaves the pen as that drawing did. Only runs that
  // lie wholly on the page are kept or put.
  bool PictureFits(int x, int y, std::span<const PictureRun> runs) const;
  bool PictureFits(int x, int y, const KeptPicture& picture) const {
    return picture.mode == mode_->mode && OnScreen(x + picture.left, y + picture.top) &&
           OnScreen(x + picture.right, y + picture.bottom);
  }
  KeptPicture KeepPicture(int x, int y, std::span<const PictureRun> runs,
                          const DrawStart& start) const;
  void PutPicture(int x, int y, const KeptPicture& picture);
  // Reads a block file's data into the start of the buffer; never more than it
  // holds. A name without extension gets ".BAS". A missing file stops with
  // "File not found", anything but a regular readable file as UnreadableFile.
  void LoadBlock(std::string_view file_name, std::span<std::uint8_t> buffer);

  // --- text ---
  void SetTextColour(int attribute);
  void MoveCursor(int row, int column);
  std::int16_t CursorRow() const { return static_cast<std::int16_t>(cursor_row_); }
  void PrintText(std::initializer_list<PrintItem> items, Ending ending);
  void PrintText(std::string_view text, Ending ending) { PrintText({PrintItem{text}}, ending); }
  void PrintPicture(std::string_view picture, long long number, Ending ending);
  static std::string DecimalText(long long number);

  // --- keyboard ---
  std::string ReadKey();
  char WaitKeyChar();
  // Keys in `refused` are passed over like control keys: nothing happens.
  // `secret` marks a password that is echoed as typed (a masked line always
  // is one), so that nothing reads it out.
  std::string ReadLine(std::string_view prompt, bool masked = false, std::string_view refused = {},
                       bool secret = false);
  void WaitForKey();

  // --- time, sound, random numbers, tick ---
  void Beep();
  void Pause(long seconds);
  float Clock();
  std::string Today();
  float Random() {
    PollPoint();
    random_state_ = static_cast<std::uint32_t>(
        (static_cast<std::uint64_t>(random_state_) * 16598013u + 12820163u) & 0xFFFFFFu);
    return static_cast<float>(random_state_) / 16777216.0f;
  }
  void Randomize(double seed);
  void SetTickHandler(std::function<void()> handler);
  void TickOn();
  void TickOff();

  // Waits until Clock has moved on by more than `seconds` since the call, or
  // `stop` says so; counts across midnight.
  void WaitClockPassed(float seconds, const std::function<bool()>& stop = {});
  // One paced animation frame / one paced keyboard-polling pass.
  void PaceFrame();
  void PacePoll();
  // The platform's lock on a saved file, with the picture shown first: a save
  // that waits for another game to finish with the file shows its
  // "Saving..." meanwhile.
  std::unique_ptr<HeldLock> LockFile(const std::filesystem::path& file);

  // --- read-outs for the back ends, the runner and tests ---
  const ModeInfo& mode_info() const { return *mode_; }
  int mode() const { return mode_->mode; }
  int active_page() const { return active_; }
  int visible_page() const { return visible_; }
  std::span<const std::uint8_t> page(int n) const {
    if (n < 0 || n >= mode_->pages) throw std::out_of_range("no such page");
    return pages_.Span(n);
  }
  std::uint8_t PixelAt(int x, int y, int page_number) const;
  const Palette& palette() const { return palette_; }
  const Pen& pen() const { return pen_; }
  const DrawMemo& draw_memo() const { return draw_memo_; }
  Pen& pen() { return pen_; }
  int cursor_column() const { return cursor_column_; }
  int text_colour() const { return text_colour_; }
  std::uint32_t random_state() const { return random_state_; }
  bool tick_on() const { return tick_on_; }
  std::size_t keys_waiting() const { return keys_.size() + (pending_scan_ ? 1 : 0); }
  FrameView Visible() const {
    FrameView frame;
    frame.mode = mode_->mode;
    frame.width = mode_->width;
    frame.height = mode_->height;
    frame.pixels = mode_->mode == 0 ? nullptr : pages_.Read(visible_);
    frame.palette = &palette_;
    return frame;
  }

 private:
  // Runs a due tick and shows a picture that has waited a frame. Inline while
  // neither can be due: a shuffle passes one for each of its random numbers.
  void PollPoint() {
    if (polls_platform_) platform_.AtPollPoint();
    if ((dirty_ && clock_moves_) || (tick_on_ && !tick_running_)) PollDue();
  }
  void PollDue();
  void WaitUntil(double deadline);
  void ShowPicture();
  void PullKeys(std::vector<Key>& arrived) {
    if (arrived.empty()) return;
    for (const Key& key : arrived) keys_.push_back(key);
    arrived.clear();
  }
  std::optional<Key> TakeKey();
  double NextTickDeadline() const;

  bool OnScreen(int x, int y) const {
    return x >= 0 && y >= 0 && x < mode_->width && y < mode_->height;
  }
  void SetPixel(int x, int y, int attribute);  // clipped, active page
  void RawLine(int x1, int y1, int x2, int y2, int attribute);
  // With `outcome`, also what the fill did, when its box lies on the page.
  void RawFill(int x, int y, int paint, int border, DrawEffect::FillOutcome* outcome = nullptr);
  // Paints a kept fill's runs if the page around them is as it was; false
  // when it is not, and nothing is painted.
  bool RepeatFill(int x, int y, int paint, const DrawEffect::FillOutcome& outcome);
  void ResetPen();
  void ResetMode(const ModeInfo& info, int active, int visible);
  void MarkDirty(int page_number) {
    if (page_number == visible_) dirty_ = true;
  }

  // text internals
  void WriteChar(std::uint8_t c);
  void WriteChars(std::string_view text);  // wraps at the row's end as one character at a time
  void LineEnd();
  void ScrollUp();
  void FlushRun();

  // draw-language internals: a relative move in units (scaled and turned by
  // the pen), the line and pen update to a target in 1/256 pixel, an angle.
  void DrawMove(long dx, long dy);
  void DrawStep(std::int64_t x, std::int64_t y);
  void SetDrawAngle(long degrees);
  void Interpret(std::string_view draw_string);
  void StopRecording();  // the string being worked out is not kept
  bool Replay(const DrawEffect& effect);

  Platform& platform_;
  const bool clock_moves_;     // the platform's clock runs on while the game computes
  const bool polls_platform_;  // the platform is told of each polling point
  std::filesystem::path directory_;
  ScreenObserver* observer_ = nullptr;

  const ModeInfo* mode_;
  int active_ = 0, visible_ = 0;
  PageStore pages_;
  // RawFill's pending runs, kept from fill to fill; a painted pixel carries
  // kFilled on its old colour until its fill ends.
  struct FillSeed {
    int x, y;
  };
  struct FillSpan {
    int y, left, right;
  };
  std::vector<FillSeed> fill_stack_;
  std::vector<FillSpan> fill_spans_;  // what it painted
  static constexpr std::uint8_t kFilled = 16;
  Palette palette_{};
  Pen pen_;
  DrawMemo draw_memo_;
  DrawEffect* recording_ = nullptr;                 // what the draw string being worked out does
  std::int32_t recording_x_ = 0, recording_y_ = 0;  // the pen where it started
  bool dirty_ = true;

  int cursor_row_ = 1, cursor_column_ = 1;
  int text_colour_ = 15;
  // The run of characters written into one row, for the trace.
  std::string run_text_;
  int run_row_ = 0, run_column_ = 0, run_colour_ = 0, run_page_ = 0;

  std::deque<Key> keys_;
  std::optional<std::uint8_t> pending_scan_;  // second half of a special key

  std::uint32_t random_state_ = 327680;

  std::function<void()> tick_handler_;
  bool tick_on_ = false;
  bool tick_running_ = false;
  double tick_due_ = 0;

  unsigned ticks_delivered_ = 0;

  void PaceTo(double& next, double interval);
  double next_frame_ = -1e9, next_poll_ = -1e9;
  double dirty_since_ = -1;  // when a polling point first saw the picture changed
};

}  // namespace brax
