/*
 * Classifies SDL key presses as window or screenshot commands, game keys, or nothing. The public
 * functions keep no state and do not call one another, so the order is up to the caller:
 * KeyForKeyDown returns 13 for Enter even with Alt held, and IsFullscreenToggle has to be asked
 * first to keep Alt+Enter from the game.
 */
#include "backends/sdl/key_map.hpp"

namespace brax::sdl {
namespace {

std::optional<std::uint8_t> SpecialScan(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_UP:
      return scan::Up;
    case SDLK_DOWN:
      return scan::Down;
    case SDLK_LEFT:
      return scan::Left;
    case SDLK_RIGHT:
      return scan::Right;
    case SDLK_HOME:
      return scan::Home;
    case SDLK_END:
      return scan::End;
    case SDLK_PAGEUP:
      return scan::PgUp;
    case SDLK_PAGEDOWN:
      return scan::PgDn;
    case SDLK_INSERT:
      return scan::Ins;
    case SDLK_DELETE:
      return scan::Del;
    case SDLK_F12:
      return scan::F12;
    default:
      break;
  }
  // Counts on both sets of codes running without gaps from F1 to F10: F5 is scan::F1 + 4. F12 has
  // its own case above.
  if (sym >= SDLK_F1 && sym <= SDLK_F10) {
    return static_cast<std::uint8_t>(scan::F1 + (sym - SDLK_F1));
  }
  return std::nullopt;
}

// With Num Lock off the keypad is a second set of cursor keys; with it on its
// digits arrive as text.
std::optional<std::uint8_t> KeypadScan(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_KP_8:
      return scan::Up;
    case SDLK_KP_2:
      return scan::Down;
    case SDLK_KP_4:
      return scan::Left;
    case SDLK_KP_6:
      return scan::Right;
    case SDLK_KP_7:
      return scan::Home;
    case SDLK_KP_1:
      return scan::End;
    case SDLK_KP_9:
      return scan::PgUp;
    case SDLK_KP_3:
      return scan::PgDn;
    case SDLK_KP_0:
      return scan::Ins;
    case SDLK_KP_PERIOD:
      return scan::Del;
    default:
      return std::nullopt;
  }
}

}  // namespace

bool IsFullscreenToggle(const SDL_Keysym& key) {
  if (key.sym == SDLK_F11) return true;
  return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0;
}

bool IsScreenshotKey(const SDL_Keysym& key) { return key.sym == SDLK_PRINTSCREEN; }

std::optional<Key> KeyForKeyDown(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Char(13);
    case SDLK_ESCAPE:
      return Key::Char(27);
    case SDLK_BACKSPACE:
      return Key::Char(8);
    case SDLK_TAB:
      return Key::Char(9);
    default:
      break;
  }
  if (const std::optional<std::uint8_t> s = SpecialScan(key.sym)) return Key::Special(*s);
  // Keypad 5 has no case in KeypadScan, so it gives nothing in either Num Lock state.
  if ((key.mod & KMOD_NUM) == 0) {
    if (const std::optional<std::uint8_t> s = KeypadScan(key.sym)) return Key::Special(*s);
  }
  // Ctrl+letter gives no text; AltGr (Ctrl+Alt on some systems) is left alone.
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  // KMOD_MODE is SDL's AltGr flag; with it or either Alt held, a letter gives nothing here even
  // with Ctrl.
  const bool alt = (key.mod & (KMOD_ALT | KMOD_MODE)) != 0;
  if (ctrl && !alt && key.sym >= SDLK_a && key.sym <= SDLK_z) {
    return Key::Char(static_cast<std::uint8_t>(key.sym - SDLK_a + 1));
  }
  return std::nullopt;
}

}  // namespace brax::sdl
