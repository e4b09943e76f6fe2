// SPDX-License-Identifier: GPL-3.0-or-later
#include "Output.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace assetgen {

// Writes assets into one directory and collects a record of each for the manifest. picture, sheet
// and sound save their file first and record it afterwards, so a save that throws leaves no entry.
// records_ is shared by the threads and is touched only under mutex_. writeManifest lists what has
// been recorded by then, so call it once all jobs are done.
void Output::picture(const std::string& name, Image& image) {
    image.savePng((dir_ / name).string());
    std::string w = std::to_string(image.width()), h = std::to_string(image.height());
    // Width and height are scaled to the file's pixels while the frame texts stay at 1x: an 854 x
    // 480 picture at scale 2 is listed as 1708 960 854 480 1.
    record({name, image.width() * scale_, image.height() * scale_, w, h, 1});
}

void Output::sheet(const std::string& name, Image& image, const SheetLayout& layout) {
    image.savePng((dir_ / name).string());
    record({name, image.width() * scale_, image.height() * scale_, layout.frameWidthText, layout.frameHeightText,
            layout.frames});
}

void Output::sound(const std::string& name, const std::vector<std::uint8_t>& mp3, int durationMs) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(mp3.data()), std::streamsize(mp3.size()));
    // Catches a failed open as well, since the stream then stays in its failed state and writes
    // nothing.
    if (!out) throw std::runtime_error("cannot write " + name);
    record({name, 0, 0, "0", "0", 0, durationMs});
}

void Output::record(AssetRecord r) {
    // Only the append is locked; the files themselves are written outside the lock, so jobs do not
    // wait for each other's output.
    std::lock_guard<std::mutex> lock(mutex_);
    records_.push_back(std::move(r));
}

std::size_t Output::count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_.size();
}

void Output::writeManifest() const {
    std::vector<AssetRecord> sorted;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Sorting a copy leaves the records in their own order and frees the lock before the slow
        // file output.
        sorted = records_;
    }
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    std::ofstream out(dir_ / "manifest.txt");
    out << "# Tarvoss assets, one per line: name width height frameWidth frameHeight frames [durationMs]\n"
           "# Pictures: width and height in pixels. A still picture has frameWidth = width, frameHeight = height\n"
           "# and 1 frame. A sprite sheet is a grid of frames filled row by row from the top left, with\n"
           "# columns = round(width / frameWidth); frame sizes may be fractional, and frame i in column c,\n"
           "# row r spans x in [round(c*frameWidth), round((c+1)*frameWidth)), y likewise.\n"
           "# Sounds (MP3, 44.1 kHz): width, height, frame sizes and frames are 0; the 7th column is the\n"
           "# duration in milliseconds. Lines starting with # are comments.\n";
    if (scale_ > 1)
        out << "# Drawn at " << scale_ << "x: width and height are the file's pixels, " << scale_
            << " times the 1x picture's; frame sizes are\n# the 1x ones, and each frame spans " << scale_
            << " times its 1x rectangle, so the grid is whole frames at every scale.\n";
    for (const auto& r : sorted) {
        out << r.name << ' ' << r.width << ' ' << r.height << ' ' << r.frameWidth << ' ' << r.frameHeight << ' '
            << r.frames;
        // Pictures keep the default of -1 and get no seventh column; a sound of 0 ms still gets
        // one.
        if (r.durationMs >= 0) out << ' ' << r.durationMs;
        out << '\n';
    }
    // Stream errors persist, so this one test covers the open and the writes before it.
    if (!out) throw std::runtime_error("cannot write manifest.txt");
}

}  // namespace assetgen
