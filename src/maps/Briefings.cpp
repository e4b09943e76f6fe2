// SPDX-License-Identifier: GPL-3.0-or-later
#include "maps/Briefings.h"

#include "platform/Translation.h"

namespace tarvoss {

namespace {

// Each text is shown as it stands, in one block under Red's emblem: at most twelve lines.
const std::string kBriefings[8] = {
    // 1: the rising, and the ore lands of the north.
    N_("Commander, since the great war the Blue Alliance has ruled most of\n"
    "the world. Its peace is a boot on every neck, and DirAvav has risen\n"
    "to resist it.\n"
    "\n"
    "We are sending you north with a small force, into a land rich in\n"
    "ore that the Alliance holds with scattered patrols. That ore could\n"
    "pay for our whole struggle.\n"
    "\n"
    "Your orders: clear the region of every Blue Alliance unit and take\n"
    "the land for DirAvav."),

    // 2: holding the new outpost.
    N_("Well fought, Commander. DirAvav has set up an outpost in the land\n"
    "you cleared, and our engineers are ready to start mining the ore\n"
    "around it.\n"
    "\n"
    "The Blue Alliance will not give the region up so easily. Our scouts\n"
    "report raiding parties gathering to the west and north; they mean\n"
    "to take the outpost back.\n"
    "\n"
    "Your orders: hold the outpost, put a harvester on the ore and\n"
    "destroy every threat that comes for it."),

    // 3: the eastern fortress.
    N_("Commander, a Blue Alliance outpost to the east is raiding our ore\n"
    "fields. It is heavily guarded: defence towers cover its walls and\n"
    "artillery waits behind the gate.\n"
    "\n"
    "A charge at that gate will cost us dearly. Our scouts have found a\n"
    "pass through the mountains to the right of the outpost; it may be\n"
    "our way in.\n"
    "\n"
    "Your orders: destroy everything the Blue Alliance holds there."),

    // 4: a base of our own, and the SerpMechs.
    N_("Commander, for the victory at the eastern fortress you have been\n"
    "promoted. You may now build Ghosts, Long Shots and Pumas.\n"
    "\n"
    "You will run our new base in the central quadrant. The SerpMechs,\n"
    "a small resistance force allied to us, will fight at your side, but\n"
    "the Blue Alliance presence there is strong.\n"
    "\n"
    "Your orders: build up your forces and drive the Blue Alliance out\n"
    "of the central quadrant."),

    // 5: the great ore field of northern Africa.
    N_("Commander, we have found a huge ore deposit in northern Africa. The\n"
    "Blue Alliance claims it as well, and our harvesters have been\n"
    "withdrawn until the ground is safe.\n"
    "\n"
    "You hold the field with what is already there: no base and no\n"
    "credits, only the towers and the tanks in place. The enemy is\n"
    "gathering in all four corners.\n"
    "\n"
    "Your orders: hold the ground and clear the area of every Blue\n"
    "Alliance force."),

    // 6: three sides in the north-west.
    N_("Commander, a territory in north-west Africa is contested by the Blue\n"
    "Alliance and the Golden Dawn, a faction that broke away from it.\n"
    "They fight each other as fiercely as they will fight us.\n"
    "\n"
    "You may now build the V2 Launcher. Use it well: both enemies have\n"
    "bases and credits, and neither will wait for you.\n"
    "\n"
    "Your orders: take the territory and wipe out the Blue Alliance and\n"
    "the Golden Dawn alike."),

    // 7: the control centre in the mountains.
    N_("Commander, the Blue Alliance runs a control centre high in the\n"
    "mountains of west Africa. We are sending a group of Ghosts and two\n"
    "Air Gunners to take it down.\n"
    "\n"
    "Anti-air towers guard the approaches. Our Air Gunners will not\n"
    "survive them, so the Ghosts must go in first.\n"
    "\n"
    "Your orders: destroy the anti-air towers around the base; then the\n"
    "Air Gunners can deal with the ground units."),

    // 8: the airbase, and the end of the campaign for now.
    N_("Commander, your victories have been noticed by DirAvav's highest\n"
    "command. You may now build and deploy our advanced missile units.\n"
    "\n"
    "The Blue Alliance keeps an airbase in east Africa, from which its\n"
    "aircraft strike at our lines. You start with a base and credits;\n"
    "everything else you must build.\n"
    "\n"
    "Your orders: neutralise the Blue Alliance airbase.\n"
    "\n"
    "[This is, for now, the last mission of the campaign.]"),
};

// missionBriefing returns a reference, so its answer for an unknown mission must be an object that
// outlives the call. A temporary string made in the return statement would be gone before the
// caller could read it.
const std::string kNone;

}  // namespace

// Returns a reference to a string that lives as long as the program, so nothing is copied and the
// caller may keep the reference. The text comes back as stored, without a call to tv::tr here, and
// its line breaks are part of it. As the table is filled during start-up, this must not be called
// from the initialiser of a global in another source file, which could run before the table
// exists.
const std::string& missionBriefing(int mission) {
    // Both ends are tested before the index is formed: 0 or a negative number would reach in front
    // of the array, and 9 would reach past its end. The 8 is the array's size written out again,
    // so a further briefing needs both numbers raised; with only the array enlarged, the new text
    // would never be returned.
    if (mission < 1 || mission > 8) return kNone;
    // Missions count from 1 and the array from 0: mission 1 reads entry 0 and mission 8 reads
    // entry 7. The order of the texts in the table therefore decides which mission shows which
    // one, and moving an entry changes the orders given.
    return kBriefings[mission - 1];
}

}  // namespace tarvoss
