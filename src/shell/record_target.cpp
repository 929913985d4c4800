// The recording's file, opened and checked. Every POSIX call of it is here,
// so that another system needs only this file anew.
#include "shell/record_target.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "files/data_contract.hpp"
#include "files/data_file.hpp"
#include "files/file_lock.hpp"
#include "records/accounts.hpp"
#include "records/high_score_file.hpp"

namespace brax {
namespace {

namespace fs = std::filesystem;

struct OwnName {
  std::string name;
  bool replaced;  // written through a temporary file under a lock
};

// One of the game's folders and the names it keeps there.
struct OwnFolder {
  fs::path folder;
  std::vector<OwnName> names;
};

void Add(std::vector<OwnFolder>& folders, const fs::path& folder, std::string name, bool replaced) {
  if (folder.empty()) return;
  for (OwnFolder& known : folders) {
    if (known.folder == folder) {
      known.names.push_back({std::move(name), replaced});
      return;
    }
  }
  folders.push_back({folder, {{std::move(name), replaced}}});
}

std::vector<OwnFolder> OwnFolders(const Places& places) {
  std::vector<OwnFolder> folders;
  for (std::string_view name : RequiredFiles) {
    if (name != "end") Add(folders, places.data, std::string(name), false);
  }
  const auto add_replaced = [&](const fs::path& folder, const std::string& name) {
    Add(folders, folder, name, true);
    // A file reached through a link is replaced at the link's target, with
    // its lock and temporaries beside that.
    const fs::path target = SaveTargetFor(folder, name);
    if (!target.empty()) Add(folders, target.parent_path(), target.filename().string(), true);
  };
  add_replaced(places.saves, std::string(kAccountsFileName));
  add_replaced(places.saves, std::string(kHighScoreFileName));
  add_replaced(places.settings.parent_path(), places.settings.filename().string());
  return folders;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The game takes any spelling of its file names for its own.
bool IsOwnName(std::string_view entry, const std::vector<OwnName>& names) {
  const std::string lower = Lower(entry);
  for (const OwnName& own : names) {
    const std::string name = Lower(own.name);
    if (lower == name) return true;
    if (own.replaced && (lower == LockFileFor(name).string() || IsTemporaryFileOf(lower, name)))
      return true;
  }
  return false;
}

bool Same(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The name of the game's file that `file` is, when it is one by another name
// (a hard link, another path to it).
std::optional<std::string> OwnFileNamed(const std::vector<OwnFolder>& own,
                                        const struct stat& file) {
  for (const OwnFolder& folder : own) {
    std::vector<fs::path> candidates;
    for (const OwnName& name : folder.names) {
      candidates.push_back(folder.folder / name.name);
      if (name.replaced) candidates.push_back(LockFileFor(folder.folder / name.name));
    }
    std::error_code ec;
    for (fs::directory_iterator it(folder.folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (IsOwnName(it->path().filename().string(), folder.names)) candidates.push_back(it->path());
    }
    for (const fs::path& candidate : candidates) {
      struct stat st;
      if (::stat(candidate.c_str(), &st) == 0 && Same(st, file))
        return candidate.filename().string();
    }
  }
  return std::nullopt;
}

// Never waits (a FIFO without a reader is refused at once), never follows a
// link, and never empties anything.
constexpr int kOpenFlags = O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;

FileHandle OpenOrCreate(int dir, const char* name, bool& created, int& error) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = ::openat(dir, name, kOpenFlags | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      created = true;
      return FileHandle(fd);
    }
    if (errno != EEXIST) break;
    fd = ::openat(dir, name, kOpenFlags);
    if (fd >= 0) return FileHandle(fd);
    if (errno != ENOENT) break;
    // Removed between the two tries: again.
  }
  error = errno;
  return {};
}

RecordTarget Refuse(std::string why) {
  RecordTarget refused;
  refused.refusal = std::move(why);
  return refused;
}

}  // namespace

RecordTarget OpenRecordTarget(const Places& places, const fs::path& path) {
  const std::string shown = path.string();
  const std::string not_regular = "--record needs a regular file: " + shown + " is not one";
  const std::string own_file = "--record will not write over " + shown;
  const auto cannot = [&](int error) {
    return Refuse("cannot write the recording " + shown + ": " + std::strerror(error));
  };
  const std::string name = path.filename().string();
  if (name.empty() || name == "." || name == "..") return Refuse(not_regular);
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";

  // Held open, so that the name checked and the file opened are in the same
  // folder whatever happens to its path meanwhile.
  FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat dir_st;
  if (!dir || ::fstat(dir.fd(), &dir_st) != 0) return cannot(errno);
  const std::vector<OwnFolder> own = OwnFolders(places);
  for (const OwnFolder& known : own) {
    struct stat st;
    if (::stat(known.folder.c_str(), &st) == 0 && Same(st, dir_st) && IsOwnName(name, known.names))
      return Refuse(own_file + ", one of the game's own files");
  }

  bool created = false;
  int error = 0;
  FileHandle file = OpenOrCreate(dir.fd(), name.c_str(), created, error);
  if (!file) {
    if (error == ELOOP) return Refuse("--record will not follow the symbolic link " + shown);
    if (error == ENXIO || error == EISDIR || error == ENODEV || error == EAGAIN)
      return Refuse(not_regular);
    return cannot(error);
  }
  // Judged on the file opened, not on a name that may since mean another.
  struct stat st;
  if (::fstat(file.fd(), &st) != 0) return cannot(errno);
  std::string refusal;
  if (!S_ISREG(st.st_mode)) {
    refusal = not_regular;
  } else if (const std::optional<std::string> which = OwnFileNamed(own, st)) {
    refusal = own_file + ": it is " + *which + ", one of the game's own files";
  }
  if (!refusal.empty()) {
    struct stat now;
    if (created && ::fstatat(dir.fd(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        Same(now, st))
      ::unlinkat(dir.fd(), name.c_str(), 0);
    return Refuse(refusal);
  }
  if (::ftruncate(file.fd(), 0) != 0) return cannot(errno);
  RecordTarget accepted;
  accepted.file = std::move(file);
  return accepted;
}

FileWriteBuffer::FileWriteBuffer(FileHandle file) : file_(std::move(file)) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

FileWriteBuffer::~FileWriteBuffer() { Flush(); }

bool FileWriteBuffer::Flush() {
  const char* from = pbase();
  const char* const to = pptr();
  bool written = file_.fd() >= 0;
  while (written && from < to) {
    const ssize_t n = ::write(file_.fd(), from, static_cast<std::size_t>(to - from));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      written = false;
    } else {
      from += n;
    }
  }
  // What could not be written is dropped: the stream has failed by then.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return written;
}

FileWriteBuffer::int_type FileWriteBuffer::overflow(int_type c) {
  if (!Flush()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int FileWriteBuffer::sync() { return Flush() ? 0 : -1; }

}  // namespace brax
