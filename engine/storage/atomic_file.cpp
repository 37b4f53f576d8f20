/*
 * New content is written under a temporary name and takes the final one in a single rename, so a
 * reader finds the old file or the whole new one. The first step that fails supplies the reason.
 * Cleanup matches leftovers by the same name pattern, so it must not run during a write to that
 * path: the live temporary file would match too.
 */
#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine {

namespace {

std::string failed(const char* step) {
    return std::string(step) + ": " + std::strerror(errno);
}

std::filesystem::path folderOf(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// One write may take less than asked: if 4 of 10 bytes go out, the loop continues with the other
// 6.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

std::string atomicTempPrefix(const std::string& path) {
    return path + ".tmp.";
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& why) {
    const std::filesystem::path folder = folderOf(path);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec); // an existing folder is no error

    // Placed beside the target because rename cannot cross file systems.
    std::string pattern = atomicTempPrefix(path) + "XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        why = failed("creating the temporary file");
        return false;
    }
    bool ok = writeAll(fd, bytes);
    if (!ok) why = failed("write");
    // Without this, a crash after the rename could leave the final name on a file whose bytes
    // never reached the disk.
    if (ok && ::fsync(fd) != 0) {
        why = failed("fsync");
        ok = false;
    }
    // The close comes first in the condition so that the descriptor is released even after a
    // failed write.
    if (::close(fd) != 0 && ok) {
        why = failed("close");
        ok = false;
    }
    if (ok && ::rename(temp.data(), path.c_str()) != 0) {
        why = failed("rename");
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.data());
        return false;
    }
    // The rename is only durable once the folder's entry is on disk too. Some file systems
    // cannot fsync a folder (EINVAL); the file itself is already safe there.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename has happened, so false from here on means the new content is in place but may not
    // survive a power loss.
    if (dir < 0) {
        why = failed("opening the folder to fsync it");
        return false;
    }
    const bool synced = ::fsync(dir) == 0 || errno == EINVAL;
    if (!synced) why = failed("fsync of the folder");
    ::close(dir);
    return synced;
}

void removeStaleAtomicTemps(const std::string& path) {
    const std::filesystem::path folder = folderOf(path);
    const std::string prefix = std::filesystem::path(atomicTempPrefix(path)).filename().string();
    std::error_code ec;
    std::vector<std::filesystem::path> stale;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // mkstemp adds exactly six characters.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            stale.push_back(it->path());
        }
    }
    // Removed after the walk, since it is unspecified whether a directory iterator notices changes
    // made meanwhile.
    for (const auto& p : stale)
        std::filesystem::remove(p, ec);
}

} // namespace engine
