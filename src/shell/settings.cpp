/*
 * Turns the window and sound settings into a small ini text and back, and keeps that text in a
 * file. Reading checks the file's status and size first, then parses line by line, handing each
 * key=value pair to one function that knows the accepted keys. Parsing is all or nothing: the
 * first bad line discards what was gathered and leaves the defaults with a note. Writing builds
 * the whole text first, then replaces the file under a lock.
 */
#include "shell/settings.hpp"

#include <charconv>
#include <memory>
#include <sstream>
#include <system_error>

#include "files/data_file.hpp"
#include "files/file_lock.hpp"
#include "files/open_file.hpp"

namespace brax {
namespace {

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::optional<bool> Boolean(const std::string& value) {
  if (value == "true" || value == "yes" || value == "1") return true;
  if (value == "false" || value == "no" || value == "0") return false;
  return std::nullopt;
}

// The whole string must be digits with an optional minus: "800" gives 800, while "800px", "+5" and
// an empty value give nothing because from_chars fails or stops before the end.
std::optional<int> Number(const std::string& value) {
  int number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  if (number < -100000 || number > 100000) return std::nullopt;
  return number;
}

// The window's size counts only once both halves are read.
struct SizeRead {
  std::optional<int> width, height;
};

// Takes one key=value of a section into the settings; gives the refusal when
// the value makes no sense. Keys of later versions are passed over.
std::optional<std::string> Apply(const std::string& where, const std::string& key,
                                 const std::string& value, Settings& s, SizeRead& size) {
  // The match is on section and key together and is case-sensitive, so a key before any section
  // arrives as ".width" and is ignored.
  if (where == "window.fullscreen" || where == "sound.enabled") {
    const std::optional<bool> flag = Boolean(value);
    if (!flag) return key + " must be true or false";
    (where == "sound.enabled" ? s.sound : s.fullscreen) = *flag;
  } else if (where == "window.width" || where == "window.height" || where == "window.x" ||
             where == "window.y") {
    const std::optional<int> n = Number(value);
    if (!n) return key + " must be a whole number";
    if (key == "width") size.width = n;
    if (key == "height") size.height = n;
    if (key == "x") s.x = n;
    if (key == "y") s.y = n;
  } else if (where == "window.scaling") {
    if (value != "sharp" && value != "whole") return "scaling must be sharp or whole";
    s.scaling = value == "sharp" ? Scaling::Sharp : Scaling::Whole;
  }
  return std::nullopt;
}

// Settings files are tiny; anything larger is not one of ours.
constexpr std::size_t kMaxSettingsBytes = std::size_t{64} * 1024;

}  // namespace

std::string SettingsText(const Settings& settings) {
  std::ostringstream out;
  out << "# Brax's BlackJack: the window and sound as they were left.\n"
      << "[window]\n"
      << "fullscreen=" << (settings.fullscreen ? "true" : "false") << "\n";
  if (settings.window_size) {
    out << "width=" << settings.window_size->width << "\n"
        << "height=" << settings.window_size->height << "\n";
  }
  // The position is written only as a pair, because ParseSettings drops a lone x or y.
  if (settings.x && settings.y) out << "x=" << *settings.x << "\ny=" << *settings.y << "\n";
  out << "scaling=" << (settings.scaling == Scaling::Sharp ? "sharp" : "whole") << "\n"
      << "[sound]\n"
      << "enabled=" << (settings.sound ? "true" : "false") << "\n";
  return out.str();
}

ReadSettingsResult ParseSettings(const std::string& text) {
  ReadSettingsResult result;
  Settings& s = result.settings;
  SizeRead size;
  std::istringstream lines(text);
  std::string section;
  int number = 0;
  // Starts from a fresh result, so settings taken from earlier lines never leak out beside a note.
  const auto damaged = [&](const std::string& why) {
    ReadSettingsResult ignored;
    ignored.note = "line " + std::to_string(number) + ": " + why;
    return ignored;
  };
  for (std::string raw; std::getline(lines, raw);) {
    // Blank and comment lines count too, so the note gives the line's real place in the file.
    ++number;
    const std::string line = Trimmed(raw);
    // Comments are recognised only at the start of a line: "width=800 # wide" has the value "800 #
    // wide" and is refused.
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line.front() == '[') {
      if (line.back() != ']') return damaged("a section without its ]");
      // A lone "[" has already been refused above, so the length here is at least 2 and the
      // subtraction cannot wrap.
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return damaged("no = in \"" + line + "\"");
    const std::string key = Trimmed(line.substr(0, equals));
    const std::string value = Trimmed(line.substr(equals + 1));
    const std::optional<std::string> refusal =
        Apply((section + ".").append(key), key, value, s, size);
    if (refusal) return damaged(*refusal);
  }
  // A lone, zero or negative dimension is dropped without a note, and the window size stays unset.
  if (size.width && size.height && *size.width > 0 && *size.height > 0)
    s.window_size = WindowSize{*size.width, *size.height};
  if (!(s.x && s.y)) s.x = s.y = std::nullopt;
  return result;
}

ReadSettingsResult ReadSettings(const std::filesystem::path& file) {
  OpenedFile opened = OpenForReading(file);
  if (opened.status == OpenStatus::Missing) return {};
  ReadSettingsResult ignored;
  if (opened.status != OpenStatus::Opened) {
    ignored.note = "it cannot be read";
    return ignored;
  }
  // Checked before the buffer is allocated, so the file's size cannot demand more than 64 KiB.
  if (opened.size > kMaxSettingsBytes) {
    ignored.note = "it is too large to be a settings file";
    return ignored;
  }
  std::string text(static_cast<std::size_t>(opened.size), '\0');
  const auto read = opened.file.Read({reinterpret_cast<std::uint8_t*>(text.data()), text.size()});
  if (read.failed) {
    ignored.note = "it cannot be read";
    return ignored;
  }
  // A read may deliver fewer bytes than the size promised; cutting the tail keeps the filler zeros
  // out of the parser.
  text.resize(read.bytes);
  return ParseSettings(text);
}

bool WriteSettings(const std::filesystem::path& file, const Settings& settings) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  const std::string text = SettingsText(settings);
  // Two games ending at once must not clear each other's temporary file.
  const std::filesystem::path target = SaveTargetFor(file.parent_path(), file.filename().string());
  // The lock is held until this function returns, so it covers the replacement below; without it
  // nothing is written.
  const std::unique_ptr<HeldLock> lock = LockWithFlock(target, kLockWaitSeconds);
  if (!lock) return false;
  return ReplaceFileAt(target, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                       FileAccess::Shared);
}

Settings WithCommandLine(Settings settings, const CommandLine& line) {
  if (line.fullscreen) settings.fullscreen = *line.fullscreen;
  if (line.window_size) settings.window_size = line.window_size;
  if (line.scaling) settings.scaling = *line.scaling;
  // The command line can only silence the sound, never turn it back on.
  if (line.no_sound) settings.sound = false;
  return settings;
}

}  // namespace brax
