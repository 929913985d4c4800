/*
 * Runs the script runner as a child process in a scratch folder and turns the trace it leaves into
 * events that tests can search. Constructing a GameFolder fills it through the data-making
 * program; Play then writes the script, starts the runner through the shell, and gathers exit
 * status, trace and error text into a GameRun. Each non-empty trace line becomes one Event, a map
 * from field name to text, kept in trace order. FindText and All return pointers into the run's
 * own events, so the run must outlive them.
 */
#include "run_support.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace brax::testing {
namespace {

// The programs under test: from the environment when set, else as built.
std::string Program(const char* variable, const char* built) {
  const char* value = std::getenv(variable);
  return value ? value : built;
}

// A file that cannot be opened reads as an empty string; a run without a trace therefore has no
// events, and Last() must not be called on it.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reads one flat JSON object of the trace; string values are unescaped to bytes.
Event ParseEvent(const std::string& line) {
  Event event;
  std::size_t i = 1;
  auto skip = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == ',')) ++i;
  };
  auto string_at = [&]() {
    std::string out;
    ++i;  // opening quote
    while (i < line.size() && line[i] != '"') {
      if (line[i] == '\\') {
        ++i;
        if (line[i] == 'u') {
          out += static_cast<char>(std::stoi(line.substr(i + 1, 4), nullptr, 16));
          i += 5;
          continue;
        }
      }
      out += line[i++];
    }
    ++i;
    return out;
  };
  while (i < line.size() && line[i] != '}') {
    skip();
    const std::string key = string_at();
    ++i;  // colon
    std::string value;
    if (line[i] == '"') {
      value = string_at();
    } else {
      // A list such as [104] runs to its bracket, which the extra 1 keeps in the value; a bare
      // number stops before the comma or brace, left for the loop to handle.
      const std::size_t end = line.find_first_of(line[i] == '[' ? "]" : ",}", i);
      value = line.substr(i, end - i + (line[i] == '[' ? 1 : 0));
      i = end + (line[i] == '[' ? 1 : 0);
    }
    event.fields[key] = value;
    skip();
  }
  return event;
}

}  // namespace

const std::string& Event::operator[](const std::string& key) const {
  // Static, so that a reference to it stays valid when the field is absent.
  static const std::string kNone;
  const auto it = fields.find(key);
  return it == fields.end() ? kNone : it->second;
}

bool Event::Is(const std::string& ev) const { return (*this)["ev"] == ev; }

double Event::t() const { return std::stod((*this)["t"]); }

const Event* GameRun::FindText(const std::string& needle) const {
  for (const Event& e : events) {
    if (e.Is("text") && e["text"].find(needle) != std::string::npos) return &e;
  }
  return nullptr;
}

std::string GameRun::LineFrom(const std::string& needle) const {
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event& first = events[i];
    if (!first.Is("text") || first["text"].find(needle) == std::string::npos) continue;
    std::string line = first["text"];
    // A run of 3 bytes at column 5 is continued only by text at column 8 of the same row; events
    // other than text in between are passed over.
    int next_col = std::stoi(first["col"]) + static_cast<int>(line.size());
    for (std::size_t j = i + 1; j < events.size(); ++j) {
      const Event& e = events[j];
      if (!e.Is("text")) continue;
      if (e["row"] != first["row"] || std::stoi(e["col"]) != next_col) break;
      line += e["text"];
      next_col += static_cast<int>(e["text"].size());
    }
    return line;
  }
  return "";
}

std::vector<const Event*> GameRun::All(const std::string& ev) const {
  std::vector<const Event*> found;
  for (const Event& e : events) {
    if (e.Is(ev)) found.push_back(&e);
  }
  return found;
}

GameFolder::GameFolder() {
  const std::string command = Program("BRAX_MKDATA", BRAX_MKDATA_PATH) + " " + path().string();
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

std::vector<unsigned char> GameFolder::Bytes(const std::string& name) const {
  const std::string text = ReadAll(path() / name);
  return {text.begin(), text.end()};
}

void GameFolder::Write(const std::string& name, const std::vector<unsigned char>& bytes) const {
  std::ofstream out(path() / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

GameRun GameFolder::Play(const std::string& script, const std::string& start,
                         const std::string& extra_options, const std::string& tag) const {
  const std::filesystem::path script_path = path() / ("script" + tag + ".txt");
  const std::filesystem::path trace_path = path() / ("trace" + tag + ".jsonl");
  const std::filesystem::path err_path = path() / ("stderr" + tag + ".txt");
  {
    // The inner scope closes the stream, so the whole script is on disk before the runner opens
    // it.
    std::ofstream out(script_path, std::ios::binary);
    out << script;
  }
  // The start time is quoted because it holds a space; extra_options is not, so the shell splits
  // it into separate arguments.
  const std::string command =
      Program("BRAX_SCRIPT", BRAX_SCRIPT_PATH) + " --dir " + path().string() + " --start '" +
      start + "' --trace " + trace_path.string() + " --shots " + path().string() + " " +
      extra_options + " " + script_path.string() + " 2> " + err_path.string();
  const int raw = std::system(command.c_str());
  GameRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.trace = ReadAll(trace_path);
  run.stderr_text = ReadAll(err_path);
  std::istringstream lines(run.trace);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) run.events.push_back(ParseEvent(line));
  }
  return run;
}

std::string PastTheIntro() {
  // A key ends the blinking picture, one more the warning text; the intro
  // arms its key watch after loading, and a key then ends it.
  return "key Enter\nwait 1\nkey Enter\nwait 2\nkey Enter\n";
}

}  // namespace brax::testing
