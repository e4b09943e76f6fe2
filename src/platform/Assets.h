#pragma once
// Where the generated pictures and sounds are, and their sizes (read from the PNG header, so
// a size is known without decoding or a display).
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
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
    // Whether the PNG's header promises a picture the game can load: a readable file with a
    // valid header and no side above kMaxPictureSide. Asked before a picture is decoded.
    bool loadable(const std::string& name);

    // No picture of the game comes near this; a header claiming more is a damaged file, and
    // decoding it would cost gigabytes.
    static constexpr std::uint32_t kMaxPictureSide = 8192;

    // How many of the named pictures (".png") and sounds (".mp3") the folder lacks.
    struct Census {
        int pictures = 0, picturesMissing = 0;
        int sounds = 0, soundsMissing = 0;
        bool nothingThere() const { return picturesMissing == pictures && soundsMissing == sounds; }
    };
    static Census census(const std::filesystem::path& dir, std::span<const char* const> names);

    // Looks beside the executable, in the build's asset folder and under the installed
    // share/tarvoss; the first that holds a manifest wins.
    static std::filesystem::path locate(const std::filesystem::path& executable);

private:
    std::filesystem::path dir_;
    Console& console_;
    struct Header {
        Vec2 size;
        bool loadable = false;
    };
    const Header& header(const std::string& name);
    std::map<std::string, Header> headers_;
};

}  // namespace tv
