// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Value files: one number as plain text in a file of its own in the documents folder.
// "-99" stands for "nothing saved yet".
#include <optional>
#include <string>

namespace tarvoss {

struct Game;

constexpr double kNothingSaved = -99;

// Writes the text into the named file, replacing it. When that fails (a full disk, a folder
// that can't be written) the old file stays whole, one warning goes to the console, and the
// value in memory stays in force.
void saveValue(Game& g, const std::string& file, const std::string& text);
// The whole text of the file; a missing file is created holding "-99".
std::string loadValue(Game& g, const std::string& file);

// Shortest general form with up to 14 significant digits: 0.8 -> "0.8", 9 -> "9".
std::string formatValue(double value);
// The number in a value file's text, or nothing when the text is not a finite number.
// Surrounding white space is allowed.
std::optional<double> parseValue(const std::string& text);
// loadValue, then parseValue; -99 or text that is no number gives the default.
double loadNumber(Game& g, const std::string& file, double fallback);

}  // namespace tarvoss
