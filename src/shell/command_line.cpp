#include "shell/command_line.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace brax {
namespace {

constexpr std::array<std::string_view, 11> kOptions{
    "--data",     "--saves",  "--portable", "--fullscreen", "--window", "--scale",
    "--no-sound", "--record", "--help",     "--version",    "-h"};

// Edit distance, to name the option a mistyped one was most likely meant as.
std::size_t Distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string Unknown(std::string_view word) {
  std::string_view best;
  std::size_t best_distance = 4;  // farther than this is no hint
  for (std::string_view option : kOptions) {
    const std::size_t d = Distance(word, option);
    if (d < best_distance) {
      best = option;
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
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), out);
    return error == std::errc() && end == part.data() + part.size() && out >= 1 && out <= 16384;
  };
  if (!parse(text.substr(0, x), size.width) || !parse(text.substr(x + 1), size.height))
    return std::nullopt;
  return size;
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& words) {
  ParsedCommandLine parsed;
  CommandLine& line = parsed.line;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string word = words[i];
    std::optional<std::string> attached;  // --name=value
    if (const std::size_t equals = word.find('=');
        word.rfind("--", 0) == 0 && equals != std::string::npos) {
      attached = word.substr(equals + 1);
      word.resize(equals);
    }
    // The value of an option that takes one: attached, or the next word. A
    // value starting with -- means the value was left out (--record --help
    // must not make a file named --help); ./--name still gives such a name.
    const auto value = [&](std::string& out) {
      if (attached) {
        out = *attached;
      } else if (i + 1 < words.size()) {
        out = words[++i];
      } else {
        return false;
      }
      return !out.empty() && out.rfind("--", 0) != 0;
    };
    const auto refuse = [&](const std::string& why) {
      parsed.error = why;
      return parsed;
    };
    std::string text;
    if (word == "--help" || word == "-h") {
      line.help = true;
    } else if (word == "--version") {
      line.version = true;
    } else if (word == "--data") {
      if (!value(text)) return refuse("--data needs a folder");
      line.data = text;
    } else if (word == "--saves") {
      if (!value(text)) return refuse("--saves needs a folder");
      line.saves = text;
    } else if (word == "--portable") {
      line.portable = true;
    } else if (word == "--fullscreen") {
      line.fullscreen = true;
    } else if (word == "--window") {
      line.fullscreen = false;
      if (attached) {
        line.window_size = ParseWindowSize(*attached);
        if (!line.window_size) return refuse("--window= needs a size such as 1280x960");
      }
    } else if (word == "--scale") {
      if (!value(text) || (text != "sharp" && text != "whole"))
        return refuse("--scale needs sharp or whole");
      line.scaling = text == "sharp" ? Scaling::Sharp : Scaling::Whole;
    } else if (word == "--no-sound") {
      line.no_sound = true;
    } else if (word == "--record") {
      if (!value(text)) return refuse("--record needs a file");
      line.record = text;
    } else if (!word.empty() && word[0] == '-') {
      return refuse(Unknown(word));
    } else {
      return refuse("brax takes no file or word " + word + "; brax --help lists the options");
    }
    if (attached && (word == "--help" || word == "-h" || word == "--version" ||
                     word == "--portable" || word == "--fullscreen" || word == "--no-sound"))
      return refuse(word + " takes no value");
  }
  return parsed;
}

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
