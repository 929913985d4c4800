#include "backends/web/text_view.hpp"

#include <algorithm>

#include "output/cp437.hpp"

namespace brax::web {

std::string CharacterCount(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " character" : " characters");
}

void TextView::Touched(int page) {
  if (page == visible_) changed_ = true;
}

void TextView::OnMode(int mode, int active, int visible) {
  // A new mode starts with blank pages; a new page choice only shows another.
  if (mode != mode_) {
    pages_.clear();
    typing_ = false;
  }
  mode_ = mode;
  active_ = active;
  visible_ = visible;
  changed_ = true;
}

void TextView::OnClear(int page) {
  pages_.erase(page);
  if (typing_ && typing_page_ == page) typing_ = false;
  Touched(page);
}

void TextView::OnCopyPage(int source, int destination) {
  const auto from = pages_.find(source);
  if (from == pages_.end()) {
    pages_.erase(destination);
  } else {
    pages_[destination] = from->second;
  }
  Touched(destination);
}

void TextView::OnScrollUp(int page) {
  const auto it = pages_.find(page);
  if (it == pages_.end()) return;
  std::map<int, std::string> moved;
  for (auto& [row, text] : it->second.rows) {
    if (row > 1) moved[row - 1] = std::move(text);
  }
  it->second.rows = std::move(moved);
  if (typing_ && typing_page_ == page) --typing_row_;
  Touched(page);
}

void TextView::Put(int page, int row, int column, std::string_view text) {
  if (text.empty() || column < 1) return;
  std::string& line = pages_[page].rows[row];
  const auto start = static_cast<std::size_t>(column - 1);
  if (line.size() < start + text.size()) line.resize(start + text.size(), ' ');
  line.replace(start, text.size(), text);
  Touched(page);
}

void TextView::OnText(int page, int row, int column, int /*colour*/, std::string_view text) {
  if (typing_ && page == typing_page_ && row == typing_row_) {
    // The echo of the typing, or the prompt in the same run as its start.
    if (column >= typing_column_) return;
    text = text.substr(0, static_cast<std::size_t>(typing_column_ - column));
  }
  Put(page, row, column, text);
}

// The prefix only places the title; the words are the text.
void TextView::OnTitle(std::string_view text, std::string_view /*prefix*/) {
  pages_[active_].titles.emplace_back(text);
  Touched(active_);
}

void TextView::OnLineStart(int row, int column, bool /*secret*/) {
  typing_ = true;
  typing_page_ = active_;
  typing_row_ = row;
  typing_column_ = column;
}

void TextView::OnLineEntered(std::string_view typed, bool secret) {
  if (!typing_) return;
  typing_ = false;
  const std::string said = secret ? CharacterCount(typed.size()) : std::string(typed);
  // What the row held from the typing on was its echo; the line replaces it.
  std::string& line = pages_[typing_page_].rows[typing_row_];
  const auto start = static_cast<std::size_t>(typing_column_ - 1);
  if (line.size() > start) line.resize(start);
  Put(typing_page_, typing_row_, typing_column_, said);
  Touched(typing_page_);
}

namespace {

// PC characters as UTF-8 without the blanks around them (where a row stands
// on the screen means nothing read aloud); empty for a blank row.
std::string Readable(std::string_view text) {
  const std::string_view blanks(" \0", 2);
  const std::size_t end = text.find_last_not_of(blanks);
  std::string utf8;
  if (end == std::string_view::npos) return utf8;
  for (std::size_t i = text.find_first_not_of(blanks); i <= end; ++i) {
    utf8 += Cp437ToUtf8(static_cast<std::uint8_t>(text[i]));
  }
  return utf8;
}

}  // namespace

std::vector<std::string> TextView::Lines() const {
  std::vector<std::string> out;
  const auto it = pages_.find(visible_);
  if (it == pages_.end()) return out;
  std::vector<std::string_view> all(it->second.titles.begin(), it->second.titles.end());
  for (const auto& [row, text] : it->second.rows) all.push_back(text);
  for (const std::string_view text : all) {
    std::string line = Readable(text);
    if (!line.empty()) out.push_back(std::move(line));
  }
  return out;
}

bool TextView::TakeChanged() {
  const bool was = changed_;
  changed_ = false;
  return was;
}

}  // namespace brax::web
