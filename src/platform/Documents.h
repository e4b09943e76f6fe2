// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The app's private documents folder. Writes go to a temporary file that is renamed over the
// old one, so an interrupted write leaves the old value or the new one, never half of one.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tv {

// Enough of a file's state to tell, without reading it, that it changed: a write in place moves
// its times, one renamed over it is another inode.
struct FileStamp {
    std::uintmax_t size = 0;
    std::int64_t modifiedNs = 0, changedNs = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

// A regular file's whole text; nullopt when it is missing, unreadable, longer than maxBytes, or
// no regular file (a FIFO, a socket or a device is never opened, so it can't hold the game up).
std::optional<std::string> readRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

class Documents {
public:
    explicit Documents(std::filesystem::path dir);
    const std::filesystem::path& dir() const { return dir_; }
    // Creates the folder if it is missing; false (and one warning from the caller) if it can't.
    bool prepare();
    // As readRegularFile. Names may lead into a subfolder.
    std::optional<std::string> read(const std::string& name, std::size_t maxBytes = kMaxFileBytes) const;
    // False, with the reason in *why, when the text did not reach the disk; the old file is then
    // left whole. Something other than a regular file in the file's place is left untouched.
    bool write(const std::string& name, const std::string& text, std::string* why = nullptr) const;
    // A default value put in place of a missing file: written the same way but not waited for
    // on the disk (seven of them on a first start cost the first frame their flushes). Lost in a
    // crash, the file is missing again or empty, and reads as the same default.
    bool writeDefault(const std::string& name, const std::string& text) const;
    // Removes what a save killed mid-write left beside the file: "NAME.tmp-PID" from a process
    // that is gone. Nothing else is touched, not even a temporary file of a game still running.
    void removeStaleTemporaries(const std::string& name) const;
    bool exists(const std::string& name) const;
    // The regular file's stamp; nothing when it is missing or no regular file.
    std::optional<FileStamp> stamp(const std::string& name) const;
    // Moves a file (within the folder, at once: it is found at one name or the other).
    bool rename(const std::string& from, const std::string& to) const;
    bool remove(const std::string& name) const;
    // The names of the files in a subfolder (created when missing), sorted.
    std::vector<std::string> list(const std::string& subfolder) const;

    static constexpr std::size_t kMaxFileBytes = 1 << 16;  // a value file is a few bytes

    // $XDG_DATA_HOME/tarvoss, else ~/.local/share/tarvoss, else ./tarvoss-data.
    static std::filesystem::path defaultDir();

private:
    bool writeFile(const std::string& name, const std::string& text, std::string* why, bool durable) const;

    std::filesystem::path dir_;
};

}  // namespace tv
