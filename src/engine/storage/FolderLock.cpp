/*
 * Polls a non-blocking flock on the folder's own descriptor until the lock is granted, the call
 * fails for another reason or the deadline passes, and leaves the outcome in _held.
 */
#include "engine/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace engine {

namespace {
constexpr auto kRetryInterval = std::chrono::milliseconds(2);
}

FolderLock::FolderLock(const std::filesystem::path& folder) {
    _fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_fd < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitSeconds);
    while (true) {
        if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) {
            _held = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) return;  // a file system without locks
        // Checked only after an attempt, so a free lock is taken at once and a busy one costs a 2
        // ms sleep per retry.
        if (std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(kRetryInterval);
    }
}

FolderLock::~FolderLock() {
    if (_fd < 0) return;
    if (_held) ::flock(_fd, LOCK_UN);
    ::close(_fd);
}

}  // namespace engine
