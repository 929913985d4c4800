/*
 * Turns a key script into the list of steps that the headless platform plays. ParseScript cuts off
 * one line at a time, takes its first word as the command and lets that command decide how the
 * rest is read. The first line it cannot accept ends the parsing, with its number and the reason
 * in error. Steps read before that line stay in the result, so a caller must look at error before
 * using them.
 */
#include "backends/headless/script_parser.hpp"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace brax {
namespace {

// The names must be in lower case, because ParseKeyName lowers the script's word before comparing.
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
  // std::tolower is undefined for negative values, so the character goes through unsigned char
  // first.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Looks the word up in the table regardless of case, then tries it as a hexadecimal code. When it
// returns false, key is left as it was.
bool ParseKeyName(std::string_view word, Key& key) {
  const std::string name = Lower(word);
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) {
      key = named.key;
      return true;
    }
  }
  // Exactly two hex digits are needed: "0x1B" gives character 27, the same key as "esc", while
  // "0x9" is refused.
  if (name.size() == 4 && name.starts_with("0x") && std::isxdigit(name[2]) &&
      std::isxdigit(name[3])) {
    key = Key::Char(static_cast<std::uint8_t>(std::strtol(name.c_str() + 2, nullptr, 16)));
    return true;
  }
  return false;
}

// The words are views into the given text and are valid only as long as it is.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    // Blanks at the end leave i equal to start, so no empty word is added.
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

}  // namespace

ParsedScript ParseScript(std::string_view text) {
  ParsedScript script;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Counted before blank and comment lines are skipped, so the number in an error matches the
    // line in the script.
    ++number;
    // Scripts with CRLF line ends would otherwise type a stray carriage return or fail on a
    // command such as "close".
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#') continue;
    // Only the first space is dropped, so "type  a" with two spaces types a space and then the a.
    // A tab does not end the command word.
    const std::size_t blank = line.find(' ');
    const std::string_view command = line.substr(0, blank);
    const std::string_view rest =
        blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
    // Returns a copy of the script with its error set, so a command can refuse its line in one
    // statement.
    auto fail = [&](std::string_view why) {
      script.error = "line " + std::to_string(number) + ": " + std::string(why);
      return script;
    };
    if (command == "type") {
      for (auto& s : TypeSteps(rest)) script.steps.push_back(std::move(s));
    } else if (command == "line") {
      for (auto& s : TypeSteps(rest)) script.steps.push_back(std::move(s));
      // Code 13 is Enter, so a bare "line" presses Enter alone.
      script.steps.push_back(step::Press{Key::Char(13)});
    } else if (command == "key") {
      const auto words = Words(rest);
      if (words.empty()) return fail("key needs a key name");
      // One line may name several keys, and each becomes a press of its own.
      for (std::string_view word : words) {
        Key key;
        if (!ParseKeyName(word, key)) return fail("unknown key name '" + std::string(word) + "'");
        script.steps.push_back(step::Press{key});
      }
    } else if (command == "ahead") {
      // The text stays one step, so its characters arrive in a single wait, where "type" needs a
      // wait for each.
      script.steps.push_back(step::Ahead{std::string(rest)});
    } else if (command == "wait") {
      char* after = nullptr;
      const std::string number_text(rest);
      const double seconds = std::strtod(number_text.c_str(), &after);
      // The negated comparison also refuses NaN, which "seconds < 0" would let through. Text left
      // after the number, as in "1.5s", is refused as well.
      if (number_text.empty() || after == number_text.c_str() || *after != '\0' || !(seconds >= 0))
        return fail("wait needs a number of seconds");
      script.steps.push_back(step::Delay{seconds});
    } else if (command == "seed") {
      char* after = nullptr;
      const std::string number_text(rest);
      const double seed = std::strtod(number_text.c_str(), &after);
      // Unlike a wait, a seed may be negative, but it must be finite.
      if (number_text.empty() || after == number_text.c_str() || *after != '\0' ||
          !std::isfinite(seed))
        return fail("seed needs a number");
      script.steps.push_back(step::Seed{seed});
    } else if (command == "close") {
      if (!rest.empty()) return fail("close takes nothing after it");
      script.steps.push_back(step::Close{});
    } else if (command == "shot") {
      // Pictures are written into the shots folder only: a plain name, no path.
      if (rest.empty() || rest.find_first_of("/\\") != std::string_view::npos || rest == "." ||
          rest == "..")
        return fail("shot needs a plain file name");
      // The name is kept without an extension; brax-script adds ".png" when it writes the picture.
      script.steps.push_back(step::Shot{std::string(rest)});
    } else {
      return fail("unknown command '" + std::string(command) + "'");
    }
  }
  return script;
}

}  // namespace brax
