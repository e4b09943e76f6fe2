// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pieces that several map builders lay the same way.
#include <string>

namespace tarvoss {

struct Game;

// A straight line of n trees or rocks from (x0, y0) stepping (dx, dy), each shifted at random
// by up to jitterX / jitterY pixels (drawn -jitter..jitter, x before y) and turned by a draw
// 0..180 degrees.
void placeTreeLine(Game& g, const std::string& picture, int n, float x0, float y0, float dx, float dy,
                   int jitterX, int jitterY);

// Border rows of "Trees.png" 150 pixels apart, each turned by a draw 0..180: top row at y = 77,
// bottom row 23 above the bottom edge, x = 177 + 150k; left column at x = 177, right column
// rightInset inside the right edge, y = rightStartY + 150k for the right column and 227 + 150k
// for the left. The counts are the number of trees in each row or column.
struct BorderRows {
    int top = 0, bottom = 0, left = 0, right = 0;
    float rightInset = 63;
    float rightStartY = 227;
};
void placeBorderRows(Game& g, const BorderRows& rows);

// A rock or tree at a fixed place and angle.
void placeRock(Game& g, const std::string& picture, float x, float y, float rotation);

}  // namespace tarvoss
