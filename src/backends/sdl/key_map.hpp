#pragma once

#include <SDL.h>

#include <optional>

#include "platform/platform.hpp"

namespace brax::sdl {

// Alt+Enter and F11 switch between window and full screen; the game never
// sees them.
bool IsFullscreenToggle(const SDL_Keysym& key);

// PrintScreen saves the picture; the game never sees it either.
bool IsScreenshotKey(const SDL_Keysym& key);

// The game's key for a key press that gives no typed text: Enter, Esc,
// Backspace, Tab, Ctrl+letter (the control codes 1..26, as the PC keyboard
// gives them) and the special keys. Printable keys come as text input and give
// nothing here, or each would count twice.
std::optional<Key> KeyForKeyDown(const SDL_Keysym& key);

}  // namespace brax::sdl
