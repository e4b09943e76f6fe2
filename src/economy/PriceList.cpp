#include "economy/PriceList.h"

#include <array>

#include "platform/Translation.h"

namespace tarvoss {

namespace {

constexpr std::string_view kDecoyComment = N_("Looks just like the real thing.");

// The names that are a model's own (RHINO, MAMMOTH, PUMA ...) stay as they are in every
// language, as the genre keeps them; names that say what a unit is (ORE TRUCK, REPAIR TANK)
// are translated.
constexpr std::array<PriceEntry, 20> kPriceList = {{
    {"Tank20", N_("ORE TRUCK"), 500, 2, 1, 8,
     N_("Ore trucks harvest ore crystals\nfor processing into credits.  They\nare fitted with a short range turret\ngun for self-defence.")},
    {"Tank01", N_("RHINO"), 300, 2, 1, 2,
     N_("Rhino's are the standard combat\ntank.  A powerful combination of\nagility and fire power, at a very\nlow cost.")},
    {"Tank07", N_("DECOY RHINO"), 100, 1, 0, 1, kDecoyComment},
    {"Tank02", N_("HEAVY ARMOUR"), 400, 1, 1, 8,
     N_("What Heavy Armour lacks in\naccuracy and speed, they make\nup for in sheer toughness.")},
    {"Tank03", N_("MAMMOTH"), 700, 1, 2, 7,
     N_("One of the most feared tanks,\nthe Mammoth boasts armour\npiercing rounds and is very difficult\nto take down.")},
    {"Tank08", N_("DECOY MAMMOTH"), 200, 1, 0, 1, kDecoyComment},
    {"Tank04", N_("LONG SHOT"), 900, 1, 1, 4,
     N_("As the name implies, Long Shots\nare the sniper equivalent of\ntanks - with 100% accuracy and\narmour piercing rounds.")},
    {"Tank05", N_("GHOST"), 600, 1, 2, 3, N_("Ghosts can get twice as close to\nenemies without being seen.")},
    {"Tank06", N_("PUMA"), 400, 3, 2, 1, N_("Extremely light and agile.  The\nPuma is the perfect\nreconnaissance vehicle.")},
    {"Tank09", N_("SCORPION"), 700, 1, 3, 5,
     N_("The Scorpion is capable of dealing\ndamage to multiple targets at once.\nTogether with good armour, makes\nit a formidable opponent.")},
    {"Tank10", N_("REPAIR TANK"), 1000, 1, 1, 3,
     N_("The Repair Tank will fix 5x points\nof armour damage to any unit\n(except air units).")},
    {"Tank11", N_("DEFENCE TOWER"), 1000, 0, 3, 10,
     N_("Once deployed, the Defence Tower\nis immobile, but provides superior\narmour defence and fire power for\nprotecting a location.")},
    {"Tank12", N_("V2 LAUNCHER"), 1200, 2, 1, 3,
     N_("The V2 Launcher is capable of\ndestroying multiple targets with a\nsingle rocket.  It is regarded as one\nof the most tactical units.")},
    {"Tank13", N_("BEHEMOTH"), 1500, 1, 2, 5,
     N_("While less agile than the\nV2 Launcher, the Behemoth packs\ntwice the punch and offers greater\nattack range.")},
    {"Tank14", N_("DEATH HEAD"), 1800, 1, 1, 4,
     N_("The most deadly missile tank\navailable.  The Death Head's\nrocket blast has the radius of a\nmini nuclear explosion.")},
    {"Tank15", N_("MISSILE TOWER"), 1300, 0, 1, 8,
     N_("Once deployed, the Missile Tower\nis immobile, but provides superior\narmour defence and radius damage\nfor protecting a location.")},
    {"Tank16", N_("KAMIKAZE"), 1000, 3, 0, 1,
     N_("Detonate the Kamikaze near\nclustered groups of enemies for\na mini nuclear explosion and\nradius damage.")},
    {"Tank18", N_("ANTI-AIR TANK"), 300, 2, 3, 2,
     N_("The Anti-Air Tank only attacks\nAir Gunners and will not damage\nland based units.")},
    {"Tank17", N_("AIR GUNNER"), 1300, 1, 3, 4,
     N_("Air Gunners can fly over all types\nof terrain and can only be destroyed\nby other air gunners, anti-air units\nor anti-air towers.")},
    {"Tank19", N_("ANTI-AIR TOWER"), 1300, 0, 2, 8,
     N_("Once deployed, the Anti-Air Tower\nis immobile, but provides superior\nanti-air defence for a location.")},
}};

}  // namespace

std::span<const PriceEntry> priceList() { return kPriceList; }

const PriceEntry* priceOf(std::string_view type) {
    for (const auto& row : kPriceList)
        if (row.type == type) return &row;
    return nullptr;
}

}  // namespace tarvoss
