// SPDX-License-Identifier: GPL-3.0-or-later
#include "economy/PriceList.h"

#include <array>

#include "battle/model/Catalogue.h"
#include "platform/Translation.h"

namespace tarvoss {

namespace {

// Shared by the two decoy rows, Tank07 and Tank08. Like the other texts it is a compile-time
// constant, so it holds the source wording and any translation has to happen where it is shown.
constexpr std::string_view kDecoyComment = N_("Looks just like the real thing.");

// The rows are not in order of type number, and priceList() hands them out in the order written
// here. The size must follow the rows: one too many does not compile, while one too few leaves an
// empty entry at the end.
constexpr std::array<PriceEntry, 20> kPriceList = {{
    {"Tank20", 500,
     N_("Ore trucks harvest ore crystals\nfor processing into credits.  They\nare fitted with a short range turret\ngun for self-defence.")},
    {"Tank01", 300,
     N_("Rhino's are the standard combat\ntank.  A powerful combination of\nagility and fire power, at a very\nlow cost.")},
    {"Tank07", 100, kDecoyComment},
    {"Tank02", 400,
     N_("What Heavy Armour lacks in\naccuracy and speed, they make\nup for in sheer toughness.")},
    {"Tank03", 700,
     N_("One of the most feared tanks,\nthe Mammoth boasts armour\npiercing rounds and is very difficult\nto take down.")},
    {"Tank08", 200, kDecoyComment},
    {"Tank04", 900,
     N_("As the name implies, Long Shots\nare the sniper equivalent of\ntanks - with 100% accuracy and\narmour piercing rounds.")},
    {"Tank05", 600, N_("Ghosts can get twice as close to\nenemies without being seen.")},
    {"Tank06", 400, N_("Extremely light and agile.  The\nPuma is the perfect\nreconnaissance vehicle.")},
    {"Tank09", 700,
     N_("The Scorpion is capable of dealing\ndamage to multiple targets at once.\nTogether with good armour, makes\nit a formidable opponent.")},
    {"Tank10", 1000,
     N_("The Repair Tank will fix 5x points\nof armour damage to any unit\n(except air units).")},
    {"Tank11", 1000,
     N_("Once deployed, the Defence Tower\nis immobile, but provides superior\narmour defence and fire power for\nprotecting a location.")},
    {"Tank12", 1200,
     N_("The V2 Launcher is capable of\ndestroying multiple targets with a\nsingle rocket.  It is regarded as one\nof the most tactical units.")},
    {"Tank13", 1500,
     N_("While less agile than the\nV2 Launcher, the Behemoth packs\ntwice the punch and offers greater\nattack range.")},
    {"Tank14", 1800,
     N_("The most deadly missile tank\navailable.  The Death Head's\nrocket blast has the radius of a\nmini nuclear explosion.")},
    {"Tank15", 1300,
     N_("Once deployed, the Missile Tower\nis immobile, but provides superior\narmour defence and radius damage\nfor protecting a location.")},
    {"Tank16", 1000,
     N_("Detonate the Kamikaze near\nclustered groups of enemies for\na mini nuclear explosion and\nradius damage.")},
    {"Tank18", 300,
     N_("The Anti-Air Tank only attacks\nAir Gunners and will not damage\nland based units.")},
    {"Tank17", 1300,
     N_("Air Gunners can fly over all types\nof terrain and can only be destroyed\nby other air gunners, anti-air units\nor anti-air towers.")},
    {"Tank19", 1300,
     N_("Once deployed, the Anti-Air Tower\nis immobile, but provides superior\nanti-air defence for a location.")},
}};

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run and nothing is
// copied.
std::span<const PriceEntry> priceList() { return kPriceList; }

// Only a type with a row in the price list is looked up in the catalogue. A unit that exists there
// but is not for sale gets 0, 0, 0, the same as an unknown type. The figures are moves, shots and
// lives, in that order.
ShownFigures shownFigures(std::string_view type) {
    const UnitSpec* spec = priceOf(type) ? unitSpec(type) : nullptr;
    if (!spec) return {0, 0, 0};
    return {movesPerTurn(*spec), shotsPerTurn(*spec), spec->lives};
}

// Uses the same test as shownFigures(), so a type without a price has an empty name here even if
// the catalogue knows it.
std::string_view shownName(std::string_view type) {
    const UnitSpec* spec = priceOf(type) ? unitSpec(type) : nullptr;
    return spec ? spec->displayName : std::string_view();
}

// Compares the exact type text row by row, which is cheap for 20 rows. The pointer leads into the
// constant table and stays valid; null means not for sale, and callers must check for it.
const PriceEntry* priceOf(std::string_view type) {
    for (const auto& row : kPriceList)
        if (row.type == type) return &row;
    return nullptr;
}

}  // namespace tarvoss
