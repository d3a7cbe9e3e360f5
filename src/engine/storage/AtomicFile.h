#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Whole-file writes that a crash, a full disk or a second process on the same folder cannot tear.
//
// WriteFileAtomically writes the data to a temporary file beside the target, named
// `<target>.tmp.<process id>` so that two processes writing the same target never share (or delete)
// each other's temporary file; it checks every write, flushes the file to the disk, renames it over
// the target and flushes the folder. On any failure the target is untouched, the temporary file is
// removed and `error` says what failed. Nothing here throws. The target is first resolved by
// ResolveOutputPath (OutputPath.h): a symbolic link's target is written beside it and the link
// kept, and a name that holds anything other than a regular file (a device, a folder) is refused.
namespace engine {

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view data, std::string& error);

// The temporary name this process uses for `target`.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);

// Removes the temporary files of `target` that no live process is writing: the ones named after a
// process that has ended (or after this process, which has not started writing yet), and the plain
// `<target>.tmp` of older versions. Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::filesystem::path& target);

// Moves `source` to the first free name of `<base>`, `<base>.2`, `<base>.3`, ... without ever
// replacing an existing file; returns the name used, or an empty path (with `error` set) when the
// file could not be moved.
std::filesystem::path MoveAsideWithoutReplacing(const std::filesystem::path& source,
                                                const std::filesystem::path& base, std::string& error);

// Writes `data` as a new file under the first free name of `<base>`, `<base>.2`, ... (never
// replacing one); returns the name used, or an empty path with `error` set.
std::filesystem::path WriteNewFileBeside(const std::filesystem::path& base, std::string_view data,
                                         std::string& error);

}  // namespace engine
