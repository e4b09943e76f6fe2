// SPDX-License-Identifier: GPL-3.0-or-later
// Two actions in fire mode need no aiming: a tap detonates a kamikaze where it stands, and a
// tap sets a mobile tower up on the spot for good.
#include <string>

#include "game/Game.h"
#include "game/SoundBank.h"
#include "battle/rules/BlastArea.h"
#include "battle/rules/Effects.h"
#include "battle/rules/Detonation.h"
#include "battle/model/Catalogue.h"
#include "battle/rules/FogOfWar.h"

namespace tarvoss {

namespace {

constexpr double kDetonationSoundMs = 4000;
constexpr double kDeploySoundMs = 1300;



// The kamikaze lies in its own inner square: it always goes up with its blast, and its own
// colour is credited with it. No experience is given and its shot is not spent.
void detonate(Game& g, Unit& kamikaze, tv::Vec2 touched) {
    playSound(g, g.sounds.sndExplosion6, 1, kDetonationSoundMs);
    const tv::Vec2 centre{kamikaze.x(), kamikaze.y()};
    playExplosion(g, Explosion::Big, centre.x, centre.y, kExplosionMs,
                  [&g, touched] { layCrater(g, touched.x, touched.y, CraterSize::Big); });

    const Colour side = g.battle.WhoseTurn;
    BlastRule inner;
    inner.survivorReward = kDetonationInnerReward;
    const auto struck = applyBlast(g, kamikaze, {centre, kDetonationInnerHalf, kDetonationInnerHalf}, inner, side);
    BlastRule outer;
    outer.damage = BlastDamage::Glancing;
    outer.survivorReward = kDetonationOuterReward;
    const auto glanced = applyBlast(g, kamikaze, {centre, kDetonationOuterHalf, kDetonationOuterHalf}, outer, side, struck);
    if (!glanced.empty()) fogOfWar(g);
}

// The mobile record is spent and a static tower takes its place at the end of the list; the
// handler set is rebuilt around the swap so the tower gets the handler of its type.
void deploy(Game& g, Unit& mobile) {
    playSound(g, g.sounds.sndGunCock, 1, kDeploySoundMs);
    g.hooks.detachHumanControls(g);
    Unit& tower = deployTower(g, mobile);
    tankSmoke(g);  // a tower deployed with damage smokes at once
    makeStatic(tower);
    g.hooks.attachHumanControls(g);
}

}  // namespace

void detonateOrDeploy(Game& g, Unit& u, tv::Vec2 touched) {
    const bool own = u.colour == g.battle.WhoseTurn && g.battle.armed == 1 && u.view;
    if (own && isKamikaze(u) && u.shots > 0 && u.lives > 0)
        detonate(g, u, touched);
    else if (own && isMobileTower(u) && u.lives > 0)
        deploy(g, u);
    // Whatever happened, back to move mode, which takes this handler off before the rest of
    // the touch arrives.
    if (g.battle.armed == 1) g.hooks.toggleFireMode(g);
    tankSmoke(g);
}

}  // namespace tarvoss
