// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/model/BattleState.h"

#include <algorithm>

#include "battle/model/BattleContext.h"
#include "battle/model/Catalogue.h"

namespace tarvoss {

namespace {

// Bodies of pieces that were taken off the layer by hand would otherwise stay in the world.
void removeBodyOf(BattleContext& g, const tv::ObjectPtr& view) {
    // A flying unit has no body and is passed over.
    if (view && view->body()) g.pf.physics.removeBody(*view);
}

void detach(const tv::ObjectPtr& obj) {
    if (obj && obj->parent()) obj->removeSelf();
}

// Takes down whatever the previous battle left on the stage and in the physics world.
void clearPreviousBattle(BattleContext& g) {
    BattleState& b = g.battle;
    // Timers, bodies and views are reached through the old lists, so resetBattle empties those
    // lists only after this function.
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

// Player, computer, team, money and deployment point stay as they are: the setup screens and the
// map builder own them.
void resetColour(ColourState& c) {
    c.units = 0;
    c.statMoney = 0;
    c.statUnits = c.statHP = c.statKills = c.statKillHP = 0;
    c.trend.clear();
}

}  // namespace

ColourState& BattleState::unknownColour(std::string_view name) const {
    const bool said = std::find(unknownSaid_.begin(), unknownSaid_.end(), name) != unknownSaid_.end();
    // Without a console the name is not noted as said either, so it can still be reported once
    // there is one.
    if (!said && console) {
        console->print("unknown colour '" + std::string(name) + "': ignored");
        unknownSaid_.emplace_back(name);
    }
    // The one shared record is wiped at each such lookup. What a caller wrote into it is gone by
    // the next, so a reference to it should not be kept.
    noColour_ = ColourState{};
    return noColour_;
}

ColourState& BattleState::colour(std::string_view name) {
    if (const std::optional<Colour> c = colourNamed(name)) return colour(*c);
    return unknownColour(name);
}

const ColourState& BattleState::colour(std::string_view name) const {
    if (const std::optional<Colour> c = colourNamed(name)) return colour(*c);
    return unknownColour(name);
}

ColourState& BattleState::colour(Colour c) {
    // None must not reach the array below, where the enum's value is the index.
    if (c == Colour::None) return noColour_ = ColourState{};
    return colours_[static_cast<std::size_t>(c)];
}

const ColourState& BattleState::colour(Colour c) const {
    if (c == Colour::None) return noColour_ = ColourState{};
    return colours_[static_cast<std::size_t>(c)];
}

void resetBattle(BattleContext& g) {
    // Comes first, while the lists still name what has to be taken down.
    clearPreviousBattle(g);
    g.pf.physics.restartIfEmpty();
    BattleState& b = g.battle;
    b.WhoseTurn = Colour::Red;
    b.turnsPlayed = 0;
    b.ScaleX = b.ScaleY = 1;
    b.armed = 0;
    b.tankObjects.clear();
    // The lists count from 1, and so do the ids.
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
    for (Colour c : kEveryColour) resetColour(b.colour(c));
    b.spareUnit = Unit{};
    b.forgetUnknownNames();
}

void assignTeam(BattleContext& g, Unit& u) {
    // Looking up None would give a blank record, whose Team::None would overwrite the team the
    // unit has.
    if (u.colour == Colour::None) return;
    u.team = g.battle.colour(u.colour).team;
}

AllianceKey allianceKey(const BattleContext& g) { return allianceKeyOf(g.battle.colour(g.battle.WhoseTurn).team); }

bool isFriendly(const BattleContext& g, const Unit& u) {
    // The colour is compared first, so a colour without an alliance still counts its own units as
    // friendly.
    return u.colour == g.battle.WhoseTurn || u.team == allianceKey(g);
}

bool ownsLiveBase(const BattleContext& g) {
    for (const UnitPtr& u : g.battle.tankObjects)
        if (u && u->colour == g.battle.WhoseTurn && isBase(*u) && u->lives > 0) return true;
    return false;
}

std::optional<tv::Vec2> unitScreenPoint(const BattleState& b, int id) {
    const UnitPtr* unit = b.tankObjects.find(id);
    // Three cases give nothing: no such id, an empty place, or a unit without a view.
    if (!unit || !*unit || !(*unit)->view) return std::nullopt;
    return (*unit)->view->localToScreen({0, 0});
}

}  // namespace tarvoss
