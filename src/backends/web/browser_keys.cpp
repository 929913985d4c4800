#include "backends/web/browser_keys.hpp"

#include <array>
#include <string>

#include "output/cp437.hpp"

namespace brax::web {
namespace {

struct Named {
  std::string_view name;
  Key key;
};

constexpr std::array<Named, 14> kNamedKeys{{
    {"Enter", Key::Char(13)},
    {"Escape", Key::Char(27)},
    {"Esc", Key::Char(27)},  // older browsers' name
    {"Backspace", Key::Char(8)},
    {"Tab", Key::Char(9)},
    {"ArrowUp", Key::Special(scan::Up)},
    {"ArrowDown", Key::Special(scan::Down)},
    {"ArrowLeft", Key::Special(scan::Left)},
    {"ArrowRight", Key::Special(scan::Right)},
    {"Home", Key::Special(scan::Home)},
    {"End", Key::Special(scan::End)},
    {"PageUp", Key::Special(scan::PgUp)},
    {"PageDown", Key::Special(scan::PgDn)},
    {"Insert", Key::Special(scan::Ins)},
}};

// F1..F10 and F12 reach the game as on the PC, but the browser keeps them too
// (help, find, reload, its tools): a player expects those to work.
std::optional<Key> FunctionKey(std::string_view name) {
  if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return std::nullopt;
  int n = 0;
  for (const char c : name.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (name[1] == '0') return std::nullopt;
  if (n >= 1 && n <= 10) return Key::Special(static_cast<std::uint8_t>(scan::F1 + n - 1));
  if (n == 12) return Key::Special(scan::F12);
  return std::nullopt;
}

// One character, as UTF-8, and nothing else.
bool IsOneCharacter(std::string_view name) {
  if (name.empty()) return false;
  const auto lead = static_cast<unsigned char>(name[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  return name.size() == length;
}

}  // namespace

BrowserKey KeyForBrowserKey(std::string_view name, Modifiers held) {
  BrowserKey out;
  if (held.ctrl || held.alt || held.meta) return out;
  if (name == "F11") {
    out.full_screen = true;
    return out;
  }
  if (name == "Delete" || name == "Del") {
    out.key = Key::Special(scan::Del);
    return out;
  }
  for (const Named& named : kNamedKeys) {
    if (named.name == name) {
      out.key = named.key;
      return out;
    }
  }
  if (const std::optional<Key> f = FunctionKey(name)) {
    out.key = f;
    out.browser_default = true;
    return out;
  }
  // Named keys the game has no use for ("Shift", "Dead", "Unidentified") are
  // longer than one character and end here.
  if (!IsOneCharacter(name)) return out;
  const std::string pc = Utf8ToCp437(name);
  // A zero byte would read as the first half of a special key.
  if (pc.size() == 1 && pc[0] != '\0') out.key = Key::Char(static_cast<std::uint8_t>(pc[0]));
  return out;
}

int PackBrowserKey(const BrowserKey& key) {
  if (key.full_screen) return -2;
  if (!key.key) return -1;
  return key.key->code | (key.key->scan << 8) | (key.browser_default ? 1 << 16 : 0);
}

}  // namespace brax::web
