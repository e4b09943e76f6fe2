// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ValueFiles.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/Game.h"

namespace tarvoss {

void saveValue(Game& g, const std::string& file, const std::string& text) {
    std::string why;
    if (!g.pf.documents.write(file, text, &why))
        g.print("warning: " + file + " could not be saved (" + why + "); the value holds until the game ends");
}

std::string loadValue(Game& g, const std::string& file) {
    if (auto text = g.pf.documents.read(file)) return *text;
    // Only create the file when nothing stands in its place: a damaged or unreadable file is
    // left alone, so that a value saved in it is never thrown away by a read.
    std::error_code ec;
    if (!std::filesystem::exists(g.pf.documents.dir() / file, ec) && !ec) g.pf.documents.writeDefault(file, "-99");
    return "-99";
}

std::string formatValue(double value) {
    if (value == 0) value = 0;  // "-0" would read back fine, but "0" is what a person expects
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14g", value);
    return buf;
}

std::optional<double> parseValue(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    if (begin == end || end - begin > 64) return std::nullopt;
    std::string number = text.substr(begin, end - begin);
    char* stop = nullptr;
    double value = std::strtod(number.c_str(), &stop);
    if (stop != number.c_str() + number.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

double loadNumber(Game& g, const std::string& file, double fallback) {
    auto value = parseValue(loadValue(g, file));
    if (!value || *value == kNothingSaved) return fallback;
    return *value;
}

}  // namespace tarvoss
