// Value files in the documents folder. A write never leaves half a file behind: the text goes
// to a temporary file beside the target, is flushed to disk, and is renamed over the old one.
#include "platform/Documents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace tv {

namespace fs = std::filesystem;

namespace {

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the temporary file and closes it; false on any failure.
bool writeTemp(const fs::path& tmp, const std::string& text) {
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    return ok;
}

// The rename is only durable once the folder's entry is on disk too; failing here loses nothing.
void syncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

Documents::Documents(fs::path dir) : dir_(std::move(dir)) {}

bool Documents::prepare() {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec || !fs::is_directory(dir_, ec)) return false;
    return ::access(dir_.c_str(), W_OK | X_OK) == 0;
}

std::optional<std::string> Documents::read(const std::string& name, std::size_t maxBytes) const {
    if (name.empty()) return std::nullopt;
    int fd = ::open((dir_ / name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    char buf[4096];
    bool failed = false;
    while (text.size() <= maxBytes) {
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

bool Documents::write(const std::string& name, const std::string& text) const {
    if (name.empty()) return false;
    const fs::path target = dir_ / name;
    const fs::path tmp = dir_ / (name + ".tmp-" + std::to_string(::getpid()));
    if (!writeTemp(tmp, text) || ::rename(tmp.c_str(), target.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    syncFolder(dir_);
    return true;
}

bool Documents::exists(const std::string& name) const {
    std::error_code ec;
    return !name.empty() && fs::is_regular_file(dir_ / name, ec);
}

bool Documents::rename(const std::string& from, const std::string& to) const {
    if (from.empty() || to.empty()) return false;
    std::error_code ec;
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
    for (fs::directory_iterator it(dir_ / subfolder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

fs::path Documents::defaultDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "tarvoss";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "tarvoss";
    return fs::path(".") / "tarvoss-data";
}

}  // namespace tv
