// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The debug console: short status lines no player sees. Kept for the driver's dump and tests,
// echoed to standard error with --console.
#include <string>
#include <vector>

namespace tv {

class Console {
public:
    void print(const std::string& line);
    bool echo = false;
    const std::vector<std::string>& lines() const { return lines_; }
    std::vector<std::string> takeSinceLast();  // lines since the last call
    void clear() { lines_.clear(); taken_ = 0; }

private:
    std::vector<std::string> lines_;
    std::size_t taken_ = 0;
    static constexpr std::size_t kKeep = 20000;  // older lines are dropped
};

}  // namespace tv
