// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ExpectedAssets.h"

namespace tarvoss {

namespace {

// Compiles an included list of names into a static array, viewed without copying.
constexpr const char* kNames[] = {
#include "ExpectedAssetNames.inc"
};

}  // namespace

std::span<const char* const> expectedAssetNames() { return kNames; }

}  // namespace tarvoss
