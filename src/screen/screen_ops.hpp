#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.hpp"
#include "platform/program_end.hpp"
#include "screen/display.hpp"
#include "screen/draw_cache.hpp"
#include "screen/draw_string.hpp"
#include "screen/game_clock.hpp"
#include "screen/key_buffer.hpp"
#include "screen/random_generator.hpp"
#include "screen/screen_observer.hpp"
#include "screen/text_console.hpp"

namespace brax {

enum class LineKind { Line, Box, FilledBox };
enum class PasteRule { Replace, Xor };

// Pictures are grabbed into and pasted from this byte layout (see ImageBufferBytes).
using ImageBuffer = std::vector<std::uint8_t>;

// Bytes an ImageBuffer needs for a width x height rectangle.
std::size_t ImageBufferBytes(int width, int height);

// How ReadLine takes a line; named at the call, as in {.masked = true}.
struct LineOptions {
  bool masked = false;            // echoed as '*'
  std::string_view refused = {};  // keys passed over like control keys: nothing happens
  // A password echoed as typed (a masked line always is one), so that nothing
  // reads it out.
  bool secret = false;
};

// The display, text, keyboard and time of the game. Every screen draws, prints,
// reads keys and waits through this one object. It checks each operation's
// arguments, passes a polling point, and hands the work to its parts (which
// docs/architecture.md draws): the display, the text console, the key buffer,
// the game clock, the random generator and the draw-string interpreter.
class ScreenOps {
 public:
  explicit ScreenOps(Platform& platform, std::filesystem::path directory = ".");

  void SetObserver(ScreenObserver* observer) {
    observer_ = observer;
    console_.SetObserver(observer);
    keys_.SetObserver(observer);
  }
  ScreenObserver* observer() const { return observer_; }
  Platform& platform() { return platform_; }
  // Where the game's files live (the current directory for the real game).
  const std::filesystem::path& directory() const { return directory_; }

  // --- display and palette ---
  void SetScreen(int mode, int active, int visible);
  void CopyPage(int source, int destination);
  void SetPaletteEntry(int attribute, long colour);
  void ResetPalette() {
    PollPoint();
    display_.ResetPalette();
  }
  void ClearScreen();
  void ChangeMode(int mode);
  // The mode last chosen through ChangeMode (some screens set it directly).
  std::int16_t ScreenMode = 0;

  // --- graphics on the active page ---
  // Coordinates are signed 16-bit: whatever lies off the page is clipped, a
  // value outside that range stops with "Illegal function call".
  void PlotPixel(int x, int y) { PlotPixel(x, y, console_.colour()); }
  void PlotPixel(int x, int y, int attribute);
  void ErasePixel(int x, int y) { PlotPixel(x, y, 0); }
  void DrawLine(int x1, int y1, int x2, int y2, int attribute, LineKind kind = LineKind::Line);
  void DrawCircle(int x, int y, float radius, int attribute);
  void FloodFill(int x, int y, int paint, int border);
  void GrabImage(int x1, int y1, int x2, int y2, ImageBuffer& buffer);
  void PasteImage(int x, int y, const ImageBuffer& buffer, PasteRule rule);
  void Draw(std::string_view draw_string) {
    PollPoint();
    draw_.Draw(draw_string);
  }
  // A picture drawn the same way again and again (a card) is drawn once,
  // grabbed as a sprite into the cache under a key its drawer chooses, and
  // then only blitted. BlitCached blits the sprite kept under `key` from
  // `start` that fits at (x, y) and leaves the pen as the drawing did; false
  // when there is none (always, with the cache off), and the picture is to be
  // drawn. CacheSprite grabs the runs at (x, y) of the active page as a
  // drawing from `start` left them. Only sprites wholly on the page are kept
  // or blitted.
  bool SpriteFits(int x, int y, std::span<const SpriteRun> runs) const {
    return display_.SpriteFits(x, y, runs);
  }
  bool BlitCached(std::size_t key, int x, int y, const DrawStart& start);
  void CacheSprite(std::size_t key, int x, int y, std::span<const SpriteRun> runs,
                   const DrawStart& start);
  // Lays a sprite grabbed in this mode down at (x, y), the pen as it left it.
  void Blit(int x, int y, const Sprite& sprite);
  // Reads a block file's data into the start of the buffer; never more than it
  // holds. A name without extension gets ".BAS". A missing file stops with
  // "File not found", anything but a regular readable file as UnreadableFile.
  void LoadBlock(std::string_view file_name, std::span<std::uint8_t> buffer);

  // --- text ---
  void SetTextColour(int attribute);
  void MoveCursor(int row, int column);
  std::int16_t CursorRow() const { return static_cast<std::int16_t>(console_.row()); }
  void PrintText(std::initializer_list<PrintItem> items, Ending ending) {
    PollPoint();
    console_.Print(items, ending);
  }
  void PrintText(std::string_view text, Ending ending) { PrintText({PrintItem{text}}, ending); }
  void PrintPicture(std::string_view picture, long long number, Ending ending) {
    PollPoint();
    console_.PrintPicture(picture, number, ending);
  }
  static std::string DecimalText(long long number) { return TextConsole::DecimalText(number); }

  // --- keyboard ---
  std::string ReadKey();
  char WaitKeyChar();
  std::string ReadLine(std::string_view prompt, const LineOptions& options = {});
  void WaitForKey();

  // --- time, sound, random numbers, tick ---
  void Beep();
  void Pause(long seconds) { clock_.Pause(seconds); }
  float Clock() { return clock_.Clock(); }
  std::string Today() { return clock_.Today(); }
  float Random() {
    PollPoint();
    return random_.Next();
  }
  void Randomize(double seed);
  void SetTickHandler(std::function<void()> handler) { clock_.SetTickHandler(std::move(handler)); }
  void TickOn() { clock_.TickOn(); }
  void TickOff() { clock_.TickOff(); }

  // Waits until Clock has moved on by more than `seconds` since the call, or
  // `stop` says so; counts across midnight.
  void WaitClockPassed(float seconds, const std::function<bool()>& stop = {}) {
    clock_.WaitClockPassed(seconds, stop);
  }
  // One paced animation frame / one paced keyboard-polling pass.
  void PaceFrame() { clock_.PaceFrame(); }
  void PacePoll() { clock_.PacePoll(); }
  // The platform's lock on a saved file, with the picture shown first: a save
  // that waits for another game to finish with the file shows its
  // "Saving..." meanwhile.
  std::unique_ptr<HeldLock> LockFile(const std::filesystem::path& file) {
    display_.PresentIfDirty();
    return platform_.LockFile(file);
  }

  // --- read-outs for the back ends, the runner and tests ---
  const ModeInfo& mode_info() const { return display_.mode_info(); }
  int mode() const { return display_.mode(); }
  int active_page() const { return display_.active_page(); }
  int visible_page() const { return display_.visible_page(); }
  std::span<const std::uint8_t> page(int n) const { return display_.page(n); }
  std::uint8_t PixelAt(int x, int y, int page_number) const {
    return display_.PixelAt(x, y, page_number);
  }
  const Palette& palette() const { return display_.palette(); }
  const Pen& pen() const { return draw_.pen(); }
  Pen& pen() { return draw_.pen(); }
  int cursor_column() const { return console_.column(); }
  int text_colour() const { return console_.colour(); }
  std::uint32_t random_state() const { return random_.state(); }
  bool tick_on() const { return clock_.tick_on(); }
  std::size_t keys_waiting() const { return keys_.waiting(); }
  FrameView Visible() const { return display_.Visible(); }
  // The parts themselves, for what reads one as a whole.
  const Display& display() const { return display_; }
  // Every cache of the screen (see DrawCache); cache().SetEnabled(false)
  // makes the screen draw everything afresh.
  DrawCache& cache() { return cache_; }
  // Pixels off (see Display::SetPixelsShown): everything but the pixel work,
  // for a run that never looks at a picture. A setting for the whole run,
  // made before the first drawing; switching forgets what the cache kept, so
  // that no sprite grabbed from an undrawn page is ever blitted.
  void SetPixelsShown(bool on) {
    display_.SetPixelsShown(on);
    cache_.SetEnabled(cache_.enabled());
  }
  bool pixels_shown() const { return display_.pixels_shown(); }
  const DrawCache& cache() const { return cache_; }
  const GameClock& clock() const { return clock_; }
  const KeyBuffer& keys() const { return keys_; }

 private:
  void PollPoint() { clock_.PollPoint(); }
  void WaitUntil(double deadline) { clock_.WaitUntil(deadline); }

  Platform& platform_;
  std::filesystem::path directory_;
  ScreenObserver* observer_ = nullptr;

  // In the order they depend on each other: each part is handed the ones
  // above it.
  DrawCache cache_;
  Display display_;
  TextConsole console_;
  KeyBuffer keys_;
  GameClock clock_;
  RandomGenerator random_;
  DrawInterpreter draw_;
};

}  // namespace brax
