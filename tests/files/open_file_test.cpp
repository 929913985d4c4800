/*
 * Checks what OpenForReading makes of different things standing at a path, and how the returned
 * handle reads and closes. Each table case builds its place in a fresh folder, and the
 * parameterized test opens it and compares the status. For opened files it goes on to the size,
 * the descriptor flags and the closing. Two further tests cover a file without read permission and
 * reads that fill the buffer or reach the end.
 */
#include "files/open_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/guarded_fifo.hpp"
#include "temp_dir.hpp"

namespace brax {
namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// What stands at the path when it is opened.
struct Place {
  // Both arguments have defaults, so Place{} gives an empty path and no FIFO, which is the
  // NameResolvedToNothing case.
  explicit Place(fs::path p = {}, std::unique_ptr<testing::GuardedFifo> f = nullptr)
      : path(std::move(p)), fifo(std::move(f)) {}
  fs::path path;
  // Null except in the Fifo case. Owning it here keeps the guard alive until the test body ends.
  std::unique_ptr<testing::GuardedFifo> fifo;
};

struct OpenCase {
  std::string name;
  std::function<Place(const fs::path& dir)> make;
  OpenStatus status;
  // Compared only when the status is Opened; the other cases leave it at 0.
  std::uintmax_t size = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

std::vector<OpenCase> Cases() {
  return {
      {"Regular",
       [](const fs::path& dir) {
         WriteText(dir / "KXS.BAS", "hello");
         return Place{dir / "KXS.BAS"};
       },
       OpenStatus::Opened, 5},
      {"Empty",
       [](const fs::path& dir) {
         WriteText(dir / "KXS.BAS", "");
         return Place{dir / "KXS.BAS"};
       },
       OpenStatus::Opened, 0},
      {"LinkToARegularFile",
       [](const fs::path& dir) {
         WriteText(dir / "real", "abc");
         fs::create_symlink(dir / "real", dir / "KXS.BAS");
         return Place{dir / "KXS.BAS"};
       },
       OpenStatus::Opened, 3},
      {"Missing", [](const fs::path& dir) { return Place{dir / "KXS.BAS"}; }, OpenStatus::Missing},
      {"NameResolvedToNothing", [](const fs::path&) { return Place{}; }, OpenStatus::Missing},
      {"LinkToNothing",
       [](const fs::path& dir) {
         fs::create_symlink(dir / "gone", dir / "KXS.BAS");
         return Place{dir / "KXS.BAS"};
       },
       OpenStatus::Missing},
      {"Directory",
       [](const fs::path& dir) {
         fs::create_directory(dir / "KXS.BAS");
         return Place{dir / "KXS.BAS"};
       },
       OpenStatus::NotReadable},
      {"Fifo",
       [](const fs::path& dir) {
         return Place{dir / "KXS.BAS", std::make_unique<testing::GuardedFifo>(dir / "KXS.BAS")};
       },
       OpenStatus::NotReadable},
      {"Device", [](const fs::path&) { return Place{"/dev/null"}; }, OpenStatus::NotReadable},
  };
}

class OpenForReadingTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenForReadingTest, OpensOnlyRegularFiles) {
  const OpenCase& c = GetParam();
  testing::TempDir dir("brax-open");
  const Place place = c.make(dir.path());
  if (place.fifo) {
    ASSERT_TRUE(place.fifo->created());
  }
  // Declared outside the block so that the number can still be checked after the handle is gone.
  int fd = -1;
  {
    OpenedFile opened = OpenForReading(place.path);
    // A blocking read-only open of a FIFO waits for a writer, so this shows that the open came
    // back without one.
    if (place.fifo) {
      EXPECT_FALSE(place.fifo->Released()) << "the open waited for a writer";
    }
    EXPECT_EQ(opened.status, c.status);
    EXPECT_EQ(static_cast<bool>(opened.file), c.status == OpenStatus::Opened);
    // Leaves the whole test, so the descriptor checks below run only for a file that was opened.
    if (c.status != OpenStatus::Opened) return;
    EXPECT_EQ(opened.size, c.size);
    fd = opened.file.fd();
    // The descriptor handed out must be in blocking mode, and the next check wants it closed on
    // exec.
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    // Sixteen bytes exceed the largest case, 5, so one Read must return exactly the file's size.
    std::array<std::uint8_t, 16> bytes{};
    EXPECT_EQ(opened.file.Read(bytes).bytes, c.size);
  }
  // The block's end destroyed the handle; fcntl returns -1 for a closed descriptor.
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "the descriptor was left open";
}

INSTANTIATE_TEST_SUITE_P(Places, OpenForReadingTest, ::testing::ValuesIn(Cases()),
                         [](const auto& param_info) { return param_info.param.name; });

TEST(OpenForReading, AFileWithoutReadPermissionIsNotReadable) {
  // Permission bits do not stop root from reading, so the expected status could not occur.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  testing::TempDir dir("brax-open");
  WriteText(dir.path() / "KXS.BAS", "hello");
  fs::permissions(dir.path() / "KXS.BAS", fs::perms::none);
  EXPECT_EQ(OpenForReading(dir.path() / "KXS.BAS").status, OpenStatus::NotReadable);
}

TEST(FileHandleRead, FillsTheBufferOrStopsAtTheEnd) {
  testing::TempDir dir("brax-open");
  WriteText(dir.path() / "data", "abcdefgh");
  OpenedFile opened = OpenForReading(dir.path() / "data");
  ASSERT_EQ(opened.status, OpenStatus::Opened);
  std::array<std::uint8_t, 5> first{};
  const FileHandle::ReadResult head = opened.file.Read(first);
  EXPECT_EQ(head.bytes, 5u);
  EXPECT_FALSE(head.failed);
  EXPECT_EQ(std::string(first.begin(), first.end()), "abcde");
  // Three of the eight bytes are left for a buffer of five: the read reports 3, and reaching the
  // end is not a failure.
  std::array<std::uint8_t, 5> rest{};
  const FileHandle::ReadResult tail = opened.file.Read(rest);
  EXPECT_EQ(tail.bytes, 3u);
  EXPECT_FALSE(tail.failed);
  EXPECT_EQ(std::string(rest.begin(), rest.begin() + 3), "fgh");
}

}  // namespace
}  // namespace brax
