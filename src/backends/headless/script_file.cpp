/*
 * Checks a whole script before the run and then reads it again piece by piece while the game
 * plays. Two line cursors share one descriptor: one gives the timed steps, the other looks ahead
 * for seeds, and each keeps its own offset. Standard input cannot be read twice, so it is first
 * copied to a temporary file. Trouble in the first reading goes to info_.error, trouble in the
 * later ones to changed_, which stops both cursors.
 */
#include "backends/headless/script_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "backends/headless/script_parser.hpp"

namespace brax {

bool LineCursor::Fill() {
  if (failed_) return false;
  ssize_t got = 0;
  do {
    // pread leaves the descriptor's own position alone, so cursors on the same file do not disturb
    // each other. A signal may interrupt it, hence the retry.
    got = ::pread(fd_, buffer_.data(), buffer_.size(), offset_);
  } while (got < 0 && errno == EINTR);
  if (got < 0) failed_ = true;
  // Nothing read is the end of the file and leaves failed_ unset, so callers can tell it from an
  // error.
  if (got <= 0) return false;
  offset_ += got;
  at_ = 0;
  end_ = static_cast<std::size_t>(got);
  return true;
}

// Gives the next line without its newline. "a\nb" and "a\nb\n" both give two lines.
bool LineCursor::Next(std::string& line) {
  line.clear();
  bool any = false;  // a last line without its '\n' is a line all the same
  for (;;) {
    if (at_ == end_ && !Fill()) {
      number_ += any ? 1 : 0;
      return any;
    }
    any = true;
    const char* begin = buffer_.data() + at_;
    const std::size_t left = end_ - at_;
    if (const void* found = std::memchr(begin, '\n', left)) {
      const auto length = static_cast<std::size_t>(static_cast<const char*>(found) - begin);
      line.append(begin, length);
      at_ += length + 1;
      ++number_;
      return true;
    }
    // The line goes on past this buffer, so its start is kept and the next Fill supplies the rest.
    line.append(begin, left);
    at_ = end_;
  }
}

ScriptFile::ScriptFile(const std::string& path) {
  if (path == "-") {
    Spool();
  } else {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) info_.error = "cannot read " + path;
  }
  if (info_.error.empty()) Check(path);
  if (!info_.error.empty()) return;
  // The cursors exist only for a script that passed the check. Without them, Front and TakeSeed
  // have nothing to give.
  timeline_.emplace(fd_);
  seeds_.emplace(fd_);
}

ScriptFile::~ScriptFile() {
  // A spooled script's descriptor belongs to spool_ and is closed with it, so it must not be
  // closed again.
  if (spool_ != nullptr) {
    std::fclose(spool_);
  } else if (fd_ >= 0) {
    ::close(fd_);
  }
}

void ScriptFile::Spool() {
  spool_ = std::tmpfile();
  if (spool_ == nullptr) {
    info_.error = "cannot keep standard input in a temporary file";
    return;
  }
  std::vector<char> chunk(std::size_t{64} * 1024);
  for (std::size_t got; (got = std::fread(chunk.data(), 1, chunk.size(), stdin)) > 0;) {
    if (std::fwrite(chunk.data(), 1, got, spool_) != got) {
      info_.error = "cannot keep standard input in a temporary file";
      return;
    }
  }
  if (std::ferror(stdin) != 0) {
    info_.error = "cannot read -";
    return;
  }
  // The cursors read through the descriptor and would miss bytes still held in the stream's
  // buffer.
  if (std::fflush(spool_) != 0) {
    info_.error = "cannot keep standard input in a temporary file";
    return;
  }
  fd_ = fileno(spool_);
}

void ScriptFile::Check(const std::string& path) {
  LineCursor cursor(fd_);
  std::vector<ScriptStep> steps;
  while (cursor.Next(line_)) {
    steps.clear();
    if (std::string why = ParseScriptLine(line_, steps); !why.empty()) {
      info_.error = "line " + std::to_string(cursor.number()) + ": " + why;
      return;
    }
    info_.has_shots = info_.has_shots || std::any_of(steps.begin(), steps.end(), [](auto& s) {
                        return s.kind == ScriptStep::Kind::Shot;
                      });
  }
  if (cursor.failed()) info_.error = "cannot read " + path;
}

const ScriptStep* ScriptFile::Front() {
  // A loop, because a line may yield no steps. The returned pointer refers into line_steps_, which
  // is cleared once its steps are used up.
  while (next_ == line_steps_.size()) {
    line_steps_.clear();
    next_ = 0;
    if (!timeline_ || !changed_.empty()) return nullptr;
    if (!timeline_->Next(line_)) {
      if (timeline_->failed()) changed_ = "the script could no longer be read";
      timeline_.reset();
      return nullptr;
    }
    if (IsSeedLine(line_)) continue;  // the seed cursor takes them
    if (std::string why = ParseScriptLine(line_, line_steps_); !why.empty()) {
      changed_ = "line " + std::to_string(timeline_->number()) + ": " + why;
      line_steps_.clear();
      return nullptr;
    }
  }
  return &line_steps_[next_];
}

std::optional<double> ScriptFile::TakeSeed() {
  // Kept apart from line_ and line_steps_, whose steps Front may still be handing out.
  std::string line;
  std::vector<ScriptStep> steps;
  while (seeds_ && changed_.empty() && seeds_->Next(line)) {
    if (!IsSeedLine(line)) continue;
    if (std::string why = ParseScriptLine(line, steps); !why.empty()) {
      changed_ = "line " + std::to_string(seeds_->number()) + ": " + why;
      return std::nullopt;
    }
    return steps.front().seed;
  }
  // Once the seeds have run out, later calls return at once without reading.
  seeds_.reset();
  return std::nullopt;
}

}  // namespace brax
