/*
 * Prints text at a cursor counted in character cells from 1, as pixels in graphics modes and
 * through the platform's console in mode 0. Print and PrintPicture both end in WriteChars, which
 * cuts text into parts that fit a row and calls LineEnd between them. For an observer, adjoining
 * characters are gathered into a run that FlushRun delivers. LineEnd and ScrollUp flush first, so
 * that a run is reported before the rows move.
 */
#include "screen/text_console.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/program_end.hpp"
#include "screen/char_images.hpp"

namespace brax {

namespace {

// Byte b (from the least significant) of entry n is 0xFF when bit 7 - b of n
// is set, so that stored on a little-endian machine the leftmost pixel comes
// first.
static_assert(std::endian::native == std::endian::little);
constexpr std::array<std::uint64_t, 256> SpreadBits() {
  std::array<std::uint64_t, 256> table{};
  for (int n = 0; n < 256; ++n) {
    for (int b = 0; b < 8; ++b) {
      // For n = 0xC0 this fills bytes 0 and 1, giving 0xFFFF: two lit pixels on the left, then six
      // unlit.
      if (n & (0x80 >> b)) table[n] |= std::uint64_t{0xFF} << (8 * b);
    }
  }
  return table;
}
constexpr std::array<std::uint64_t, 256> kSpreadBits = SpreadBits();

// Enough for a tab across the widest row.
constexpr std::string_view kBlanks =
    "                                                                                ";
// substr cuts without complaint, so a shorter string would leave a tab short of its column.
static_assert(kBlanks.size() == 80);

// Eight pixels at once: a row's bits spread to bytes, times the colour.
template <int kHeight>
void PaintCharacters(std::uint8_t* at, std::size_t width, std::string_view text,
                     const std::array<std::array<std::uint8_t, kHeight>, 256>& images,
                     std::uint64_t colour) {
  for (const char c : text) {
    const std::array<std::uint8_t, kHeight>& rows = images[static_cast<std::uint8_t>(c)];
    std::uint8_t* row = at;
    for (int r = 0; r < kHeight; ++r, row += width) {
      // The mask keeps the colour in lit bytes and 0 in the rest, and all eight are stored, so a
      // character also wipes what was behind it.
      const std::uint64_t ink = kSpreadBits[rows[static_cast<std::size_t>(r)]] & colour;
      std::memcpy(row, &ink, 8);
    }
    at += 8;
  }
}

std::string NumberItem(long long number) { return TextConsole::DecimalText(number) + " "; }

std::string GroupedDigits(unsigned long long value, bool commas) {
  std::string digits = std::to_string(value);
  if (!commas) return digits;
  // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567 and
  // then 1,234,567. Stopping at 0 spares 123 a leading comma.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

}  // namespace

std::string TextConsole::DecimalText(long long number) {
  // Negating after the cast to unsigned gives the right magnitude even for the lowest long long,
  // which has no positive counterpart.
  if (number < 0) return "-" + std::to_string(-static_cast<unsigned long long>(number));
  return " " + std::to_string(number);
}

void TextConsole::FlushRun() {
  if (run_text_.empty()) return;
  if (observer_) observer_->OnText(run_page_, run_row_, run_column_, run_colour_, run_text_);
  run_text_.clear();
}

void TextConsole::ScrollUp() {
  FlushRun();
  const ModeInfo& mode = display_.mode_info();
  if (mode.mode == 0) return;
  if (display_.pixels_shown()) {
    std::uint8_t* page = display_.Touch(0, mode.height - 1);
    const std::size_t page_bytes = static_cast<std::size_t>(mode.width) * mode.height;
    const std::size_t row_bytes = static_cast<std::size_t>(mode.width) * mode.cell_height;
    // The ranges overlap, which a forward copy allows because the destination starts before the
    // source.
    std::copy(page + row_bytes, page + page_bytes, page);
    std::fill(page + page_bytes - row_bytes, page + page_bytes, 0);
  }
  display_.MarkActiveDirty();
  if (observer_) observer_->OnScrollUp(display_.active_page());
}

void TextConsole::LineEnd() {
  FlushRun();
  const ModeInfo& mode = display_.mode_info();
  if (mode.mode == 0) platform_.ConsoleLineEnd();
  if (row_ >= mode.rows) {
    ScrollUp();
    row_ = mode.rows;
  } else {
    ++row_;
  }
  column_ = 1;
}

void TextConsole::WriteChar(std::uint8_t c) {
  const auto ch = static_cast<char>(c);
  WriteChars(std::string_view(&ch, 1));
}

void TextConsole::WriteChars(std::string_view text) {
  const ModeInfo& mode = display_.mode_info();
  while (!text.empty()) {
    // A character written in the last column leaves the cursor waiting beyond
    // the row; only the next character wraps.
    if (column_ > mode.columns) LineEnd();
    // At column 78 of 80 this takes three characters. The wrap above keeps column_ within the row,
    // so a part is never empty and the loop ends.
    const std::string_view part =
        text.substr(0, static_cast<std::size_t>(mode.columns - column_) + 1);
    text.remove_prefix(part.size());
    // Runs of text are gathered only for someone who watches.
    if (observer_) {
      // A run goes on only where it left off: three characters from column 5 are continued at
      // column 8, in the same row, colour and page.
      if (run_text_.empty() || run_row_ != row_ || run_colour_ != colour_ ||
          run_page_ != display_.active_page() ||
          run_column_ + static_cast<int>(run_text_.size()) != column_) {
        FlushRun();
        run_row_ = row_;
        run_column_ = column_;
        run_colour_ = colour_;
        run_page_ = display_.active_page();
      }
      run_text_ += part;
    }
    if (mode.mode == 0) {
      for (const char c : part) platform_.WriteConsole(std::string_view(&c, 1), colour_);
    } else if (!display_.pixels_shown()) {
      display_.MarkActiveDirty();
    } else {
      const int h = mode.cell_height;
      const int x0 = (column_ - 1) * 8, y0 = (row_ - 1) * h;
      const auto width = static_cast<std::size_t>(mode.width);
      std::uint8_t* at =
          display_.Touch(y0, y0 + h - 1, x0, x0 + 8 * static_cast<int>(part.size()) - 1) +
          static_cast<std::size_t>(y0) * width + x0;
      // The colour is repeated in all eight bytes, so 14 becomes 0x0E0E0E0E0E0E0E0E.
      const std::uint64_t colour = 0x0101010101010101ull * static_cast<std::uint8_t>(colour_);
      if (h == 16) {
        PaintCharacters<16>(at, width, part, kCharImages16, colour);
      } else {
        PaintCharacters<8>(at, width, part, kCharImages8, colour);
      }
      display_.MarkActiveDirty();
    }
    column_ += static_cast<int>(part.size());
  }
}

void TextConsole::Print(std::initializer_list<PrintItem> items, Ending ending) {
  const ModeInfo& mode = display_.mode_info();
  for (const PrintItem& item : items) {
    if (const Tab* tab = std::get_if<Tab>(&item)) {
      if (tab->column < 1) IllegalFunctionCall();
      const int column = std::min(tab->column, mode.columns);
      // A tab to a column already passed goes to the next row: from column 15, a tab to 10 ends
      // the line and writes nine blanks.
      if (column_ > column) LineEnd();
      if (column_ < column)
        WriteChars(kBlanks.substr(0, static_cast<std::size_t>(column - column_)));
      continue;
    }
    std::string owned;
    std::string_view text;
    if (const auto* number = std::get_if<long long>(&item)) {
      owned = NumberItem(*number);
      text = owned;
    } else {
      text = std::get<std::string_view>(item);
    }
    const int room = mode.columns - column_ + 1;
    // An item that does not fit moves whole to a fresh row: at column 75 of 80 there is room for
    // six characters, so seven move down. At column 1 moving would gain nothing, and WriteChars
    // wraps it instead.
    if (static_cast<int>(text.size()) > room && column_ != 1) LineEnd();
    WriteChars(text);
  }
  if (ending == Ending::LineEnd) LineEnd();
  FlushRun();
}

void TextConsole::PrintPicture(std::string_view picture, long long number, Ending ending) {
  std::string out;
  std::size_t i = 0;
  bool placed = false;
  while (i < picture.size()) {
    const char c = picture[i];
    if (c == '#' && !placed) {
      // One field of digit positions; a comma among them groups by thousands.
      int positions = 0;
      bool commas = false;
      while (i < picture.size() && (picture[i] == '#' || picture[i] == ',')) {
        commas = commas || picture[i] == ',';
        ++positions;
        ++i;
      }
      // Adding 1 before negating keeps the lowest long long from overflowing; the 1 is given back
      // once the value is unsigned.
      const unsigned long long magnitude = number < 0
                                               ? static_cast<unsigned long long>(-(number + 1)) + 1
                                               : static_cast<unsigned long long>(number);
      std::string digits = (number < 0 ? "-" : "") + GroupedDigits(magnitude, commas);
      // The sign and commas use up positions too. In "##,###", 1234 becomes "1,234" with one space
      // before it, while -12345 needs seven places for six and is printed in full after a "%".
      if (static_cast<int>(digits.size()) > positions) {
        out += "%" + digits;
      } else {
        out += std::string(positions - digits.size(), ' ') + digits;
      }
      // From here on a further "#" is copied as plain text.
      placed = true;
      continue;
    }
    out += c;
    ++i;
  }
  // Printed as one item, so the text around the field moves to a new row together with the number.
  Print({PrintItem{std::string_view(out)}}, ending);
}

}  // namespace brax
