#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/platform.hpp"

namespace brax {

// The lock file that guards `file`: FILE.lock beside it.
std::filesystem::path LockFileFor(const std::filesystem::path& file);

// An flock on the lock file of `file`: it belongs to the open file, not the
// process, so two games in one process exclude each other too, and the kernel
// drops it when the process ends. A new lock file gets the read bits of the
// file it guards whatever the umask, and an existing one is opened for reading
// only, so every player who may use the file can take its lock. Waits in real
// time for up to `timeout_seconds`, calling `between_tries` every few
// milliseconds meanwhile (a window stays alive there; it may throw, and
// nothing is held then); nullptr when the lock file cannot be opened or the
// time runs out.
std::unique_ptr<HeldLock> LockWithFlock(const std::filesystem::path& file, double timeout_seconds,
                                        const std::function<void()>& between_tries = {});

}  // namespace brax
