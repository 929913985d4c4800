// brax-script: the real game on the headless platform, driven by a key script.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backends/headless/headless_platform.hpp"
#include "backends/headless/script_file.hpp"
#include "backends/headless/trace_writer.hpp"
#include "flow/visit.hpp"
#include "game/game.hpp"
#include "output/png_writer.hpp"

namespace {

// A run that ends in any other way, a stall or a closed window included, exits with 0.
constexpr int kExitRunnerError = 1, kExitProgramError = 2, kExitTimeout = 3;

int Usage(const std::string& why) {
  std::cerr
      << "brax-script: " << why << "\n"
      << "usage: brax-script [--dir DIR] [--saves DIR] [--start \"YYYY-MM-DD HH:MM:SS[.fff]\"]\n"
         "                   [--trace FILE] [--shots DIR] [--idle SECONDS] [--max-seconds N]\n"
         "                   [--no-cache] [--pixels] SCRIPT\n";
  return kExitRunnerError;
}

// Whole seconds, or with a fraction ("12:00:00.25"): a recording starts
// wherever its clock stood.
bool ParseStart(const std::string& text, brax::LocalDateTime& start) {
  // `used` receives the count of characters read through %n, which does not add to the result of
  // sscanf, so six still means that the date and time were all read.
  int y, mo, d, h, mi, s, used = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6)
    return false;
  // The lower bounds are needed as well: %2d accepts a sign, so "-5" would be read as minus five.
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || y < 1 || h < 0 ||
      mi < 0 || s < 0)
    return false;
  double fraction = 0;
  const std::string tail = text.substr(static_cast<std::size_t>(used));
  if (!tail.empty()) {
    // What follows the seconds must be a dot and at least one digit: ".25" passes, while "." and
    // ".2x" are refused.
    if (tail.size() < 2 || tail[0] != '.' ||
        tail.find_first_not_of("0123456789", 1) != std::string::npos)
      return false;
    fraction = std::strtod(tail.c_str(), nullptr);
  }
  // The time of day is kept as seconds since midnight: 12:00:00.25 becomes 43200.25.
  start = {y, mo, d, h * 3600.0 + mi * 60.0 + s + fraction};
  return true;
}

// Takes the number only if strtod used up the whole text, so "10s" is refused. A NaN fails the
// comparison with zero and is refused too.
bool ParseSeconds(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && end != text.c_str() && *end == '\0' && value >= 0;
}

// Tests only: "STEP" or "STEP:N", the step of the nth save at which the
// runner kills itself.
bool ParseKillAt(const std::string& text, brax::HeadlessPlatform::Options& options) {
  const std::size_t colon = text.find(':');
  // Without a colon, find gives npos and substr then takes the whole text.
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
  // A step alone leaves kill_at_save at its default of 1, the first save to reach that step.
  if (colon == std::string::npos) return true;
  char* end = nullptr;
  const long n = std::strtol(text.c_str() + colon + 1, &end, 10);
  // "renamed:" with nothing after the colon reads as 0 and falls to the lower bound. The upper
  // bound also keeps the cast to int in range.
  if (*end != '\0' || n < 1 || n > 1000000) return false;
  options.kill_at_save = static_cast<int>(n);
  return true;
}

// What the command line asked for.
struct Run {
  brax::HeadlessPlatform::Options options;
  std::string dir = ".", saves_dir, trace_path, shots_dir = ".", script_path;
  bool cache = true;    // off: the screen draws everything afresh
  bool pixels = false;  // draw pictures even when no shot will look at one
};

// Gives plain text options the same bool result as the parsers, so the table can hold both. It
// accepts an empty value too.
bool Text(std::string& out, const std::string& value) {
  out = value;
  return true;
}

// An option that takes the next argument as its value. `read` stores that value in the run and
// returns false to have it refused with the text in `refused`.
struct RunnerOption {
  std::string_view name;
  const char* refused;  // the value is missing or makes no sense
  bool (*read)(Run& run, const std::string& value);
};

// The lambdas capture nothing, so they convert to plain function pointers and the table can be a
// constant. A new option needs an entry here and a larger array count.
constexpr std::array<RunnerOption, 8> kOptions{{
    {"--dir", "--dir needs a folder", [](Run& r, const std::string& v) { return Text(r.dir, v); }},
    {"--saves", "--saves needs a folder",
     [](Run& r, const std::string& v) { return Text(r.saves_dir, v); }},
    {"--start", R"(--start needs "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD HH:MM:SS.fff")",
     [](Run& r, const std::string& v) { return ParseStart(v, r.options.start); }},
    {"--trace", "--trace needs a file",
     [](Run& r, const std::string& v) { return Text(r.trace_path, v); }},
    {"--shots", "--shots needs a folder",
     [](Run& r, const std::string& v) { return Text(r.shots_dir, v); }},
    {"--idle", "--idle needs seconds",
     [](Run& r, const std::string& v) { return ParseSeconds(v, r.options.idle_seconds); }},
    {"--max-seconds", "--max-seconds needs seconds",
     [](Run& r, const std::string& v) { return ParseSeconds(v, r.options.max_seconds); }},
    {"--kill-at-save", "--kill-at-save needs written, synced or renamed, and :N for the nth save",
     [](Run& r, const std::string& v) { return ParseKillAt(v, r.options); }},
}};

// Options that take no value: each sets one field of the run.
struct RunnerSwitch {
  std::string_view name;
  // A pointer to a member of Run, so that one assignment in ReadCommandLine serves every switch.
  bool Run::*field;
  bool value;
};

constexpr std::array<RunnerSwitch, 2> kSwitches{{
    {"--no-cache", &Run::cache, false},
    {"--pixels", &Run::pixels, true},
}};

// The command line into `run`; the reason it was refused, or nothing.
std::optional<std::string> ReadCommandLine(int argc, char** argv, Run& run) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto option = std::find_if(kOptions.begin(), kOptions.end(),
                                     [&arg](const RunnerOption& o) { return o.name == arg; });
    const auto flag = std::find_if(kSwitches.begin(), kSwitches.end(),
                                   [&arg](const RunnerSwitch& o) { return o.name == arg; });
    if (flag != kSwitches.end()) {
      // The arrow binds before .*, so this reads as run.*(flag->field).
      run.*flag->field = flag->value;
    } else if (option != kOptions.end()) {
      // The count is checked first, so a missing value is refused before argv is read past its
      // last argument. ++i consumes the value, which may therefore start with a dash itself.
      if (i + 1 >= argc || !option->read(run, argv[++i])) return option->refused;
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      return "unknown option " + arg;
    } else if (run.script_path.empty()) {
      // A lone "-" also arrives here, and ScriptFile then reads standard input.
      run.script_path = arg;
    } else {
      return "only one script";
    }
  }
  if (run.script_path.empty()) return "no script";
  return std::nullopt;
}

// Turns the way the game ended into the exit status. Only an error prints its detail.
int ExitStatus(const brax::ProgramEnd& end) {
  if (end.reason == brax::EndReason::Error) {
    std::cerr << end.detail << "\n";
    return kExitProgramError;
  }
  return end.reason == brax::EndReason::Timeout ? kExitTimeout : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Run run;
  if (const auto why = ReadCommandLine(argc, argv, run)) return Usage(*why);

  // Checked whole before the run, then read as the game takes its keys.
  brax::ScriptFile script(run.script_path);
  if (!script.info().error.empty()) return Usage(script.info().error);

  // Closes the trace on every way out of main. Without --trace it stays null, and a unique_ptr
  // does not call its deleter on null.
  std::unique_ptr<FILE, int (*)(FILE*)> trace_file(nullptr, &std::fclose);
  if (!run.trace_path.empty()) {
    trace_file.reset(std::fopen(run.trace_path.c_str(), "wb"));
    if (!trace_file) return Usage("cannot write " + run.trace_path);
  }

  // The order of these objects matters: the platform keeps a pointer to the script and the trace's
  // clock refers to the platform, so each must be declared before its user and is destroyed after
  // it.
  brax::HeadlessPlatform platform(run.options);
  platform.StreamSteps(script);
  brax::TraceWriter trace(trace_file.get(), [&platform] { return platform.elapsed(); });
  bool shots_ok = true;
  // A picture that cannot be written does not stop the game. The failure is remembered in shots_ok
  // and turned into an exit status after the run.
  platform.on_shot = [&](const std::string& name, const brax::FrameView& frame) {
    if (!brax::WritePng(std::filesystem::path(run.shots_dir) / (name + ".png"), frame)) {
      std::cerr << "brax-script: cannot write picture " << name << ".png\n";
      shots_ok = false;
    }
    trace.OnShot(name);
  };

  // Without --saves the saves go into the game's own folder.
  brax::Game game(platform, run.dir, run.saves_dir.empty() ? run.dir : run.saves_dir);
  game.screen.cache().SetEnabled(run.cache);
  // Only a shot looks at a picture: without one, no pixel is drawn.
  game.screen.SetPixelsShown(run.pixels || script.info().has_shots);
  // Without a trace nothing watches the screen, so no trace work is done.
  if (trace_file) game.screen.SetObserver(&trace);
  int status = 0;
  // The platform ends a run by throwing ProgramEnd from inside a wait, so this catch is a normal
  // way out. If RunGame simply returns, status stays 0.
  try {
    brax::RunGame(game);
  } catch (const brax::ProgramEnd& end) {
    trace.OnEnd(end);
    status = ExitStatus(end);
  }
  // From here on a runner failure sets the status only if it is still 0, so a program error (2) or
  // a time-out (3) is not hidden by a later trouble with the files.
  if (!trace.Flush()) {
    std::cerr << "brax-script: cannot write " << run.trace_path << "\n";
    if (status == 0) status = kExitRunnerError;
  }
  // The script passed its check before the run, so a reading failure or bad line now means that it
  // changed meanwhile. The run then covered only part of it and must not count as a success.
  if (!script.changed().empty()) {
    std::cerr << "brax-script: " << run.script_path
              << " changed during the run: " << script.changed() << "\n";
    if (status == 0) status = kExitRunnerError;
  }
  if (!shots_ok && status == 0) status = kExitRunnerError;
  return status;
}
