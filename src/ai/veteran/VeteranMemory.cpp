// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/veteran/VeteranMemory.h"

#include "game/Game.h"

namespace tarvoss {

// Hands out the memory of the battle in progress and the grid cached in it. A changed GameObjects
// group means another battle and replaces the whole memory, so references must not be kept across
// battles.
VeteranMemory& veteranMemory(Game& g) {
    if (!g.veteran || g.veteran->battle.lock() != g.battle.GameObjects) {
        g.veteran = std::make_shared<VeteranMemory>();
        g.veteran->battle = g.battle.GameObjects;
    }
    return *g.veteran;
}

const NavGrid& currentGrid(Game& g) {
    VeteranMemory& m = veteranMemory(g);
    const std::vector<Blocker> blockers = groundBlockers(g);
    const std::uint64_t signature = blockerSignature(blockers);
    // The flag forces the first build, whatever the signature is.
    if (!m.gridBuilt || signature != m.gridSignature) {
        const WorldLimits& w = g.battle.worldLimits;
        m.grid = NavGrid(w.XMax, w.YMax, blockers);
        m.gridSignature = signature;
        m.gridBuilt = true;
    }
    return m.grid;
}

}  // namespace tarvoss
