#pragma once

#include <filesystem>
#include <memory>

#include "platform/platform.hpp"

namespace brax {

// An flock on a lock file beside the file it guards: it belongs to the open
// file, not the process, so two games in one process exclude each other too,
// and the kernel drops it when the process ends. Waits in real time for up to
// `timeout_seconds`; nullptr when the lock file cannot be opened or the time
// runs out.
std::unique_ptr<HeldLock> LockWithFlock(const std::filesystem::path& lock_path,
                                        double timeout_seconds);

}  // namespace brax
