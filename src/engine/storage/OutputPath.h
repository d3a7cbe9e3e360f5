#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Where the files that the game writes on request (a report, a ball trace, a screenshot, a maze
// picture) may go. Such a file replaces only a regular file or takes a new name: a device, a folder,
// a pipe or a socket at that name is never replaced (as root, `/dev/null` would otherwise become a
// file), and a symbolic link is followed, so that its target is written and the link stays.
namespace engine {

// The path to write instead of `path`: `path` itself when it names a regular file or nothing yet, or
// the file that a symbolic link leads to (through up to 40 links; a dangling one names the new file).
// Nothing, with the reason in `error`, when the final name is anything other than a regular file,
// when no file name is given, or when the folder it would go in is missing or not a folder.
std::optional<std::filesystem::path> ResolveOutputPath(const std::filesystem::path& path, std::string& error);

// ResolveOutputPath, then proof that a file can be created beside the final name (this process's
// temporary name for it is created and removed again): for checking an output before a long run
// instead of after it. False with the reason in `error`.
bool CheckOutputPath(const std::filesystem::path& path, std::string& error);

}  // namespace engine
