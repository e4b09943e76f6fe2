#pragma once
// Where the generated pictures and sounds are, and their sizes (read from the PNG header, so
// a size is known without decoding or a display).
#include <filesystem>
#include <map>
#include <string>

#include "platform/Console.h"
#include "platform/Geometry.h"

namespace tv {

class Assets {
public:
    Assets(std::filesystem::path dir, Console& console) : dir_(std::move(dir)), console_(console) {}
    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path path(const std::string& name) const { return dir_ / name; }
    bool exists(const std::string& name) const;
    // Pixel size of a PNG; a missing or broken file gives 32 x 32 and one console warning.
    Vec2 imageSize(const std::string& name);

    // Looks beside the executable, in the build's asset folder and under the installed
    // share/tarvoss (share/games/tarvoss in the Debian package); the first that holds a
    // manifest wins.
    static std::filesystem::path locate(const std::filesystem::path& executable);

private:
    std::filesystem::path dir_;
    Console& console_;
    std::map<std::string, Vec2> sizes_;
};

}  // namespace tv
