/*
 * Turns the text of a key script into steps, line by line. SplitLine cuts a line into its command
 * word and the rest; ParseScriptLine finds the word in kLineKinds and hands the rest to that
 * entry's reader, which appends steps or returns why it refuses. ParseScript does this for a whole
 * text and stops at the first refusal. IsSeedLine uses the same SplitLine, so both agree on where
 * a command word ends. Nothing is remembered from one line to the next.
 */
#include "backends/headless/script_parser.hpp"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace brax {
namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

constexpr std::array<NamedKey, 27> kNamedKeys{{
    {"enter", Key::Char(13)},
    {"esc", Key::Char(27)},
    {"backspace", Key::Char(8)},
    {"tab", Key::Char(9)},
    {"space", Key::Char(32)},
    {"up", Key::Special(scan::Up)},
    {"down", Key::Special(scan::Down)},
    {"left", Key::Special(scan::Left)},
    {"right", Key::Special(scan::Right)},
    {"home", Key::Special(scan::Home)},
    {"end", Key::Special(scan::End)},
    {"pgup", Key::Special(scan::PgUp)},
    {"pgdn", Key::Special(scan::PgDn)},
    {"ins", Key::Special(scan::Ins)},
    {"del", Key::Special(scan::Del)},
    {"f1", Key::Special(59)},
    {"f2", Key::Special(60)},
    {"f3", Key::Special(61)},
    {"f4", Key::Special(62)},
    {"f5", Key::Special(63)},
    {"f6", Key::Special(64)},
    {"f7", Key::Special(65)},
    {"f8", Key::Special(66)},
    {"f9", Key::Special(67)},
    {"f10", Key::Special(68)},
    {"f11", Key::Special(scan::F11)},
    {"f12", Key::Special(scan::F12)},
}};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The word is lowered first because the table's names are lower case and compared exactly. A word
// not in the table may still give a code in hex: "0x1B" becomes "0x1b" and yields Key::Char(27),
// the same key as "esc". `key` is left alone when the result is false.
bool ParseKeyName(std::string_view word, Key& key) {
  const std::string name = Lower(word);
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) {
      key = named.key;
      return true;
    }
  }
  // The length is tested before name[2] and name[3] are read; it also refuses "0xd" and "0x00d",
  // since exactly two digits are wanted.
  if (name.size() == 4 && name.starts_with("0x") && std::isxdigit(name[2]) &&
      std::isxdigit(name[3])) {
    key = Key::Char(static_cast<std::uint8_t>(std::strtol(name.c_str() + 2, nullptr, 16)));
    return true;
  }
  return false;
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// A number filling the whole of `text`.
bool ReadNumber(std::string_view text, double& value) {
  // strtod needs a terminated string, which a view into a longer line is not.
  const std::string number_text(text);
  char* after = nullptr;
  value = std::strtod(number_text.c_str(), &after);
  // strtod stops at the first character it cannot use, so "2s" and "2 " fail here, while blanks
  // before the number are skipped by strtod itself.
  return !number_text.empty() && after != number_text.c_str() && *after == '\0';
}

using Steps = std::vector<ScriptStep>;

void Append(Steps& steps, std::vector<ScriptStep> more) {
  steps.insert(steps.end(), std::make_move_iterator(more.begin()),
               std::make_move_iterator(more.end()));
}

std::string TypeLine(std::string_view rest, Steps& steps) {
  Append(steps, TypeSteps(rest));
  return {};
}

std::string LineLine(std::string_view rest, Steps& steps) {
  Append(steps, TypeSteps(rest));
  steps.push_back(step::Press{Key::Char(13)});
  return {};
}

std::string KeyLine(std::string_view rest, Steps& steps) {
  const auto words = Words(rest);
  if (words.empty()) return "key needs a key name";
  // Steps are appended as the words are read, so "key up foo" is refused with the press of "up"
  // already in `steps`.
  for (std::string_view word : words) {
    Key key;
    if (!ParseKeyName(word, key)) return "unknown key name '" + std::string(word) + "'";
    steps.push_back(step::Press{key});
  }
  return {};
}

std::string AheadLine(std::string_view rest, Steps& steps) {
  steps.push_back(step::Ahead{std::string(rest)});
  return {};
}

std::string WaitLine(std::string_view rest, Steps& steps) {
  double seconds = 0;
  // Written as a negated >= so that "nan", which strtod accepts, is refused too: each comparison
  // with NaN is false.
  if (!ReadNumber(rest, seconds) || !(seconds >= 0)) return "wait needs a number of seconds";
  steps.push_back(step::Delay{seconds});
  return {};
}

std::string SeedLine(std::string_view rest, Steps& steps) {
  double seed = 0;
  if (!ReadNumber(rest, seed) || !std::isfinite(seed)) return "seed needs a number";
  steps.push_back(step::Seed{seed});
  return {};
}

std::string CloseLine(std::string_view rest, Steps& steps) {
  // SplitLine takes one space away with the word, so "close " still passes, but a second space is
  // left in `rest` and refused.
  if (!rest.empty()) return "close takes nothing after it";
  steps.push_back(step::Close{});
  return {};
}

std::string ShotLine(std::string_view rest, Steps& steps) {
  // Pictures are written into the shots folder only: a plain name, no path.
  if (rest.empty() || rest.find_first_of("/\\") != std::string_view::npos || rest == "." ||
      rest == "..")
    return "shot needs a plain file name";
  steps.push_back(step::Shot{std::string(rest)});
  return {};
}

// A reader gets what follows the command word and returns an empty string when it understood it.
struct LineKind {
  std::string_view word;
  std::string (*read)(std::string_view rest, Steps& steps);
};

// The array size must match the entries. A spare one would have an empty word and a null reader,
// and a line that starts with a space, whose word is empty, would call it.
constexpr std::array<LineKind, 8> kLineKinds{{
    {"type", TypeLine},
    {"line", LineLine},
    {"key", KeyLine},
    {"ahead", AheadLine},
    {"wait", WaitLine},
    {"seed", SeedLine},
    {"close", CloseLine},
    {"shot", ShotLine},
}};

struct Command {
  bool skipped = false;  // a blank line or a comment
  std::string_view word, rest;
};

// The command word ends at the first blank; the rest is everything after it.
Command SplitLine(std::string_view line) {
  // Lets files with "\r\n" line ends read alike; otherwise "close\r" would be an unknown command.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // The blank test comes first, so front() is not reached on an empty line. A '#' counts only in
  // the first column.
  if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#')
    return {true, {}, {}};
  // Just one space is taken, and a tab does not end the word: "type  hi" gives the rest " hi",
  // with its second space kept.
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return {false, line, {}};
  return {false, line.substr(0, blank), line.substr(blank + 1)};
}

}  // namespace

std::string ParseScriptLine(std::string_view line, std::vector<ScriptStep>& steps) {
  const Command command = SplitLine(line);
  if (command.skipped) return {};
  for (const LineKind& kind : kLineKinds) {
    if (kind.word == command.word) return kind.read(command.rest, steps);
  }
  return "unknown command '" + std::string(command.word) + "'";
}

// Looks at the command word alone; "seed x" is a seed line here, though ParseScriptLine refuses
// it.
bool IsSeedLine(std::string_view line) {
  const Command command = SplitLine(line);
  return !command.skipped && command.word == "seed";
}

ParsedScript ParseScript(std::string_view text) {
  ParsedScript script;
  for (int number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    // Without a '\n' left, `end` is npos and substr takes all that remains. A '\n' at the very end
    // leaves `text` empty, so it starts no further line.
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (std::string why = ParseScriptLine(line, script.steps); !why.empty()) {
      script.error = "line " + std::to_string(number) + ": " + why;
      return script;
    }
  }
  return script;
}

}  // namespace brax
