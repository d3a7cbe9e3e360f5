/*
 * Decides which file a write to a given path would really replace, and whether it may.
 * ResolveOutputPath follows symbolic links one at a time until it reaches a regular file, which it
 * returns, or a free name, which it returns when the parent is a folder; other outcomes set the
 * error text. CheckOutputPath adds a trial creation beside the result, under the temporary name
 * that WriteFileAtomically uses.
 */
#include "engine/storage/OutputPath.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/storage/AtomicFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit for a path

const char* KindName(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::character:
            return "a character device";
        case fs::file_type::block:
            return "a block device";
        case fs::file_type::fifo:
            return "a pipe";
        case fs::file_type::socket:
            return "a socket";
        default:
            return "not a regular file";
    }
}

}  // namespace

std::optional<fs::path> ResolveOutputPath(const fs::path& path, std::string& error) {
    if (path.empty()) {
        error = "no file name given";
        return std::nullopt;
    }
    fs::path current = path;
    for (int links = 0;; ++links) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(current, ec);
        // A missing path can set ec too, but it is a valid target for a new file, so only other
        // errors stop here.
        if (ec && status.type() != fs::file_type::not_found) {
            error = "cannot inspect " + current.string() + ": " + ec.message();
            return std::nullopt;
        }
        if (status.type() == fs::file_type::symlink) {
            // links counts the links already followed: the 41st is refused, which also ends a
            // cycle such as a -> b -> a.
            if (links == kMaxLinks) {
                error = path.string() + " leads through more than " + std::to_string(kMaxLinks) +
                        " symbolic links";
                return std::nullopt;
            }
            const fs::path target = fs::read_symlink(current, ec);
            if (ec) {
                error = "cannot read the symbolic link " + current.string() + ": " + ec.message();
                return std::nullopt;
            }
            // A relative target counts from the folder of its link: data/save pointing to
            // ../real/save becomes data/../real/save.
            current = target.is_absolute() ? target : current.parent_path() / target;
            continue;
        }
        const std::string named =
            current == path ? path.string() : path.string() + " (which leads to " + current.string() + ")";
        if (status.type() == fs::file_type::regular) return current;
        if (status.type() != fs::file_type::not_found) {
            error = named + " is " + KindName(status.type()) + "; only a regular file is replaced";
            return std::nullopt;
        }
        // A trailing slash, as in "new/", leaves the filename empty.
        if (current.filename().empty()) {
            error = named + " names a folder, not a file";
            return std::nullopt;
        }
        const fs::path folder = current.parent_path().empty() ? fs::path(".") : current.parent_path();
        // Unlike symlink_status above, status follows links, so a link to a folder is accepted as
        // the parent. When the query fails, the type is not directory and the second test refuses
        // it.
        const fs::file_status folderStatus = fs::status(folder, ec);
        if (folderStatus.type() == fs::file_type::not_found) {
            error = "the folder " + folder.string() + " of " + named + " does not exist";
            return std::nullopt;
        }
        if (folderStatus.type() != fs::file_type::directory) {
            error = folder.string() + " is not a folder, so " + named + " cannot be written";
            return std::nullopt;
        }
        return current;
    }
}

bool CheckOutputPath(const fs::path& path, std::string& error) {
    const std::optional<fs::path> target = ResolveOutputPath(path, error);
    if (!target) return false;
    const fs::path probe = TemporaryPathFor(*target);
    // O_EXCL never opens an existing file, so the unlink below removes only a probe created here.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // A file of that name left by an ended process of the same id proves the folder writable too;
    // the write itself replaces it.
    if (fd < 0 && errno == EEXIST) return true;
    if (fd < 0) {
        error = "cannot create a file beside " + target->string() + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace engine
