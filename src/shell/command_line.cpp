/*
 * Turns the words of the command line into a filled CommandLine or a single refusal text.
 * ParseCommandLine hands the words to WordReader, which splits off an attached value, finds the
 * option's row in the table and lets Apply settle whether a value is needed. The row's function
 * then writes its field. A refusal travels back up as an optional string, and the first one ends
 * the reading, so later words are not looked at. Repeated options overwrite each other.
 */
#include "shell/command_line.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <utility>

namespace brax {
namespace {

using OptionValue = std::optional<std::string>;

// Whether an option takes a value: none, one (attached or the next word), or
// one only when attached (--window=WxH).
enum class Takes { Nothing, Value, AttachedValue };

struct Option {
  std::string_view name;
  Takes takes;
  // Must be non-null in a Takes::Value row, since Apply builds the refusal string from it; for the
  // other kinds it isn't read.
  const char* missing;  // the refusal when a needed value is left out
  // Gives the refusal, or nothing when the value made sense.
  std::optional<std::string> (*apply)(CommandLine& line, const OptionValue& value);
};

std::optional<std::string> Help(CommandLine& line, const OptionValue&) {
  line.help = true;
  return std::nullopt;
}

std::optional<std::string> Scale(CommandLine& line, const OptionValue& value) {
  // Dereferenced without a test: for a Takes::Value row, Apply has already refused a missing or
  // empty value.
  if (*value != "sharp" && *value != "whole") return "--scale needs sharp or whole";
  line.scaling = *value == "sharp" ? Scaling::Sharp : Scaling::Whole;
  return std::nullopt;
}

std::optional<std::string> Window(CommandLine& line, const OptionValue& value) {
  // Set even without a size. --fullscreen writes the same field, so the later of the two on the
  // command line wins.
  line.fullscreen = false;
  if (!value) return std::nullopt;
  line.window_size = ParseWindowSize(*value);
  if (!line.window_size) return "--window= needs a size such as 1280x960";
  return std::nullopt;
}

// In this order a mistyped option is matched against them for a hint.
constexpr std::array<Option, 11> kOptions{{
    {"--data", Takes::Value, "--data needs a folder",
     [](CommandLine& l, const OptionValue& v) -> std::optional<std::string> {
       l.data = *v;
       return std::nullopt;
     }},
    {"--saves", Takes::Value, "--saves needs a folder",
     [](CommandLine& l, const OptionValue& v) -> std::optional<std::string> {
       l.saves = *v;
       return std::nullopt;
     }},
    {"--portable", Takes::Nothing, nullptr,
     [](CommandLine& l, const OptionValue&) -> std::optional<std::string> {
       l.portable = true;
       return std::nullopt;
     }},
    {"--fullscreen", Takes::Nothing, nullptr,
     [](CommandLine& l, const OptionValue&) -> std::optional<std::string> {
       l.fullscreen = true;
       return std::nullopt;
     }},
    {"--window", Takes::AttachedValue, nullptr, Window},
    {"--scale", Takes::Value, "--scale needs sharp or whole", Scale},
    {"--no-sound", Takes::Nothing, nullptr,
     [](CommandLine& l, const OptionValue&) -> std::optional<std::string> {
       l.no_sound = true;
       return std::nullopt;
     }},
    {"--record", Takes::Value, "--record needs a file",
     [](CommandLine& l, const OptionValue& v) -> std::optional<std::string> {
       l.record = *v;
       return std::nullopt;
     }},
    {"--help", Takes::Nothing, nullptr, Help},
    {"--version", Takes::Nothing, nullptr,
     [](CommandLine& l, const OptionValue&) -> std::optional<std::string> {
       l.version = true;
       return std::nullopt;
     }},
    {"-h", Takes::Nothing, nullptr, Help},
}};

// Edit distance, to name the option a mistyped one was most likely meant as.
std::size_t Distance(std::string_view a, std::string_view b) {
  // One row of the edit table is kept instead of the whole: after pass i, row[j] is the distance
  // from the first i characters of a to the first j of b.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // The value up and to the left, which the next line would overwrite.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      // The cheapest of dropping a character of a, inserting one of b, or matching or replacing.
      // Two swapped letters therefore cost 2, as in --scael for --scale.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string Unknown(std::string_view word) {
  std::string_view best;
  std::size_t best_distance = 4;  // farther than this is no hint
  for (const Option& option : kOptions) {
    const std::size_t d = Distance(word, option.name);
    // Strictly less, so on a tie the earlier row of the table stays the hint. A distance of 3
    // still gives one.
    if (d < best_distance) {
      best = option.name;
      best_distance = d;
    }
  }
  std::string why = "unknown option " + std::string(word);
  if (!best.empty()) why += " (did you mean " + std::string(best) + "?)";
  return why + "; brax --help lists the options";
}

}  // namespace

std::optional<WindowSize> ParseWindowSize(std::string_view text) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  WindowSize size;
  const auto parse = [](std::string_view part, int& out) {
    // Comparing end with the part's end refuses trailing characters: 1280x960x2 splits at the
    // first x, and the second part, 960x2, stops after 960. An empty part or a number too large
    // for int comes back as an error.
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), out);
    return error == std::errc() && end == part.data() + part.size() && out >= 1 && out <= 16384;
  };
  if (!parse(text.substr(0, x), size.width) || !parse(text.substr(x + 1), size.height))
    return std::nullopt;
  return size;
}

namespace {

// Reads the words one by one, each option through its row of the table.
class WordReader {
 public:
  // Keeps a reference, so the words must outlive the reader.
  explicit WordReader(const std::vector<std::string>& words) : words_(words) {}

  // The refusal, or nothing when every word made sense.
  std::optional<std::string> ReadAll(CommandLine& line) {
    // Apply may also advance at_, when it takes the next word as a value; this step then moves
    // past that value.
    for (; at_ < words_.size(); ++at_) {
      if (auto why = ReadWord(line)) return why;
    }
    return std::nullopt;
  }

 private:
  std::optional<std::string> ReadWord(CommandLine& line) {
    std::string word = words_[at_];
    OptionValue attached;  // --name=value
    // Cut at the first equals sign only, so --data=a=b gives the value a=b. Words with a single
    // dash are not cut: -h=x matches no row and is refused as unknown.
    if (const std::size_t equals = word.find('=');
        word.rfind("--", 0) == 0 && equals != std::string::npos) {
      attached = word.substr(equals + 1);
      word.resize(equals);
    }
    const auto option = std::find_if(kOptions.begin(), kOptions.end(),
                                     [&word](const Option& o) { return o.name == word; });
    if (option != kOptions.end()) return Apply(*option, attached, line);
    // An empty word has no first character to test and falls through to the last refusal.
    if (!word.empty() && word[0] == '-') return Unknown(word);
    return "brax takes no file or word " + word + "; brax --help lists the options";
  }

  std::optional<std::string> Apply(const Option& option, OptionValue value, CommandLine& line) {
    // Tests for presence, not content, so --help= is refused too.
    if (option.takes == Takes::Nothing && value)
      return std::string(option.name) + " takes no value";
    if (option.takes == Takes::Value) {
      // An attached value, even an empty one, keeps the next word from being taken: --data= is
      // refused whatever follows. Takes::AttachedValue skips this block, so in --window 800x600
      // the size is read as a word of its own and refused.
      if (!value && at_ + 1 < words_.size()) value = words_[++at_];
      // A value starting with -- means the value was left out (--record
      // --help must not make a file named --help); ./--name still gives
      // such a name.
      if (!value || value->empty() || value->rfind("--", 0) == 0) return option.missing;
    }
    return option.apply(line, value);
  }

  const std::vector<std::string>& words_;
  std::size_t at_ = 0;
};

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& words) {
  ParsedCommandLine parsed;
  // After a refusal, parsed.line still holds what the earlier words set.
  if (auto why = WordReader(words).ReadAll(parsed.line)) parsed.error = std::move(*why);
  return parsed;
}

// Written by hand, apart from the option table: a row added or changed there needs its line here
// as well.
std::string HelpText() {
  return "Usage: brax [OPTION]...\n"
         "Brax's BlackJack: one player at the table of the card sharp Brax.\n"
         "\n"
         "Started in a folder that holds the game's data files, it plays there and\n"
         "keeps its saves beside them. Otherwise it finds its installed data and keeps\n"
         "the saves in $XDG_DATA_HOME/brax-blackjack/.\n"
         "\n"
         "  --data DIR          the folder that holds the eighteen data files\n"
         "  --saves DIR         keep ACCOUNTS.DAT and BraxHigh.dat in DIR\n"
         "  --portable          keep the saves and settings beside the data\n"
         "  --fullscreen        play in full screen\n"
         "  --window[=WxH]      play in a window, of W by H pixels if given\n"
         "  --scale sharp|whole as large as the window allows (sharp), or whole\n"
         "                      multiples of the game's pixels only (whole)\n"
         "  --no-sound          no beep\n"
         "  --record FILE       write the visit as a brax-script key script\n"
         "  -h, --help          this text\n"
         "      --version       the version\n"
         "\n"
         "Keys in the window: Alt+Enter or F11 full screen, PrintScreen a picture.\n"
         "Settings: $XDG_CONFIG_HOME/brax-blackjack/settings.ini (full screen, window\n"
         "size and place, scaling, sound), written when the game ends.\n";
}

}  // namespace brax
