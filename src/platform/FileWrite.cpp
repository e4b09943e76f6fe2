// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tv {

namespace {

// Writes a byte range to a path in one pass: open and truncate, write until nothing is left, flush
// if asked, close. writeWholeFile() reports success after all of these succeed; otherwise it
// passes on the first failure's reason and clears away the partial file.
bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so one is supplied for the caller's message.
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Pipes and terminals cannot be flushed to a disk; for them the write itself is the answer.
bool flushToDisk(int fd) { return ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP; }

// lstat doesn't follow links, so a device or a symbolic link at the path is kept.
void removeIfRegular(const std::filesystem::path& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(file.c_str());
}

}  // namespace

std::string lastSystemError() { return std::strerror(errno); }

bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string* why, bool flush) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (why) *why = lastSystemError();
        return false;
    }
    bool ok = writeAll(fd, bytes) && (!flush || flushToDisk(fd));
    // Saved at once, because close() may overwrite errno.
    int failure = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok) return true;
    if (why) *why = std::strerror(failure);
    removeIfRegular(file);
    return false;
}

}  // namespace tv
