#include "economy/PriceList.h"

#include <array>

namespace tarvoss {

namespace {

constexpr std::string_view kDecoyComment = "Looks just like the real thing.";

constexpr std::array<PriceEntry, 20> kPriceList = {{
    {"Tank20", "ORE TRUCK", 500, 2, 1, 8,
     "Ore trucks harvest ore crystals\nfor processing into credits.  They\nare fitted with a short range turret\ngun for self-defence."},
    {"Tank01", "RHINO", 300, 2, 1, 2,
     "Rhino's are the standard combat\ntank.  A powerful combination of\nagility and fire power, at a very\nlow cost."},
    {"Tank07", "DECOY RHINO", 100, 1, 0, 1, kDecoyComment},
    {"Tank02", "HEAVY ARMOUR", 400, 1, 1, 8,
     "What Heavy Armour lacks in\naccuracy and speed, they make\nup for in sheer toughness."},
    {"Tank03", "MAMMOTH", 700, 1, 2, 7,
     "One of the most feared tanks,\nthe Mammoth boasts armour\npiercing rounds and is very difficult\nto take down."},
    {"Tank08", "DECOY MAMMOTH", 200, 1, 0, 1, kDecoyComment},
    {"Tank04", "LONG SHOT", 900, 1, 1, 4,
     "As the name implies, Long Shots\nare the sniper equivalent of\ntanks - with 100% accuracy and\narmour piercing rounds."},
    {"Tank05", "GHOST", 600, 1, 2, 3, "Ghosts can get twice as close to\nenemies without being seen."},
    {"Tank06", "PUMA", 400, 3, 2, 1, "Extremely light and agile.  The\nPuma is the perfect\nreconnaissance vehicle."},
    {"Tank09", "SCORPION", 700, 1, 3, 5,
     "The Scorpion is capable of dealing\ndamage to multiple targets at once.\nTogether with good armour, makes\nit a formidable opponent."},
    {"Tank10", "REPAIR TANK", 1000, 1, 1, 3,
     "The Repair Tank will fix 5x points\nof armour damage to any unit\n(except air units)."},
    {"Tank11", "DEFENCE TOWER", 1000, 0, 3, 10,
     "Once deployed, the Defence Tower\nis immobile, but provides superior\narmour defence and fire power for\nprotecting a location."},
    {"Tank12", "V2 LAUNCHER", 1200, 2, 1, 3,
     "The V2 Launcher is capable of\ndestroying multiple targets with a\nsingle rocket.  It is regarded as one\nof the most tactical units."},
    {"Tank13", "BEHEMOTH", 1500, 1, 2, 5,
     "While less agile than the\nV2 Launcher, the Behemoth packs\ntwice the punch and offers greater\nattack range."},
    {"Tank14", "DEATH HEAD", 1800, 1, 1, 4,
     "The most deadly missile tank\navailable.  The Death Head's\nrocket blast has the radius of a\nmini nuclear explosion."},
    {"Tank15", "MISSILE TOWER", 1300, 0, 1, 8,
     "Once deployed, the Missile Tower\nis immobile, but provides superior\narmour defence and radius damage\nfor protecting a location."},
    {"Tank16", "KAMIKAZE", 1000, 3, 0, 1,
     "Detonate the Kamikaze near\nclustered groups of enemies for\na mini nuclear explosion and\nradius damage."},
    {"Tank18", "ANTI-AIR TANK", 300, 2, 3, 2,
     "The Anti-Air Tank only attacks\nAir Gunners and will not damage\nland based units."},
    {"Tank17", "AIR GUNNER", 1300, 1, 3, 4,
     "Air Gunners can fly over all types\nof terrain and can only be destroyed\nby other air gunners, anti-air units\nor anti-air towers."},
    {"Tank19", "ANTI-AIR TOWER", 1300, 0, 2, 8,
     "Once deployed, the Anti-Air Tower\nis immobile, but provides superior\nanti-air defence for a location."},
}};

}  // namespace

std::span<const PriceEntry> priceList() { return kPriceList; }

const PriceEntry* priceOf(std::string_view type) {
    for (const auto& row : kPriceList)
        if (row.type == type) return &row;
    return nullptr;
}

}  // namespace tarvoss
