// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the generated pictures and sounds are, and their sizes (read from the PNG header, so
// a size is known without decoding or a display).
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <utility>
#include <span>
#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/Geometry.h"

namespace tv {

// Which set of pictures suits a screen of this many pixels per logical pixel (the geometric
// mean of its two ratios to 854 x 480): up to 1.25 the 1x set, up to 2.25 the 2x set (so
// 1920 x 1080 takes 2x), above that 3x. Each set is the nearest that is never magnified by more
// than a quarter, nor shrunk by more than a third.
int pictureScaleFor(float pixelsPerPoint);

// Pixels per logical pixel of a screen of w x h pixels: the geometric mean of its two ratios to
// 854 x 480.
float pixelsPerPoint(float w, float h);

class Assets {
public:
    Assets(std::filesystem::path dir, Console& console) : dir_(std::move(dir)), console_(console) {}
    const std::filesystem::path& dir() const { return dir_; }
    // A picture with words on it is drawn once per language, into a folder named by the
    // language's code (de/btnHelp.png); the others are shared by all languages.
    std::filesystem::path path(const std::string& name) const {
        return localised_.count(name) ? dir_ / language_ / name : dir_ / name;
    }
    // The file to load for a picture on a screen of `scale` (1, 2 or 3) pixels per logical pixel:
    // the copy drawn at that scale (2x/NAME, 2x/de/NAME), where it is there, sound and exactly
    // `scale` times the picture's size; else the 1x file. Sizes stay those of the 1x file.
    std::filesystem::path drawnPath(const std::string& name, int scale);
    // Looks for the pictures of this language ("en" is the folder itself). Each change counts
    // up languageChanges(), so that whoever keeps loaded pictures knows to load them again.
    void useLanguage(const std::string& code);
    int languageChanges() const { return languageChanges_; }
    bool exists(const std::string& name) const;
    // Pixel size of a PNG; a missing or broken file gives 32 x 32 and one console warning.
    Vec2 imageSize(const std::string& name);
    // Whether the PNG's header promises a picture the game can load: a readable file with a
    // valid header and no side above kMaxPictureSide. Asked before a picture is decoded.
    bool loadable(const std::string& name);
    // Pictures a screen will show later, to be decoded by whoever draws at its next frame: a
    // moment when a slow frame is expected anyway (a battle opening), rather than the moment
    // they appear (a turn's hand-over).
    void prepare(const std::string& name) { prepared_.push_back(name); }
    std::vector<std::string> takePrepared() { return std::exchange(prepared_, {}); }

    // No picture of the game comes near this; a header claiming more is a damaged file, and
    // decoding it would cost gigabytes.
    static constexpr std::uint32_t kMaxPictureSide = 8192;

    // How many of the named pictures (".png") and sounds (".mp3") the folder lacks.
    struct Census {
        int pictures = 0, picturesMissing = 0;
        int sounds = 0, soundsMissing = 0;
        bool nothingThere() const { return picturesMissing == pictures && soundsMissing == sounds; }
    };
    // Whether the PNG's header promises a picture within kMaxPictureSide, read quietly: for
    // decoding ahead, before anyone asked for the picture.
    static bool headerPromisesPicture(const std::filesystem::path& file);
    // The file a picture would be loaded from on a screen of `scale` before any language is
    // chosen, "" when there is none.
    std::filesystem::path likelyDrawnPath(const std::string& name, int scale) const;

    static Census census(const std::filesystem::path& dir, std::span<const char* const> names);

    // Looks beside the executable, in the build's asset folder and under the installed
    // share/tarvoss (share/games/tarvoss in the Debian package); the first that holds a
    // manifest wins.
    static std::filesystem::path locate(const std::filesystem::path& executable);

private:
    std::filesystem::path dir_;
    Console& console_;
    std::string language_;
    std::set<std::string> localised_;
    int languageChanges_ = 0;
    std::vector<std::string> prepared_;
    struct Header {
        Vec2 size;
        bool loadable = false;
    };
    const Header& header(const std::string& name);
    std::map<std::string, Header> headers_;
    std::map<std::pair<std::string, int>, bool> scaledFits_;  // whether a 2x/3x copy may be loaded
};

}  // namespace tv
