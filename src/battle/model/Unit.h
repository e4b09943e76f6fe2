// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The unit record: every entry of tankObjects (units, bases and walls of all colours). Its
// display object carries the position, rotation, opacity and visibility that the rules use,
// and the physics body.
#include <memory>
#include <string>

#include "battle/model/Colour.h"
#include "battle/model/StandingOrder.h"
#include "battle/model/Team.h"
#include "battle/model/UnitMarks.h"
#include "battle/model/UnitType.h"
#include "platform/Display.h"

namespace tarvoss {

struct Unit {
    tv::ObjectPtr view;  // an image, or a sprite for the air gunner and the ore truck

    Colour colour = Colour::None;  // owner; None only on a record that is in no list
    int lives = 0;
    int livesinitial = 0;
    int id = 0;       // position in tankObjects
    int removeN = 0;  // ends of rounds since destruction; at 3 the wreck leaves the map
    DamageMark damageObj = DamageMark::None;
    int range = 0;
    int damage = 0;
    int vision = 0;
    double stealth = 1;
    double movePower = 0;
    int accuracy = 0;
    bool hasAccuracy = true;  // a base has no accuracy at all
    int critical = 0;
    int XP = 0;
    KillCredit killedBy;  // "None", or the colour that destroyed it
    int reset = 0;  // moves per turn
    int moves = 0;
    int shots = 0;
    int shotsreset = 0;  // shots per turn
    UnitType type;  // its row of the unit table, and a tower's form
    Team team = Team::None;  // the owner's alliance at creation
    StandingOrder AI;  // standing order for the computer's movement
    bool isFocus = false;     // a touch is being handled on the unit

    // The display object's own values; the unit must have a view.
    float& x() { return view->x; }
    float& y() { return view->y; }
    float& rotation() { return view->rotation; }
    float& alpha() { return view->alpha; }
    bool& isVisible() { return view->isVisible; }
    float x() const { return view->x; }
    float y() const { return view->y; }
    float rotation() const { return view->rotation; }
    float alpha() const { return view->alpha; }
    bool isVisible() const { return view->isVisible; }
};

using UnitPtr = std::shared_ptr<Unit>;

// The unit a display object shows, or nullptr when it shows none (or the unit is gone).
Unit* unitOf(const tv::DisplayObject& view);
// Ties a view to its unit, so that unitOf finds it (done by every creator of units).
void attachView(const UnitPtr& unit, const tv::ObjectPtr& view);

}  // namespace tarvoss
