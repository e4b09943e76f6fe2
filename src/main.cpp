// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include "driver/Run.h"

// Passes the arguments after the program's name to runGame and returns its result as the exit
// code.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return tarvoss::runGame(args);
}
