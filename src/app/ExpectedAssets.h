// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of every picture and sound the game's screens and rules use, as the asset
// generator is asked to make them (tools/assetgen/expected-assets.txt, built into the game).
#include <span>

namespace tarvoss {

std::span<const char* const> expectedAssetNames();

}  // namespace tarvoss
