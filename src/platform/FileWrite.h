// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a whole file and knowing whether it really got there: a full disk, a read-only place
// or /dev/full is a failure with its reason, never a silent empty file.
#include <filesystem>
#include <string>
#include <string_view>

namespace tv {

// Creates or truncates the file, writes every byte and flushes them to the disk (unless flush is
// false). False on any failure, with the system's reason in *why; a regular file left half
// written is removed.
bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string* why, bool flush = true);

// The reason for the last failed system call, as the system words it ("No space left on device").
std::string lastSystemError();

}  // namespace tv
