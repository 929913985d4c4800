/*
 * Checks that OpenRecordTarget either refuses a path with an exact message and leaves the folder
 * tree untouched, or empties an ordinary file in place and hands back a handle to it. One
 * parameterised test runs over a table of cases: the fixture builds a game tree in a temporary
 * folder, the case alters it and returns a path, and snapshots from before and after the open are
 * compared. The case must act before the first snapshot, or its own links and files would count as
 * changes. A last test checks that a failed write reaches the stream on top of FileWriteBuffer.
 */
#include "shell/record_target.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "files/data_contract.hpp"
#include "temp_dir.hpp"

namespace brax {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The stream is a temporary, so the bytes are flushed and the file closed when the statement ends,
// and a Read or Take straight afterwards sees them.
void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every entry under a folder with its inode, kind and bytes, so that a case
// shows that nothing but its own target changed.
struct Entry {
  // Tells a file emptied in place from one that was removed and made again under the same name.
  ino_t inode;
  mode_t kind;
  std::string bytes;
  bool operator==(const Entry&) const = default;
};
using Snapshot = std::map<fs::path, Entry>;

// Uses lstat, so a symbolic link is recorded as a link with its own inode and not as whatever it
// points to. The iterator does not enter linked folders by default, so saves reached through a
// link are not listed twice.
Snapshot Take(const fs::path& root) {
  Snapshot snapshot;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    struct stat st;
    if (::lstat(entry.path().c_str(), &st) != 0) continue;
    // Only regular files are read. Opening a FIFO here would block for want of a writer, so other
    // kinds are compared by inode and kind alone.
    snapshot[entry.path()] = {st.st_ino, st.st_mode & S_IFMT,
                              S_ISREG(st.st_mode) ? Read(entry.path()) : ""};
  }
  return snapshot;
}

// Opens the reading end of a FIFO should a writer still be waiting after
// `patience`, so that code which blocks on it fails the test instead of
// hanging it.
class FifoReaderGuard {
 public:
  FifoReaderGuard(fs::path path, std::chrono::milliseconds patience) : path_(std::move(path)) {
    watch_ = std::thread([this, patience] {
      std::unique_lock lock(mutex_);
      // The wait gives up the mutex, so Stop can take it meanwhile. A stop within the patience
      // ends the thread here with the FIFO never opened and released_ still false; the predicate
      // also catches a stop set before the thread got this far.
      if (wake_.wait_for(lock, patience, [this] { return stop_; })) return;
      // With O_NONBLOCK the reading end of a FIFO opens at once even when no writer is there, so
      // the guard cannot get stuck itself.
      const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      released_ = true;
      // The reading end stays open until Stop, since a writer just let go would get SIGPIPE on its
      // first write if no reader were left.
      wake_.wait(lock, [this] { return stop_; });
      if (fd >= 0) ::close(fd);
    });
  }
  // Destroying a thread that is still joinable ends the program, so the destructor stops the guard
  // too. A second Stop is harmless because the thread is no longer joinable.
  ~FifoReaderGuard() { Stop(); }
  FifoReaderGuard(const FifoReaderGuard&) = delete;
  FifoReaderGuard& operator=(const FifoReaderGuard&) = delete;

  // Stops the guard; true when a writer had been left waiting and was let go.
  bool Stop() {
    {
      // Setting the flag under the mutex keeps it from slipping between the thread's check and its
      // sleep, which would lose the wake-up. The lock must be gone before the join, as the thread
      // needs the mutex to wake.
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (watch_.joinable()) watch_.join();
    return released_;
  }

 private:
  fs::path path_;
  std::atomic<bool> released_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread watch_;
};

// A case: what it adds to the game's folders, the path it records to, and the
// line that refuses it (FILE stands for that path; empty when accepted).
struct RecordCase {
  // Also becomes the end of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  // A plain function pointer, so the lambdas in the table can capture nothing and get the root as
  // an argument.
  fs::path (*make)(const fs::path& root);
  const char* refusal;
};

void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }

constexpr char kOwnFile[] = "--record will not write over FILE, one of the game's own files";
constexpr char kLink[] = "--record will not follow the symbolic link FILE";
constexpr char kNotRegular[] = "--record needs a regular file: FILE is not one";

const RecordCase kCases[] = {
    {"AccountsFile", [](const fs::path& root) { return root / "saves/ACCOUNTS.DAT"; }, kOwnFile},
    {"HighScoreFile", [](const fs::path& root) { return root / "saves/BraxHigh.dat"; }, kOwnFile},
    {"AccountsInOtherCase", [](const fs::path& root) { return root / "saves/accounts.dat"; },
     kOwnFile},
    {"AccountsInOtherCaseBeforeItExists",
     [](const fs::path& root) {
       // With the accounts gone, no file on disk is left to compare with, so the refusal has to
       // rest on the name, whatever its case.
       fs::remove(root / "saves/ACCOUNTS.DAT");
       return root / "saves/Accounts.Dat";
     },
     kOwnFile},
    {"SaveLock", [](const fs::path& root) { return root / "saves/ACCOUNTS.DAT.lock"; }, kOwnFile},
    {"SaveLockNotYetMade", [](const fs::path& root) { return root / "saves/BraxHigh.dat.lock"; },
     kOwnFile},
    {"SaveTemporary", [](const fs::path& root) { return root / "saves/BraxHigh.dat.tmp-Ab12Cd"; },
     kOwnFile},
    {"SettingsFile", [](const fs::path& root) { return root / "config/settings.ini"; }, kOwnFile},
    {"SettingsLockInOtherCase",
     [](const fs::path& root) { return root / "config/Settings.INI.LOCK"; }, kOwnFile},
    {"SettingsTemporary",
     [](const fs::path& root) { return root / "config/settings.ini.tmp-Zz9Yy8"; }, kOwnFile},
    {"DataFile", [](const fs::path& root) { return root / "data/KXS.BAS"; }, kOwnFile},
    {"DataFileInOtherCase", [](const fs::path& root) { return root / "data/warning.GRF"; },
     kOwnFile},
    {"AnotherSpellingOfThePath",
     [](const fs::path& root) { return root / "data/../saves/./ACCOUNTS.DAT"; }, kOwnFile},
    {"ThroughALinkedFolder",
     [](const fs::path& root) {
       // The link is a parent folder and not the last part of the path, so the answer is the
       // refusal for an own file and not the one for a link.
       fs::create_directory_symlink(root / "saves", root / "else/saves-link");
       return root / "else/saves-link/braxhigh.dat";
     },
     kOwnFile},
    {"HardLinkToTheAccounts",
     [](const fs::path& root) {
       // A hard link shares the inode under an unrelated name, so the message has to say which of
       // the game's files it is.
       fs::create_hard_link(root / "saves/ACCOUNTS.DAT", root / "else/visit.txt");
       return root / "else/visit.txt";
     },
     "--record will not write over FILE: it is ACCOUNTS.DAT, one of the game's own files"},
    {"HardLinkToADataFile",
     [](const fs::path& root) {
       fs::create_hard_link(root / "data/PYE.BAS", root / "else/visit.txt");
       return root / "else/visit.txt";
     },
     "--record will not write over FILE: it is PYE.BAS, one of the game's own files"},
    {"HardLinkToASettingsTemporary",
     [](const fs::path& root) {
       fs::create_hard_link(root / "config/settings.ini.tmp-Zz9Yy8", root / "else/visit.txt");
       return root / "else/visit.txt";
     },
     "--record will not write over FILE: it is settings.ini.tmp-Zz9Yy8, one of the game's own "
     "files"},
    // A save that is a link is replaced at the link's target, locked beside it.
    {"LockBesideTheTargetOfALinkedSave",
     [](const fs::path& root) {
       // No else/real.dat.lock exists yet; it can be recognised only by working out its name from
       // where the linked save points.
       fs::rename(root / "saves/ACCOUNTS.DAT", root / "else/real.dat");
       fs::create_symlink(root / "else/real.dat", root / "saves/ACCOUNTS.DAT");
       return root / "else/real.dat.lock";
     },
     kOwnFile},
    {"SymbolicLinkToANewName",
     [](const fs::path& root) {
       fs::create_symlink(root / "else/new.txt", root / "else/link");
       return root / "else/link";
     },
     kLink},
    {"SymbolicLinkToAnOrdinaryFile",
     [](const fs::path& root) {
       fs::create_symlink(root / "else/old.txt", root / "else/link");
       return root / "else/link";
     },
     kLink},
    {"SymbolicLinkToTheAccounts",
     [](const fs::path& root) {
       // The link leads to one of the game's own files, yet the link refusal is the one expected.
       fs::create_symlink(root / "saves/ACCOUNTS.DAT", root / "else/link");
       return root / "else/link";
     },
     kLink},
    {"FifoWithNoReader",
     [](const fs::path& root) {
       EXPECT_EQ(::mkfifo((root / "else/fifo").c_str(), 0644), 0);
       return root / "else/fifo";
     },
     kNotRegular},
    {"Folder", [](const fs::path& root) { return root / "else"; }, kNotRegular},
    {"FolderWithATrailingSlash", [](const fs::path& root) { return root / "else/"; }, kNotRegular},
    {"Device", [](const fs::path&) { return fs::path("/dev/null"); }, kNotRegular},
    {"NewName", [](const fs::path& root) { return root / "else/visit.txt"; }, ""},
    {"ExistingOrdinaryFile", [](const fs::path& root) { return root / "else/old.txt"; }, ""},
    {"NewNameBesideTheSaves", [](const fs::path& root) { return root / "saves/visit.txt"; }, ""},
};

class RecordTargetTest : public ::testing::TestWithParam<RecordCase> {
 protected:
  RecordTargetTest() {
    places.data = root.path() / "data";
    places.saves = root.path() / "saves";
    places.settings = root.path() / "config/settings.ini";
    for (std::string_view name : RequiredFiles) {
      // The list holds an entry "end" that is not made into a file. Each data file contains its
      // own name, so contents that got swapped would show.
      if (name != "end") Write(places.data / std::string(name), "data " + std::string(name));
    }
    Write(places.saves / "ACCOUNTS.DAT", "every account");
    Write(places.saves / "ACCOUNTS.DAT.lock", "L");  // a byte, so that emptying it shows
    Write(places.saves / "BraxHigh.dat", "the ten richest");
    Write(places.saves / "BraxHigh.dat.tmp-Ab12Cd", "half a save");
    Write(places.settings, "[window]\nfullscreen=0\n");
    Write(root.path() / "config/settings.ini.lock", "L");
    Write(root.path() / "config/settings.ini.tmp-Zz9Yy8", "half the settings");
    Write(root.path() / "else/old.txt", "an old recording");
  }

  TempDir root{"brax-record"};
  Places places;
};

TEST_P(RecordTargetTest, OpensOnlyAnOrdinaryFileAndChangesNothingElse) {
  const RecordCase& c = GetParam();
  const fs::path target = c.make(root.path());
  const Snapshot before = Take(root.path());
  struct stat old_target;
  // old_target is filled in only when this succeeds, so each later use asks existed first.
  const bool existed = ::lstat(target.c_str(), &old_target) == 0;

  std::optional<FifoReaderGuard> guard;
  if (existed && S_ISFIFO(old_target.st_mode))
    guard.emplace(target, std::chrono::milliseconds(3000));
  RecordTarget opened = OpenRecordTarget(places, target);
  if (guard) {
    EXPECT_FALSE(guard->Stop()) << "the open waited for a reader";
  }

  std::string expected = c.refusal;
  // A case that should be accepted has an empty refusal, so nothing is found and the expected text
  // stays empty.
  if (const auto at = expected.find("FILE"); at != std::string::npos)
    expected.replace(at, 4, target.string());
  EXPECT_EQ(opened.refusal, expected);
  const Snapshot after = Take(root.path());
  if (!expected.empty()) {
    EXPECT_FALSE(opened.file);
    // The target is part of this comparison, so a refused file may be neither emptied nor created.
    // /dev/null lies outside the root, so for it only the message and the missing file count.
    EXPECT_EQ(after, before);
    return;
  }

  // Accepted: emptied in place, and the recording goes to that very file.
  ASSERT_TRUE(opened.file);
  Snapshot others = after;
  // Erasing exactly one entry shows that the target now exists, also when its name was new. The
  // earlier snapshot need not hold it, so that erase goes unchecked.
  ASSERT_EQ(others.erase(target), 1u);
  Snapshot others_before = before;
  others_before.erase(target);
  EXPECT_EQ(others, others_before);
  EXPECT_EQ(Read(target), "");
  if (existed) {
    struct stat now;
    ASSERT_EQ(::lstat(target.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, old_target.st_ino);
  }
  {
    FileWriteBuffer buffer(std::move(opened.file));
    std::ostream out(&buffer);
    out << "seed 1\n" << std::string(10000, 'w') << '\n';
    out.flush();
    EXPECT_TRUE(out.good());
  }
  EXPECT_EQ(Read(target), "seed 1\n" + std::string(10000, 'w') + "\n");
}

INSTANTIATE_TEST_SUITE_P(Targets, RecordTargetTest, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(FileWriteBuffer, AFailedWriteFailsTheStream) {
  // /dev/full takes the open but no byte.
  FileWriteBuffer buffer(FileHandle(::open("/dev/full", O_WRONLY | O_CLOEXEC)));
  std::ostream out(&buffer);
  out << "seed 1\n";
  // So short a text may still sit in the buffer; the flush forces the write that /dev/full turns
  // down, and only then can the stream know.
  out.flush();
  EXPECT_FALSE(out.good());
}

}  // namespace
}  // namespace brax
