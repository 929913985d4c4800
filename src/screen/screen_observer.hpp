#pragma once

#include <string_view>

#include "platform/platform.hpp"

namespace brax {

// Trace hooks: the headless runner records what the game shows through these,
// and the browser's text view keeps the screen's words for screen readers.
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  virtual void OnMode(int /*mode*/, int /*active*/, int /*visible*/) {}
  virtual void OnClear(int /*page*/) {}
  virtual void OnCopyPage(int /*source*/, int /*destination*/) {}
  virtual void OnScrollUp(int /*page*/) {}  // a graphics page's text moved up a row
  // ReadLine's typing starts at the cursor (after its prompt); its echo
  // follows as text. `secret` is a password, shown or masked.
  virtual void OnLineStart(int /*row*/, int /*column*/, bool /*secret*/) {}
  // Enter ended the typed line.
  virtual void OnLineEntered(std::string_view /*typed*/, bool /*secret*/) {}
  virtual void OnText(int /*page*/, int /*row*/, int /*column*/, int /*colour*/,
                      std::string_view /*text*/) {}
  virtual void OnTitle(std::string_view /*text*/, std::string_view /*prefix*/) {}
  virtual void OnRandomize(double /*seed*/) {}
  virtual void OnKey(const Key& /*key*/) {}
  virtual void OnBeep() {}
};

}  // namespace brax
