// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scratch folders and whole files, for tests that prepare or read what the game keeps on disk.
#include <filesystem>
#include <string>

namespace testing_support {

std::filesystem::path makeTempDir(const std::string& tag);
// The whole content of a file; empty when it can't be read.
std::string readFile(const std::filesystem::path& file);
// Replaces the file's content with text, byte for byte.
void writeFile(const std::filesystem::path& file, const std::string& text);

}  // namespace testing_support
