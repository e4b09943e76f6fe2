// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where generated assets go, and the manifest that lists them.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "Canvas.h"
#include "PoFile.h"
#include "Sheet.h"

namespace assetgen {

struct AssetRecord {
    std::string name;
    int width = 0, height = 0;
    std::string frameWidth, frameHeight;
    int frames = 0;
    int durationMs = -1;  // sounds only
};

class Output {
public:
    explicit Output(std::filesystem::path dir, Words words = {}, int scale = 1)
        : dir_(std::move(dir)), words_(std::move(words)), scale_(scale) {}
    int scale() const { return scale_; }

    // The words drawn into a picture, in the language this output is for.
    std::string word(const std::string& english) const { return words_(english); }

    void picture(const std::string& name, Image& image);
    void sheet(const std::string& name, Image& image, const SheetLayout& layout);
    void sound(const std::string& name, const std::vector<std::uint8_t>& mp3, int durationMs);
    // Sorted by name so that the file is the same whatever order the threads finished in.
    void writeManifest() const;
    std::size_t count() const;

private:
    void record(AssetRecord r);

    std::filesystem::path dir_;
    Words words_;
    int scale_;
    mutable std::mutex mutex_;
    std::vector<AssetRecord> records_;
};

}  // namespace assetgen
