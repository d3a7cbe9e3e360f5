#include "engine/storage/AtomicFile.h"

#include "engine/storage/OutputPath.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// How many names `<base>.N` are tried before giving up on keeping a file aside.
constexpr int kMaxAsideNames = 10000;

std::string ErrnoText() {
    return std::strerror(errno);
}

// Writes all of `data` to `fd`, riding over short writes and interruptions.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Zero bytes accepted for non-empty data sets no errno and would loop forever, so it is
        // reported as a full disk.
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        // A short write of 4 bytes out of 10 leaves 6 for the next pass.
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Flushes a folder's entries (a rename is only durable once they are on the disk). The file itself
// is complete either way, so a folder that cannot be synced is not a failure.
void SyncFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which open() would reject, hence ".".
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The first name carries no number: 1 gives `x.bad`, 2 gives `x.bad.2`.
fs::path AsideName(const fs::path& base, int n) {
    return n == 1 ? base : fs::path(base.string() + "." + std::to_string(n));
}

// rename() that fails with EEXIST instead of replacing the target.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef __EMSCRIPTEN__
    // The browser's C library has no renameat2 and its in-memory files no hard links; the page runs
    // one thread and is the only writer of its files, so looking first cannot race.
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
#else
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a hard link never replaces either.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
#endif
}

// This process's own id counts as not alive, so a leftover from an earlier process with the same
// id can be removed.
bool ProcessIsAlive(long pid) {
    if (pid <= 0 || pid == static_cast<long>(::getpid())) return false;
    // Signal 0 delivers nothing and only checks for existence; EPERM means the process exists but
    // may not be signalled.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

// RemoveStaleTemporaryFiles parses this suffix back, so both must change together. Staying in the
// target's folder also keeps the rename within one file system.
fs::path TemporaryPathFor(const fs::path& target) {
    return fs::path(target.string() + ".tmp." + std::to_string(::getpid()));
}

bool WriteFileAtomically(const fs::path& path, std::string_view data, std::string& error) {
    // Only a regular file is replaced, and a symbolic link's target rather than the link.
    const std::optional<fs::path> resolved = ResolveOutputPath(path, error);
    if (!resolved) return false;
    const fs::path& target = *resolved;
    const fs::path tmpPath = TemporaryPathFor(target);
    const int fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + tmpPath.string() + ": " + ErrnoText();
        return false;
    }
    std::string failure;
    if (!WriteAll(fd, data) || ::fsync(fd) != 0)
        failure = "cannot write " + tmpPath.string() + ": " + ErrnoText();
    if (::close(fd) != 0 && failure.empty())
        failure = "cannot write " + tmpPath.string() + ": " + ErrnoText();
    if (failure.empty() && ::rename(tmpPath.c_str(), target.c_str()) != 0)
        failure = "cannot replace " + target.string() + ": " + ErrnoText();
    if (!failure.empty()) {
        ::unlink(tmpPath.c_str());
        error = failure;
        return false;
    }
    SyncFolder(target.parent_path());
    return true;
}

int RemoveStaleTemporaryFiles(const fs::path& target) {
    const std::string prefix = target.filename().string() + ".tmp";
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        bool stale = rest.empty();  // the single shared name of older versions
        // The whole remainder must be a number: `.4242` is checked as process 4242, while `.42x`
        // stops at the x and the file is kept.
        if (rest.size() > 1 && rest.front() == '.') {
            long pid = 0;
            const char* first = rest.data() + 1;
            const char* last = rest.data() + rest.size();
            const auto [ptr, errc] = std::from_chars(first, last, pid);
            stale = errc == std::errc() && ptr == last && !ProcessIsAlive(pid);
        }
        std::error_code removeError;
        if (stale && fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

fs::path MoveAsideWithoutReplacing(const fs::path& source, const fs::path& base, std::string& error) {
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        const fs::path candidate = AsideName(base, n);
        if (RenameNoReplace(source, candidate)) {
            SyncFolder(candidate.parent_path());
            return candidate;
        }
        // A taken name leads to the next number; any other error ends the search at once.
        if (errno != EEXIST) {
            error = ErrnoText();
            return {};
        }
    }
    error = "every name up to " + AsideName(base, kMaxAsideNames).filename().string() + " is taken";
    return {};
}

fs::path WriteNewFileBeside(const fs::path& base, std::string_view data, std::string& error) {
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        const fs::path candidate = AsideName(base, n);
        // O_EXCL makes the check and the creation one step, so two processes cannot claim the same
        // name.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = "cannot create " + candidate.string() + ": " + ErrnoText();
            return {};
        }
        bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
        // Taken before close(), which may overwrite errno.
        std::string why = written ? "" : ErrnoText();
        if (::close(fd) != 0 && written) {
            written = false;
            why = ErrnoText();
        }
        if (!written) {
            ::unlink(candidate.c_str());
            error = "cannot write " + candidate.string() + ": " + why;
            return {};
        }
        SyncFolder(candidate.parent_path());
        return candidate;
    }
    error = "every name up to " + AsideName(base, kMaxAsideNames).filename().string() + " is taken";
    return {};
}

}  // namespace engine
