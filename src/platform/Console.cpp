// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Console.h"

#include <cstdio>

namespace tv {

void Console::print(const std::string& line) {
    if (echo) {
        std::fputs(line.c_str(), stderr);
        std::fputc('\n', stderr);
    }
    lines_.push_back(line);
    if (lines_.size() <= kKeep) return;
    // Drop a quarter at a time, so a long run doesn't shift the whole log on every line.
    const std::size_t drop = lines_.size() - kKeep + kKeep / 4;
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(drop));
    taken_ = taken_ > drop ? taken_ - drop : 0;
}

std::vector<std::string> Console::takeSinceLast() {
    if (taken_ > lines_.size()) taken_ = lines_.size();
    std::vector<std::string> fresh(lines_.begin() + static_cast<std::ptrdiff_t>(taken_), lines_.end());
    taken_ = lines_.size();
    return fresh;
}

}  // namespace tv
