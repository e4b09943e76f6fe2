// SPDX-License-Identifier: GPL-3.0-or-later
// Value files in the documents folder. A write never leaves half a file behind: the text goes
// to a temporary file beside the target, is flushed to disk, and is renamed over the old one.
#include "platform/Documents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/FileWrite.h"

namespace tv {

namespace fs = std::filesystem;

namespace {

// Stores small text files in one folder, dir_. Both write() and writeDefault() go through
// writeFile(), which fills a temporary file named after the target and this process and then
// renames it into place; its last argument decides whether anything is flushed. Reading goes
// through readRegularFile(), which checks the file type before and after opening.
// removeStaleTemporaries() takes the process id back out of temporary names to find leftovers.
// writeFile() creates no folders, so prepare() has to succeed before the first write.
constexpr const char* kTempMark = ".tmp-";

// Sharing the target's folder keeps the rename within one file system, and the process id keeps
// two running games off the same temporary file.
fs::path tempFor(const fs::path& target) { return target.string() + kTempMark + std::to_string(::getpid()); }

// The rename is only durable once the folder's entry is on disk too; failing here loses nothing.
void syncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Something stands at the path and it is not a regular file (a folder, a FIFO, a device ...).
bool holdsNonRegular(const fs::path& path) {
    // stat follows symbolic links, so a link is judged by what it points to; a missing path gives
    // false and the write may go on.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// The process id at the end of "NAME.tmp-PID", or 0 when the name is not of that form.
pid_t tempOwner(const std::string& entry, const std::string& name) {
    const std::string prefix = name + kTempMark;
    if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::string digits = entry.substr(prefix.size());
    // Nine digits at most keep the number within a 32-bit pid_t. For name "a.txt", the entry
    // "a.txt.tmp-412" gives 412, while "a.txt.tmp-41x" gives 0.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return static_cast<pid_t>(std::stol(digits));
}

// Signal 0 delivers nothing and just tests for the process. A failure other than ESRCH, such as
// EPERM, means it exists. This process's own id counts as gone, so cleaning up must not overlap a
// write of the same name.
bool processGone(pid_t pid) { return pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH); }

}  // namespace

Documents::Documents(fs::path dir) : dir_(std::move(dir)) {}

bool Documents::prepare() {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec || !fs::is_directory(dir_, ec)) return false;
    // Creating and renaming entries needs both write and search permission on the folder.
    return ::access(dir_.c_str(), W_OK | X_OK) == 0;
}

std::optional<std::string> Documents::read(const std::string& name, std::size_t maxBytes) const {
    if (name.empty()) return std::nullopt;
    return readRegularFile(dir_ / name, maxBytes);
}

std::optional<std::string> readRegularFile(const fs::path& file, std::size_t maxBytes) {
    struct stat before {};
    if (::stat(file.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) return std::nullopt;
    // Non-blocking, in case a FIFO took the file's place between the look and the open.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // The descriptor is checked again because the path may name something else by now than it did
    // at the first stat.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    char buf[1 << 16];
    bool failed = false;
    while (text.size() <= maxBytes) {
        // Asks for up to one byte past the limit, so a file that is too long shows itself without
        // being read whole. With maxBytes 10, an 11-byte file fills text to 11, which ends the
        // loop and is refused below.
        const std::size_t want = std::min(sizeof buf, maxBytes + 1 - text.size());
        ssize_t n = ::read(fd, buf, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (failed || text.size() > maxBytes) return std::nullopt;
    return text;
}

bool Documents::write(const std::string& name, const std::string& text, std::string* why) const {
    return writeFile(name, text, why, true);
}

bool Documents::writeDefault(const std::string& name, const std::string& text) const {
    return writeFile(name, text, nullptr, false);
}

bool Documents::writeFile(const std::string& name, const std::string& text, std::string* why, bool durable) const {
    std::string reason;
    // With a local string standing in for a null why, the failure branches below can assign
    // without testing it.
    if (!why) why = &reason;
    if (name.empty()) {
        *why = "no file name";
        return false;
    }
    const fs::path target = dir_ / name;
    // Checked first because a rename would replace a FIFO or device at the target.
    if (holdsNonRegular(target)) {
        *why = "something other than a file is in its place";
        return false;
    }
    const fs::path tmp = tempFor(target);
    if (!writeWholeFile(tmp, text, why, durable)) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Replaces the old file in one step, after writeWholeFile() has closed the new one; until then
    // the target is untouched.
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        *why = lastSystemError();
        ::unlink(tmp.c_str());
        return false;
    }
    if (durable) syncFolder(dir_);
    return true;
}

bool Documents::exists(const std::string& name) const {
    std::error_code ec;
    return !name.empty() && fs::is_regular_file(dir_ / name, ec);
}

std::optional<FileStamp> Documents::stamp(const std::string& name) const {
    struct stat st {};
    if (name.empty() || ::stat((dir_ / name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // Widened to 64 bits before multiplying: 2 s and 5 ns become 2000000005.
    auto ns = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return FileStamp{static_cast<std::uintmax_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim),
                     static_cast<std::uint64_t>(st.st_ino)};
}

bool Documents::rename(const std::string& from, const std::string& to) const {
    if (from.empty() || to.empty()) return false;
    std::error_code ec;
    // An error here is not examined, since the rename below then fails and reports it. A file
    // already at the new name is replaced.
    fs::create_directories((dir_ / to).parent_path(), ec);
    if (::rename((dir_ / from).c_str(), (dir_ / to).c_str()) != 0) return false;
    syncFolder(dir_);
    return true;
}

bool Documents::remove(const std::string& name) const {
    return !name.empty() && ::unlink((dir_ / name).c_str()) == 0;
}

std::vector<std::string> Documents::list(const std::string& subfolder) const {
    std::vector<std::string> names;
    std::error_code ec;
    fs::create_directories(dir_ / subfolder, ec);
    // The error_code overloads keep a folder that can't be read from throwing; the list then holds
    // the names found so far.
    for (fs::directory_iterator it(dir_ / subfolder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void Documents::removeStaleTemporaries(const std::string& name) const {
    if (name.empty()) return;
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        pid_t owner = tempOwner(entry, name);
        // Zero must be skipped before processGone(), because kill() takes 0 as the caller's whole
        // process group.
        if (owner <= 0 || !processGone(owner)) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(it->path().c_str());
    }
}

fs::path Documents::defaultDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, otherwise the folder would depend on where the game was
    // started.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "tarvoss";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "tarvoss";
    return fs::path(".") / "tarvoss-data";
}

}  // namespace tv
