// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Coarse outlines of the land masses (longitude, latitude in degrees) for the stylised
// campaign map, and the inland seas cut out of them. Hand-drawn and simplified on purpose.
#include <vector>

namespace assetgen {

struct LonLat {
    double lon, lat;
};
using Outline = std::vector<LonLat>;

const std::vector<Outline>& landOutlines();
const std::vector<Outline>& seaOutlines();  // drawn over the land

}  // namespace assetgen
