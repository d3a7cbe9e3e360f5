#pragma once

#include <filesystem>

// An advisory lock of a whole folder, held by one process at a time: games that share a data folder
// take it around every read-merge-write of their settings, so no save is built from a file that
// another game is replacing at that moment. The lock is the kernel's (flock on the folder itself):
// it leaves no file behind and ends with the process that holds it, a crash included.
//
// The constructor waits up to kWaitSeconds for the lock. A lock that is not free by then is held by a
// process that has stopped (a save takes milliseconds), so the caller goes on without it rather than
// losing the save; held() says which. The lock is released by the destructor.
namespace engine {

class FolderLock {
public:
    static constexpr double kWaitSeconds = 2.0;

    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return _held; }

private:
    int _fd = -1;
    bool _held = false;
};

}  // namespace engine
