#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "temp_dir.hpp"

namespace brax::testing {

// One trace event: its fields as text ("codes" keeps its brackets).
struct Event {
  std::map<std::string, std::string> fields;
  const std::string& operator[](const std::string& key) const;
  bool Is(const std::string& ev) const;
  double t() const;
};

struct GameRun {
  int status = -1;
  std::vector<Event> events;
  std::string trace;
  std::string stderr_text;

  // The first text event containing `needle` (nullptr when none).
  const Event* FindText(const std::string& needle) const;
  std::vector<const Event*> All(const std::string& ev) const;
  // The text of the row from the first run containing `needle`, joined with
  // the runs written right after it on that row ("" when none).
  std::string LineFrom(const std::string& needle) const;
  const Event& Last() const { return events.back(); }
};

// A scratch game folder with the eighteen data files, removed at the end.
class GameFolder {
 public:
  GameFolder();
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  const std::filesystem::path& path() const { return dir_.path(); }
  std::filesystem::path operator/(const std::string& name) const { return path() / name; }
  std::vector<unsigned char> Bytes(const std::string& name) const;
  void Write(const std::string& name, const std::vector<unsigned char>& bytes) const;

  // Runs brax-script on `script` in this folder. Runs side by side in one
  // folder each need their own `tag` for the script, trace and error files.
  GameRun Play(const std::string& script, const std::string& start = "2026-06-01 12:00:00",
               const std::string& extra_options = "", const std::string& tag = "") const;

 private:
  TempDir dir_{"brax-game"};
};

// The keys that pass the warning screen and end the intro at once.
std::string PastTheIntro();

}  // namespace brax::testing
