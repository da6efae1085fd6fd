// Data files are opened with O_NONBLOCK so that a named pipe in a file's place
// cannot stop the program, and checked with fstat before a byte is read.
#include "core/data_file.h"
#include "core/frontend_hooks.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int open_regular(const char* path, DataFileStatus* status) {
    *status = DATA_FILE_MISSING;
    if (!path || !path[0]) return -1;
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        *status = DATA_FILE_NOT_REGULAR;
        char text[PATH_PART_SIZE + 64];
        std::snprintf(text, sizeof text, "Not a regular file, not read: %s", path);
        port_message(3, 6, text);
        return -1;
    }
    // Reads of a regular file never wait; the flag goes for the stdio calls.
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    *status = DATA_FILE_OPENED;
    return fd;
}

}  // namespace

std::FILE* open_data_file(const char* path, DataFileStatus* status) {
    DataFileStatus local;
    DataFileStatus* s = status ? status : &local;
    int fd = open_regular(path, s);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        *s = DATA_FILE_MISSING;
    }
    return file;
}

DataFileStatus check_data_file(const char* path) {
    DataFileStatus status;
    int fd = open_regular(path, &status);
    if (fd >= 0) close(fd);
    return status;
}

namespace {

constexpr int MAX_LINK_HOPS = 16;

bool write_all(int fd, const uint8_t* data, size_t length) {
    while (length > 0) {
        ssize_t written = write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

bool fits(int n, size_t size) { return n >= 0 && static_cast<size_t>(n) < size; }

}  // namespace

bool resolve_data_file_path(const char* path, char* out, size_t size) {
    if (!fits(std::snprintf(out, size, "%s", path), size)) return false;
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        struct stat info;
        if (lstat(out, &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        char target[PATH_PART_SIZE];
        ssize_t n = readlink(out, target, sizeof target - 1);
        if (n < 0) return true;
        target[n] = 0;
        if (target[0] == '/') {
            if (!fits(std::snprintf(out, size, "%s", target), size)) return false;
            continue;
        }
        // A relative target is relative to the link's own folder.
        char* slash = std::strrchr(out, '/');
        char folder[PATH_PART_SIZE];
        int kept = slash ? static_cast<int>(slash - out) : 0;
        if (slash)
            std::snprintf(folder, sizeof folder, "%.*s/", kept, out);
        else
            folder[0] = 0;
        if (!fits(std::snprintf(out, size, "%s%s", folder, target), size)) return false;
    }
    return true;
}

bool write_data_file(const char* path, const uint8_t* data, size_t length) {
    char target[PATH_PART_SIZE];
    char temporary[PATH_PART_SIZE + 8];
    if (!resolve_data_file_path(path, target, sizeof target)) return false;
    if (!fits(std::snprintf(temporary, sizeof temporary, "%s.tmp", target), sizeof temporary)) return false;
    // A file or link that an earlier failure left under the temporary name
    // goes first (a folder there stays, and the save fails); the file is then
    // created new, never opened through a pipe or link.
    unlink(temporary);
    int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = write_all(fd, data, length);
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (ok) ok = std::rename(temporary, target) == 0;
    if (!ok) std::remove(temporary);
    return ok;
}
