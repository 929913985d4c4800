#pragma once

#include <sys/types.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/step_source.hpp"

namespace brax {

// Lines of a file read from an offset of its own, so that two cursors can
// walk one open file apart.
class LineCursor {
 public:
  explicit LineCursor(int fd) : fd_(fd) {}
  // The next line without its '\n'; false at the end of the file.
  bool Next(std::string& line);
  int number() const { return number_; }
  bool failed() const { return failed_; }

 private:
  bool Fill();

  int fd_;
  off_t offset_ = 0;  // of the end of what the buffer holds
  std::vector<char> buffer_ = std::vector<char>(std::size_t{64} * 1024);
  std::size_t at_ = 0, end_ = 0;
  int number_ = 0;
  bool failed_ = false;
};

// What the first pass over a script found.
struct ScriptInfo {
  bool has_shots = false;  // a `shot` line: some picture is looked at
  std::string error;       // "cannot read FILE" or "line N: why"; empty when all is well
};

// brax-script's script, read as the game takes it: memory stays flat however
// long the visit. Opening it reads it once and checks every line, so a bad
// line is refused before the run; then one cursor walks the timeline and
// another the seed lines. Standard input ("-") cannot be read twice, so it is
// copied line by line into an anonymous temporary file while it is checked.
class ScriptFile final : public StepSource {
 public:
  explicit ScriptFile(const std::string& path);
  ~ScriptFile() override;
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;

  const ScriptInfo& info() const { return info_; }
  // Set when a line read during the run no longer reads as it did when
  // checked (the file changed under the run); the script then ends there.
  const std::string& changed() const { return changed_; }

  const ScriptStep* Front() override;
  void Pop() override { ++next_; }
  std::optional<double> TakeSeed() override;

 private:
  void Check(const std::string& path);
  void Spool();

  ScriptInfo info_;
  std::string changed_;
  int fd_ = -1;
  std::FILE* spool_ = nullptr;  // standard input's copy
  std::optional<LineCursor> timeline_, seeds_;
  std::vector<ScriptStep> line_steps_;  // the steps of the timeline's current line
  std::size_t next_ = 0;
  std::string line_;
};

}  // namespace brax
