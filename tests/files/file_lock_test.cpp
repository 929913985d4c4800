/*
 * Takes a lock on a path, tries the same path again in the same process, then destroys the holder.
 */
#include "files/file_lock.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "temp_dir.hpp"

namespace brax {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(FileLocks, ExcludeWithinOneProcessAndEndWithTheirHolder) {
  TempDir dir;
  const fs::path lock_path = dir.path() / "ACCOUNTS.DAT";
  std::unique_ptr<HeldLock> first = LockWithFlock(lock_path, 0);
  ASSERT_NE(first, nullptr);
  // Null means the lock was still held after the 0.05 wait.
  EXPECT_EQ(LockWithFlock(lock_path, 0.05), nullptr);
  first.reset();
  EXPECT_NE(LockWithFlock(lock_path, 0), nullptr);
}

}  // namespace
}  // namespace brax
