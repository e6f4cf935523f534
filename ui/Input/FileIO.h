#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/** File access for the folders the user and other programs can fill: preset folders and the settings folder.

    Reading opens only regular files: a FIFO, a device or a socket named like a preset would block or have side
    effects when opened. The kind is checked before opening, and again on the open descriptor (opened without
    blocking) so that a file swapped in between is caught too. Writing replaces a file only after the new content
    is known to be on the disk, so a full disk or an interrupted save leaves the old file as it was.

    Paths are byte strings as the file system spells them; names need not be valid UTF-8. Any thread but the audio
    thread (everything here does file I/O).
*/
namespace FileIO
{
enum class Kind
{
    regular,
    directory,
    other
};

struct Entry
{
    /** The name as the file system spells it. */
    std::string name;
    /** What the entry is, after following a symbolic link. */
    Kind kind = Kind::other;
};

/** folder + "/" + name. */
std::string childPath (const std::string& folder, std::string_view name);

/** The entries of folder, without "." and ".."; empty when it cannot be read. */
std::vector<Entry> listFolder (const std::string& folder);

/** Whether path names a regular file (following a symbolic link). */
bool isRegularFile (const std::string& path);

/** The content of path when it is a regular file of at most maxBytes; nothing otherwise. */
std::optional<std::string> readRegularFile (const std::string& path, std::size_t maxBytes);

/** Replaces target by bytes: they are written to a new temporary file in the same folder, flushed to the disk and
    checked for their full size before the temporary file is renamed over target. false, with target untouched and
    the temporary file removed, when any step fails. */
bool writeReplacing (const std::string& target, std::string_view bytes);

/** Whether name is one of the temporary files writeReplacing makes (or older versions made): ".saving*.tmp". */
bool isSavingTemporary (std::string_view name);

/** Deletes the regular files in folder whose names isOurs accepts and that were last changed at least minimumAge
    ago (a younger one may belong to a save running in another instance). Returns how many were deleted. */
int removeStaleFiles (const std::string& folder, const std::function<bool (std::string_view)>& isOurs,
                      std::chrono::seconds minimumAge);

/** How old a temporary file must be before start-up removes it. */
constexpr std::chrono::seconds staleAge{120};
} // namespace FileIO
