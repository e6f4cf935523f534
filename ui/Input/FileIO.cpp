/*
 * POSIX file helpers for a store of files. They list a folder with each entry's kind, read a
 * regular file within a size limit, and replace a file by writing a temporary file beside it and
 * renaming it over the target. The temporary names that writeReplacing makes are ones that
 * isSavingTemporary accepts. Passing that test to removeStaleFiles therefore sweeps up temporaries
 * left by failed saves once they are old enough. Descriptor closes its descriptor at scope exit on
 * every path.
 */
#include "FileIO.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** Closes a descriptor when it goes out of scope. */
class Descriptor
{
public:
    explicit Descriptor (int descriptor) noexcept : fd (descriptor) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;

    int get() const noexcept { return fd; }
    /** Closes now and reports whether the close succeeded (a late write error can show up here). */
    bool close() noexcept
    {
        const int result = ::close (fd);
        // Marked closed so the destructor does not close it again.
        fd = -1;
        return result == 0;
    }

private:
    int fd;
};

// Loops because write may take only part of the buffer: 10 bytes taken as 6 then 4 give true. An
// interrupted call is retried; an error or a zero-byte write fails.
bool writeAll (int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const auto n = ::write (fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t> (n);
    }
    return true;
}

// "a/b/c" gives "a/b", "/c" gives "/", a bare name gives ".".
std::string parentOf (const std::string& path)
{
    const auto slash = path.find_last_of ('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr (0, slash);
}

// Twelve hex characters, four from each of three draws of the random device, lowest bits first;
// only the low 16 bits of each draw are used.
std::string randomSuffix()
{
    static constexpr char digits[] = "0123456789abcdef";
    std::random_device source;
    std::string suffix;
    for (int i = 0; i < 3; ++i)
    {
        auto value = source();
        for (int k = 0; k < 4; ++k, value >>= 4)
            suffix += digits[value & 0xf];
    }
    return suffix;
}

/** Flushes a folder's entries (a rename) to the disk; a file system that cannot do so is no failure. */
void syncFolder (const std::string& folder)
{
    const Descriptor fd (::open (folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync (fd.get());
}
} // namespace

namespace FileIO
{
std::string childPath (const std::string& folder, std::string_view name)
{
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    path.append (name);
    return path;
}

// Entries come unsorted, in readdir order. A folder that cannot be opened gives an empty list, the
// same as an empty folder.
std::vector<Entry> listFolder (const std::string& folder)
{
    std::vector<Entry> entries;
    DIR* directory = ::opendir (folder.c_str());
    if (directory == nullptr)
        return entries;

    while (const auto* item = ::readdir (directory))
    {
        const std::string_view name (item->d_name);
        if (name == "." || name == "..")
            continue;
        Entry entry{std::string (name), Kind::other};
        switch (item->d_type)
        {
        case DT_REG:
            entry.kind = Kind::regular;
            break;
        case DT_DIR:
            entry.kind = Kind::directory;
            break;
        // stat follows the link, so a link to a file counts as regular and a broken link stays
        // other.
        case DT_LNK:
        case DT_UNKNOWN:
        {
            // stat only looks: it never opens what the link names.
            struct stat info
            {
            };
            if (::stat (childPath (folder, name).c_str(), &info) == 0)
                entry.kind =
                    S_ISREG (info.st_mode) ? Kind::regular : (S_ISDIR (info.st_mode) ? Kind::directory : Kind::other);
            break;
        }
        default:
            break;
        }
        entries.push_back (std::move (entry));
    }
    ::closedir (directory);
    return entries;
}

bool isRegularFile (const std::string& path)
{
    struct stat info
    {
    };
    return ::stat (path.c_str(), &info) == 0 && S_ISREG (info.st_mode);
}

// The file is looked at by path, then opened, and the opened file must have the same device and
// inode and still be within the limit, so a file swapped in between is refused.
std::optional<std::string> readRegularFile (const std::string& path, std::size_t maxBytes)
{
    struct stat before
    {
    };
    if (::stat (path.c_str(), &before) != 0 || ! S_ISREG (before.st_mode) ||
        static_cast<std::uint64_t> (before.st_size) > maxBytes)
        return std::nullopt;

    // Without blocking: should a FIFO have taken the file's place since the look above, the open returns at once.
    const Descriptor fd (::open (path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return std::nullopt;
    struct stat opened
    {
    };
    if (::fstat (fd.get(), &opened) != 0 || ! S_ISREG (opened.st_mode) || opened.st_dev != before.st_dev ||
        opened.st_ino != before.st_ino || static_cast<std::uint64_t> (opened.st_size) > maxBytes)
        return std::nullopt;

    // The file may still grow while it is read: one byte more than allowed shows that it is too big.
    std::string content (static_cast<std::size_t> (opened.st_size) + 1, '\0');
    std::size_t done = 0;
    for (;;)
    {
        if (done == content.size())
        {
            if (content.size() > maxBytes)
                return std::nullopt;
            // With maxBytes 100 and a 40-byte file that grows, the 41-byte buffer becomes 82, then
            // 101; once all 101 bytes are filled, the read returns nothing.
            content.resize (std::min (content.size() * 2, maxBytes + 1));
        }
        const auto n = ::read (fd.get(), content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        done += static_cast<std::size_t> (n);
    }
    if (done > maxBytes)
        return std::nullopt;
    content.resize (done);
    return content;
}

// The temporary file lives in the target's own folder, so the rename stays on one file system. A
// reader then sees either the old content or the new.
bool writeReplacing (const std::string& target, std::string_view bytes)
{
    const auto folder = parentOf (target);
    std::string temporary;
    int descriptor = -1;
    // Only a name collision leads to another of the 16 tries; any other open error fails at once.
    for (int attempt = 0; attempt < 16 && descriptor < 0; ++attempt)
    {
        // A fresh random name, created exclusively: instances in other processes may save into the same folder.
        temporary = childPath (folder, ".saving-" + randomSuffix() + ".tmp");
        descriptor = ::open (temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST)
            return false;
    }
    if (descriptor < 0)
        return false;

    Descriptor fd (descriptor);
    struct stat written
    {
    };
    bool ok = writeAll (fd.get(), bytes) && ::fsync (fd.get()) == 0 && ::fstat (fd.get(), &written) == 0 &&
              static_cast<std::uint64_t> (written.st_size) == bytes.size();
    // close is evaluated first, so it runs even after an earlier failure and its error still
    // counts.
    ok = fd.close() && ok;
    ok = ok && ::rename (temporary.c_str(), target.c_str()) == 0;
    // On failure the temporary file goes and the target is left as it was.
    if (! ok)
    {
        ::unlink (temporary.c_str());
        return false;
    }
    syncFolder (folder);
    return true;
}

// ".saving-0a1b2c3d4e5f.tmp" matches, and so does ".saving.tmp", the shortest match at 11
// characters.
bool isSavingTemporary (std::string_view name)
{
    constexpr std::string_view prefix = ".saving";
    constexpr std::string_view suffix = ".tmp";
    return name.size() >= prefix.size() + suffix.size() && name.substr (0, prefix.size()) == prefix &&
           name.substr (name.size() - suffix.size()) == suffix;
}

// Only removals that succeed are counted. With minimumAge of one hour, a file modified ten minutes
// ago is kept, since another instance may still be writing it.
int removeStaleFiles (const std::string& folder, const std::function<bool (std::string_view)>& isOurs,
                      std::chrono::seconds minimumAge)
{
    int removed = 0;
    const auto now = std::time (nullptr);
    for (const auto& entry : listFolder (folder))
    {
        if (! isOurs (entry.name))
            continue;
        const auto path = childPath (folder, entry.name);
        struct stat info
        {
        };
        // lstat: a link named like a temporary file is not ours to follow.
        if (::lstat (path.c_str(), &info) != 0 || ! S_ISREG (info.st_mode) ||
            now - info.st_mtime < static_cast<std::time_t> (minimumAge.count()))
            continue;
        if (::unlink (path.c_str()) == 0)
            ++removed;
    }
    return removed;
}
} // namespace FileIO
