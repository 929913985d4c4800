// brax-script: the real game on the headless platform, driven by a key script.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "backends/headless/headless_platform.hpp"
#include "backends/headless/png_writer.hpp"
#include "backends/headless/script_parser.hpp"
#include "backends/headless/trace_writer.hpp"
#include "flow/visit.hpp"
#include "game/game.hpp"

namespace {

// Plays a whole game from a key script and turns the way it ended into an exit status. The options
// set up a headless platform, which gets the parsed steps, and the game then runs until it throws
// ProgramEnd. During the run the platform hands pictures to a callback that writes PNG files,
// while the trace writer notes events at the platform's virtual time. Bad usage or unwritable
// output gives 1, a program error 2 and a timeout 3; other ends leave 0.
constexpr int kExitRunnerError = 1, kExitProgramError = 2, kExitTimeout = 3;

int Usage(const std::string& why) {
  std::cerr
      << "brax-script: " << why << "\n"
      << "usage: brax-script [--dir DIR] [--saves DIR] [--start \"YYYY-MM-DD HH:MM:SS[.fff]\"]\n"
         "                   [--trace FILE] [--shots DIR] [--idle SECONDS] [--max-seconds N]\n"
         "                   SCRIPT\n";
  return kExitRunnerError;
}

// Whole seconds, or with a fraction ("12:00:00.25"): a recording starts
// wherever its clock stood.
bool ParseStart(const std::string& text, brax::LocalDateTime& start) {
  int y, mo, d, h, mi, s, used = 0;
  // The %n stores how many characters were read and does not count among the six conversions. For
  // "2026-06-01 12:00:00.25" it is 19, so the tail below starts at ".25".
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6)
    return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || y < 1 || h < 0 ||
      mi < 0 || s < 0)
    return false;
  double fraction = 0;
  const std::string tail = text.substr(static_cast<std::size_t>(used));
  if (!tail.empty()) {
    // Only a point followed by digits may remain, so strtod never meets a sign, an exponent or
    // trailing words here, and a lone "." is refused.
    if (tail.size() < 2 || tail[0] != '.' ||
        tail.find_first_not_of("0123456789", 1) != std::string::npos)
      return false;
    fraction = std::strtod(tail.c_str(), nullptr);
  }
  // The time of day is kept as seconds since midnight: 12:00:00.25 becomes 43200.25.
  start = {y, mo, d, h * 3600.0 + mi * 60.0 + s + fraction};
  return true;
}

bool ParseSeconds(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // The whole text must be used up, so "5s" is refused, and a NaN fails the comparison with 0.
  return !text.empty() && end != text.c_str() && *end == '\0' && value >= 0;
}

// Tests only: "STEP" or "STEP:N", the step of the nth save at which the
// runner kills itself.
bool ParseKillAt(const std::string& text, brax::HeadlessPlatform::Options& options) {
  const std::size_t colon = text.find(':');
  // Without a colon, find gives npos and substr takes the whole text as the step.
  const std::string step = text.substr(0, colon);
  if (step == "written") {
    options.kill_at_step = brax::SaveStep::Written;
  } else if (step == "synced") {
    options.kill_at_step = brax::SaveStep::Synced;
  } else if (step == "renamed") {
    options.kill_at_step = brax::SaveStep::Renamed;
  } else {
    return false;
  }
  // With no number the option keeps its default of 1, the first save to reach the step.
  if (colon == std::string::npos) return true;
  char* end = nullptr;
  const long n = std::strtol(text.c_str() + colon + 1, &end, 10);
  // "synced:" with nothing after the colon parses as 0 and is refused by the lower bound.
  if (*end != '\0' || n < 1 || n > 1000000) return false;
  options.kill_at_save = static_cast<int>(n);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  brax::HeadlessPlatform::Options options;
  std::string dir = ".", saves_dir, trace_path, shots_dir = ".", script_path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the argument after the option and moves i past it, so the loop does not read it again
    // as an option. It returns false when the option came last.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--dir") {
      if (!value(dir)) return Usage("--dir needs a folder");
    } else if (arg == "--saves") {
      if (!value(saves_dir)) return Usage("--saves needs a folder");
    } else if (arg == "--start") {
      if (!value(text) || !ParseStart(text, options.start))
        return Usage(R"(--start needs "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD HH:MM:SS.fff")");
    } else if (arg == "--trace") {
      if (!value(trace_path)) return Usage("--trace needs a file");
    } else if (arg == "--shots") {
      if (!value(shots_dir)) return Usage("--shots needs a folder");
    } else if (arg == "--idle") {
      if (!value(text) || !ParseSeconds(text, options.idle_seconds))
        return Usage("--idle needs seconds");
    } else if (arg == "--max-seconds") {
      if (!value(text) || !ParseSeconds(text, options.max_seconds))
        return Usage("--max-seconds needs seconds");
    } else if (arg == "--kill-at-save") {
      if (!value(text) || !ParseKillAt(text, options))
        return Usage("--kill-at-save needs written, synced or renamed, and :N for the nth save");
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      // A lone "-" does not come here; it falls through to the script path and means standard
      // input.
      return Usage("unknown option " + arg);
    } else if (script_path.empty()) {
      script_path = arg;
    } else {
      return Usage("only one script");
    }
  }
  if (script_path.empty()) return Usage("no script");

  std::stringstream script_text;
  if (script_path == "-") {
    script_text << std::cin.rdbuf();
  } else {
    std::ifstream in(script_path, std::ios::binary);
    if (!in) return Usage("cannot read " + script_path);
    script_text << in.rdbuf();
  }
  brax::ParsedScript script = brax::ParseScript(script_text.str());
  if (!script.error.empty()) return Usage(script.error);

  // Declared before the trace writer, so it is destroyed after it: the writer's destructor flushes
  // into a file that is still open.
  std::unique_ptr<FILE, int (*)(FILE*)> trace_file(nullptr, &std::fclose);
  if (!trace_path.empty()) {
    trace_file.reset(std::fopen(trace_path.c_str(), "wb"));
    if (!trace_file) return Usage("cannot write " + trace_path);
  }

  brax::HeadlessPlatform platform(options);
  platform.AddSteps(std::move(script.steps));
  brax::TraceWriter trace(trace_file.get(), [&platform] { return platform.elapsed(); });
  bool shots_ok = true;
  // The platform calls this from inside its Wait. A failed picture is only remembered, so the game
  // plays on and the trace still gets its shot line.
  platform.on_shot = [&](const std::string& name, const brax::FrameView& frame) {
    if (!brax::WritePng(std::filesystem::path(shots_dir) / (name + ".png"), frame)) {
      std::cerr << "brax-script: cannot write picture " << name << ".png\n";
      shots_ok = false;
    }
    trace.OnShot(name);
  };

  // Without --saves the saved games share the data folder.
  brax::Game game(platform, dir, saves_dir.empty() ? dir : saves_dir);
  // Without a trace nothing watches the screen, so no trace work is done.
  if (trace_file) game.screen.SetObserver(&trace);
  int status = 0;
  try {
    brax::RunGame(game);
  } catch (const brax::ProgramEnd& end) {
    trace.OnEnd(end);
    if (end.reason == brax::EndReason::Error) {
      std::cerr << end.detail << "\n";
      status = kExitProgramError;
    } else if (end.reason == brax::EndReason::Timeout) {
      status = kExitTimeout;
    }
  }
  // A write that failed earlier in the run is reported here too, because the writer remembers it.
  // Output trouble changes the status only when it is still 0, so a program error or a timeout
  // keeps its own code.
  if (!trace.Flush()) {
    std::cerr << "brax-script: cannot write " << trace_path << "\n";
    if (status == 0) status = kExitRunnerError;
  }
  if (!shots_ok && status == 0) status = kExitRunnerError;
  return status;
}
