// brax-script's key scripts through ParseScript. Lines are read one by one,
// so a script must read as its lines read alone, one after the other, up to
// the first bad line, which is the one the error names; no step may ask for a
// picture outside the shots folder; and the seed lines, which the runner reads
// on a cursor of their own, are exactly the lines that give a seed.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/script_parser.hpp"
#include "fuzz_support.hpp"

namespace {

using brax::ScriptStep;

bool SameStep(const ScriptStep& a, const ScriptStep& b) {
  return a.kind == b.kind && a.key == b.key && a.text == b.text &&
         (a.seconds == b.seconds || (a.seconds != a.seconds && b.seconds != b.seconds));
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brax;
  using brax::fuzz::Check;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParsedScript script = ParseScript(text);

  for (const ScriptStep& s : script.steps) {
    if (s.kind == ScriptStep::Kind::Shot) {
      Check(!s.text.empty() && s.text.find_first_of("/\\") == std::string::npos && s.text != "." &&
                s.text != "..",
            "a picture's name is a plain file name");
    }
    if (s.kind == ScriptStep::Kind::Delay) Check(s.seconds >= 0, "a wait is never negative");
  }

  std::vector<ScriptStep> one_by_one;
  std::string error;
  const auto lines = Lines(text);
  for (std::size_t n = 0; n < lines.size() && error.empty(); ++n) {
    const ParsedScript line = ParseScript(lines[n]);
    one_by_one.insert(one_by_one.end(), line.steps.begin(), line.steps.end());
    // The runner's seed cursor reads only the lines IsSeedLine picks, and its
    // timeline skips them: a good line is one or the other, never both.
    if (line.error.empty()) {
      const bool seeds = line.steps.size() == 1 && line.steps[0].kind == ScriptStep::Kind::Seed;
      const bool any_seed =
          std::any_of(line.steps.begin(), line.steps.end(),
                      [](const ScriptStep& s) { return s.kind == ScriptStep::Kind::Seed; });
      Check(IsSeedLine(lines[n]) == seeds && seeds == any_seed,
            "a seed line is told apart from the timeline's lines");
    }
    if (!line.error.empty()) {
      const std::string alone = "line 1: ";
      Check(line.error.starts_with(alone), "an error names its line");
      error = "line " + std::to_string(n + 1) + ": " + line.error.substr(alone.size());
    }
  }
  Check(script.error == error, "the first bad line is the one the error names");
  Check(script.steps.size() == one_by_one.size(), "a script reads as its lines one by one");
  for (std::size_t i = 0; i < one_by_one.size(); ++i)
    Check(SameStep(script.steps[i], one_by_one[i]), "a script reads as its lines one by one");
  return 0;
}
