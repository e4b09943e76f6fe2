#pragma once
// The app's private documents folder. Writes go to a temporary file that is renamed over the
// old one, so an interrupted write leaves the old value or the new one, never half of one.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tv {

class Documents {
public:
    explicit Documents(std::filesystem::path dir);
    const std::filesystem::path& dir() const { return dir_; }
    // Creates the folder if it is missing; false (and one warning from the caller) if it can't.
    bool prepare();
    // nullopt: missing, unreadable or longer than maxBytes. Names may lead into a subfolder.
    std::optional<std::string> read(const std::string& name, std::size_t maxBytes = kMaxFileBytes) const;
    bool write(const std::string& name, const std::string& text) const;
    bool exists(const std::string& name) const;
    // Moves a file (within the folder, at once: it is found at one name or the other).
    bool rename(const std::string& from, const std::string& to) const;
    bool remove(const std::string& name) const;
    // The names of the files in a subfolder (created when missing), sorted.
    std::vector<std::string> list(const std::string& subfolder) const;

    static constexpr std::size_t kMaxFileBytes = 1 << 16;  // a value file is a few bytes

    // $XDG_DATA_HOME/tarvoss, else ~/.local/share/tarvoss, else ./tarvoss-data.
    static std::filesystem::path defaultDir();

private:
    std::filesystem::path dir_;
};

}  // namespace tv
