// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Assets.h"

#include <array>
#include <cmath>
#include <fstream>
#include <string_view>
#include <system_error>

namespace tv {

namespace {

// Finds picture and sound files under one folder and learns picture sizes from the first bytes of
// each PNG. header() reads a picture once and caches the result; imageSize() and loadable() answer
// from it, and drawnPath() uses both to decide whether a scaled copy may replace the 1x file.
// useLanguage() changes which file a name leads to, so it also empties the caches. The static and
// const lookups neither use those caches nor print anything.
constexpr Vec2 kFallbackSize{32, 32};

std::uint32_t bigEndian32(const unsigned char* p) {
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would
    // overflow when shifted by 24.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

enum class PngHeader { Good, Unreadable, TooLarge };

// Width and height from the IHDR chunk, which a valid PNG puts right after the signature.
PngHeader readPngSize(const std::filesystem::path& file, Vec2& size) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::ifstream in(file, std::ios::binary);
    // 8 bytes of signature, 4 of chunk length, 4 of chunk type at 12, then width at 16 and height
    // at 20. A shorter file fails the read.
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return PngHeader::Unreadable;
    if (!std::equal(std::begin(kSignature), std::end(kSignature), head.begin())) return PngHeader::Unreadable;
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return PngHeader::Unreadable;
    std::uint32_t w = bigEndian32(&head[16]), h = bigEndian32(&head[20]);
    if (w == 0 || h == 0) return PngHeader::Unreadable;
    if (w > Assets::kMaxPictureSide || h > Assets::kMaxPictureSide) return PngHeader::TooLarge;
    // Written only on success; after any other result the caller's size is unchanged.
    size = {static_cast<float>(w), static_cast<float>(h)};
    return PngHeader::Good;
}

bool holdsManifest(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "manifest.txt", ec);
}

}  // namespace

int pictureScaleFor(float pixelsPerPoint) {
    if (pixelsPerPoint <= 1.25f) return 1;
    // The small margin keeps a ratio of 2.25 in the 2x set when float rounding lands just above
    // it.
    if (pixelsPerPoint <= 2.25f + 1e-4f) return 2;
    return 3;
}

// For 1920 x 1080 the ratios are about 2.248 and 2.25, which gives about 2.249.
float pixelsPerPoint(float w, float h) { return std::sqrt(w / 854.f * (h / 480.f)); }

bool Assets::headerPromisesPicture(const std::filesystem::path& file) {
    Vec2 size;
    return readPngSize(file, size) == PngHeader::Good;
}

// Checks only that the file is there, not its header or its size, so drawnPath() may later settle
// on another one.
std::filesystem::path Assets::likelyDrawnPath(const std::string& name, int scale) const {
    std::error_code ec;
    std::filesystem::path scaled = scale > 1 ? dir_ / (std::to_string(scale) + "x") / name : dir_ / name;
    return std::filesystem::is_regular_file(scaled, ec) ? scaled : std::filesystem::path();
}

bool Assets::exists(const std::string& name) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(path(name), ec);
}

void Assets::useLanguage(const std::string& code) {
    language_ = code;
    localised_.clear();
    std::error_code ec;
    // With the error code, a language without a folder yields an empty loop instead of an
    // exception, and every name then leads to the shared files.
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / code, ec))
        if (entry.is_regular_file(ec)) localised_.insert(entry.path().filename().string());
    // Both caches are keyed by the bare name, so old entries could describe the previous
    // language's file.
    headers_.clear();
    scaledFits_.clear();
    ++languageChanges_;
}

// The returned reference points into the map: later lookups leave it valid, but useLanguage() ends
// its life.
const Assets::Header& Assets::header(const std::string& name) {
    auto it = headers_.find(name);
    if (it != headers_.end()) return it->second;
    Header h{kFallbackSize, false};
    switch (readPngSize(path(name), h.size)) {
        case PngHeader::Good: h.loadable = true; break;
        case PngHeader::Unreadable: console_.print("missing picture " + name); break;
        case PngHeader::TooLarge:
            console_.print("damaged picture " + name + ": larger than " + std::to_string(kMaxPictureSide) +
                           " pixels a side");
            break;
    }
    if (!h.loadable) h.size = kFallbackSize;
    return headers_[name] = h;  // a bad picture is reported once
}

std::filesystem::path Assets::drawnPath(const std::string& name, int scale) {
    // loadable() also reports a bad 1x file. Without a sound one there is no size to compare a
    // copy with.
    if (scale <= 1 || !loadable(name)) return path(name);
    const std::string set = std::to_string(scale) + "x";
    // A localised picture is sought only in its language's scaled folder, never in the shared one,
    // which could carry the wrong words.
    std::filesystem::path scaled = localised_.count(name) ? dir_ / set / language_ / name : dir_ / set / name;
    // The verdict is kept per name and scale, so the copy is read, and any misfit reported, only
    // once.
    auto [it, fresh] = scaledFits_.try_emplace({name, scale}, false);
    if (fresh) {
        Vec2 size, want = imageSize(name);
        // A 100 x 40 picture needs a 2x copy of exactly 200 x 80. Sides up to 8192 are exact in a
        // float, so equality is reliable.
        it->second = readPngSize(scaled, size) == PngHeader::Good && size.x == want.x * scale && size.y == want.y * scale;
        // A copy that doesn't exist is no fault and falls back silently.
        if (!it->second && std::filesystem::exists(scaled))
            console_.print("picture " + scaled.string() + " does not fit its 1x size: the 1x one is drawn");
    }
    return it->second ? scaled : path(name);
}

Vec2 Assets::imageSize(const std::string& name) { return header(name).size; }

bool Assets::loadable(const std::string& name) { return header(name).loadable; }

Assets::Census Assets::census(const std::filesystem::path& dir, std::span<const char* const> names) {
    Census c;
    std::error_code ec;
    for (const char* name : names) {
        const std::string_view n = name;
        // Any name without this ending counts as a picture.
        const bool sound = n.ends_with(".mp3");
        (sound ? c.sounds : c.pictures) += 1;
        if (!std::filesystem::is_regular_file(dir / name, ec)) (sound ? c.soundsMissing : c.picturesMissing) += 1;
    }
    return c;
}

std::filesystem::path Assets::locate(const std::filesystem::path& executable) {
    std::error_code ec;
    std::filesystem::path exe = executable;
    // A bare program name, as when started through the search path, doesn't tell its folder; on
    // Linux this link does.
    if (exe.empty() || !exe.has_parent_path()) exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::filesystem::path dir = std::filesystem::weakly_canonical(std::filesystem::absolute(exe, ec), ec).parent_path();
    const std::filesystem::path candidates[] = {
        dir / "assets",                   // beside the executable (the build tree puts the game here)
        dir / ".." / "assets",            // the build tree, for programs in a subfolder such as tests/
        dir / ".." / "share" / "tarvoss",  // an installed game
        dir / ".." / "share" / "games" / "tarvoss",  // the Debian package: /usr/games and /usr/share/games
    };
    for (const auto& c : candidates)
        if (holdsManifest(c)) return std::filesystem::weakly_canonical(c, ec);
    // Without a manifest anywhere the caller still gets a path, which may not exist.
    return candidates[0];
}

}  // namespace tv
