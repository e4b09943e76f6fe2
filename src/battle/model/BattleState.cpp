// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/model/BattleState.h"

#include "battle/model/BattleContext.h"

namespace tarvoss {

namespace {

int colourIndex(std::string_view name) {
    for (std::size_t i = 0; i < BattleState::kColours.size(); ++i)
        if (name == BattleState::kColours[i]) return static_cast<int>(i);
    return -1;
}

// Bodies of pieces that were taken off the layer by hand would otherwise stay in the world.
void removeBodyOf(BattleContext& g, const tv::ObjectPtr& view) {
    if (view && view->body()) g.pf.physics.removeBody(*view);
}

void detach(const tv::ObjectPtr& obj) {
    if (obj && obj->parent()) obj->removeSelf();
}

// Takes down whatever the previous battle left on the stage and in the physics world.
void clearPreviousBattle(BattleContext& g) {
    BattleState& b = g.battle;
    for (tv::TimerId id : b.myTimers) g.pf.clock.cancel(id);
    for (const auto& u : b.tankObjects)
        if (u) removeBodyOf(g, u->view);
    for (const auto& t : b.treeObjects) removeBodyOf(g, t.view);
    for (const auto& t : b.waterObjects) removeBodyOf(g, t.view);
    detach(b.GameObjects);
    detach(b.target);
    detach(b.InfoBar);
    b.GameObjects.reset();
    b.target.reset();
    b.InfoBar.reset();
}

void resetColour(ColourState& c) {
    c.units = 0;
    c.statMoney = 0;
    c.statUnits = c.statHP = c.statKills = c.statKillHP = 0;
    c.trend.clear();
}

}  // namespace

bool BattleState::isColour(std::string_view name) { return colourIndex(name) >= 0; }

ColourState& BattleState::colour(std::string_view name) {
    int i = colourIndex(name);
    if (i >= 0) return colours_[static_cast<std::size_t>(i)];
    noColour_ = ColourState{};
    return noColour_;
}

const ColourState& BattleState::colour(std::string_view name) const {
    int i = colourIndex(name);
    if (i >= 0) return colours_[static_cast<std::size_t>(i)];
    noColour_ = ColourState{};
    return noColour_;
}

void resetBattle(BattleContext& g) {
    clearPreviousBattle(g);
    g.pf.physics.restartIfEmpty();
    BattleState& b = g.battle;
    b.WhoseTurn = "Red";
    b.turnsPlayed = 0;
    b.ScaleX = b.ScaleY = 1;
    b.armed = 0;
    b.tankObjects.clear();
    b.tankId = 1;
    b.treeObjects.clear();
    b.treeId = 1;
    b.waterObjects.clear();
    b.waterId = 1;
    b.oreObjects.clear();
    b.oreId = 1;
    b.addDecoy.clear();
    b.decoyId = 1;
    b.bulletTracing.clear();
    b.traceN = 1;
    b.smoke.clear();
    b.smokeN = 1;
    b.crack.clear();
    b.crackN = 1;
    b.myTimers.clear();
    b.myTimersN = 1;
    b.nextT = 1;
    b.Ground.clear();
    b.keptCaptions.clear();
    b.buyMenuOptions = 20;
    b.computerNoAirUnits = 0;
    b.computerMainlyAirUnits = 0;
    b.computerMainlyRocketUnits = 0;
    b.moveLogic = 0;
    b.TeamAUnits = b.TeamBUnits = b.TeamCUnits = 0;
    for (const char* name : BattleState::kColours) resetColour(b.colour(name));
    b.spareUnit = Unit{};
}

void assignTeam(BattleContext& g, Unit& u) {
    if (colourIndex(u.colour) < 0) return;
    u.team = g.battle.colour(u.colour).team;
}

std::string allianceKey(const BattleContext& g) {
    const std::string& team = g.battle.colour(g.battle.WhoseTurn).team;
    return team == "-" ? "X" : team;
}

bool isFriendly(const BattleContext& g, const Unit& u) {
    return u.colour == g.battle.WhoseTurn || u.team == allianceKey(g);
}

bool ownsLiveBase(const BattleContext& g) {
    for (const UnitPtr& u : g.battle.tankObjects)
        if (u && u->colour == g.battle.WhoseTurn && u->type == "Base" && u->lives > 0) return true;
    return false;
}

}  // namespace tarvoss
