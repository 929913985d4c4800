// The page's keyboard events against the codes the game reads (the same as
// the window's).

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "backends/web/browser_keys.hpp"
#include "case_name.hpp"

namespace brax::web {
namespace {

struct KeyCase {
  const char* name;
  Modifiers held;
  int packed;  // PackBrowserKey's answer
};

constexpr int Special(std::uint8_t scan) { return scan << 8; }
constexpr int kBrowserToo = 1 << 16;

class BrowserKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(BrowserKeys, PackToTheGamesCode) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(PackBrowserKey(KeyForBrowserKey(c.name, c.held)), c.packed) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, BrowserKeys,
    ::testing::Values(
        // characters as the layout gives them, in the PC character set
        KeyCase{"h", {}, 'h'}, KeyCase{"H", {}, 'H'}, KeyCase{" ", {}, ' '}, KeyCase{"$", {}, '$'},
        KeyCase{"\u00e9", {}, 0x82}, KeyCase{"\u00fc", {}, 0x81},
        KeyCase{"\u20ac", {}, -1},  // no PC character
        // the control keys
        KeyCase{"Enter", {}, 13}, KeyCase{"Escape", {}, 27}, KeyCase{"Esc", {}, 27},
        KeyCase{"Backspace", {}, 8}, KeyCase{"Tab", {}, 9},
        // special keys: a zero character and the scan code
        KeyCase{"ArrowUp", {}, Special(scan::Up)}, KeyCase{"ArrowDown", {}, Special(scan::Down)},
        KeyCase{"ArrowLeft", {}, Special(scan::Left)},
        KeyCase{"ArrowRight", {}, Special(scan::Right)}, KeyCase{"Home", {}, Special(scan::Home)},
        KeyCase{"End", {}, Special(scan::End)}, KeyCase{"PageUp", {}, Special(scan::PgUp)},
        KeyCase{"PageDown", {}, Special(scan::PgDn)}, KeyCase{"Insert", {}, Special(scan::Ins)},
        KeyCase{"Delete", {}, Special(scan::Del)},
        // function keys reach the game and keep their browser use
        KeyCase{"F1", {}, Special(scan::F1) | kBrowserToo},
        KeyCase{"F10", {}, Special(scan::F10) | kBrowserToo},
        KeyCase{"F12", {}, Special(scan::F12) | kBrowserToo}, KeyCase{"F13", {}, -1},
        KeyCase{"F0", {}, -1}, KeyCase{"F01", {}, -1},
        // F11 is full screen
        KeyCase{"F11", {}, -2},
        // combinations are the browser's
        KeyCase{"r", {true, false, false}, -1}, KeyCase{"Enter", {false, true, false}, -1},
        KeyCase{"c", {false, false, true}, -1}, KeyCase{"F11", {true, false, false}, -1},
        // keys the game has no code for
        KeyCase{"Shift", {}, -1}, KeyCase{"Dead", {}, -1}, KeyCase{"Unidentified", {}, -1},
        KeyCase{"", {}, -1}, KeyCase{"ab", {}, -1}),
    [](const auto& param_info) {
      const KeyCase& c = param_info.param;
      std::string name = std::string_view(c.name) == " " ? "Space" : c.name;
      if (c.held.ctrl) name += " with Ctrl";
      if (c.held.alt) name += " with Alt";
      if (c.held.meta) name += " with Meta";
      return brax::testing::CaseName(name);
    });

}  // namespace
}  // namespace brax::web
