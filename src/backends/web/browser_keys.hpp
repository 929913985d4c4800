#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/platform.hpp"

namespace brax::web {

// The modifier keys held with a key, as the keyboard event has them. AltGr is
// no modifier here: the character it makes is the key.
struct Modifiers {
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

// What the page does with a keyboard event's `key` name (layout-aware: the
// character the player's layout gives).
struct BrowserKey {
  std::optional<Key> key;        // what the game gets
  bool full_screen = false;      // F11: the page toggles full screen instead
  bool browser_default = false;  // the browser still does what it does with it
};

// Ctrl, Alt and Meta combinations are the browser's; so are the keys the game
// has no code for. Characters are taken in the PC character set.
BrowserKey KeyForBrowserKey(std::string_view name, Modifiers held);

// The key packed for the page's script: -1 nothing for the game (and the
// browser keeps the key), -2 full screen, else code | scan << 8, with bit 16
// set when the browser keeps its own use of the key as well.
int PackBrowserKey(const BrowserKey& key);

}  // namespace brax::web
