// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the benchmark programs share: a fresh documents folder of their own.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bench_support {

inline std::filesystem::path tempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvoss-bench-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return std::filesystem::temp_directory_path();
    return buf.data();
}

}  // namespace bench_support
