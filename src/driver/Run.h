// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

namespace tarvoss {

// The whole program: parses the command line, starts the game in a window or headless,
// runs a script, a simulation or the window's loop, and returns the exit code.
int runGame(const std::vector<std::string>& args);

}  // namespace tarvoss
