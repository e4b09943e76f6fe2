// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/StatsTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/model/Catalogue.h"
#include "game/Game.h"
#include "battle/model/BattleState.h"
#include "battle/turns/TurnCycle.h"
#include "battle/turns/Victory.h"
#include "platform/Translation.h"

namespace tarvoss {

// Turns a battle into the figures and the headline of its statistics. addStatTotals walks the unit
// records and adds to the counters in each ColourState, and statRow then reads those counters, so
// the totals must be added first and only once: a second call would count the same units again.
// tookPart and battleOutcome read the battle without changing it.
bool tookPart(const Game& g, Colour colour) {
    for (const UnitPtr& u : g.battle.tankObjects)
        if (u && u->colour == colour) return true;
    const auto& trend = g.battle.colour(colour).trend;
    return std::any_of(trend.begin(), trend.end(), [](double v) { return v != 0; });
}

std::string battleOutcome(const Game& g) {
    std::string emblem = winnerEmblem(g);
    if (emblem.starts_with("TeamA")) return tv::tr("Team A wins");
    if (emblem.starts_with("TeamB")) return tv::tr("Team B wins");
    for (const char* colour : BattleState::kColours)
        if (emblem.starts_with(colour)) return tv::tr("%1 wins", {tv::tr(colour)});
    return anyonePlays(g) ? tv::tr("Battle ended") : tv::tr("Draw");
}

double round(double value, int places) {
    // With one place 2.25 becomes 22.5, then 23, then 2.3; a negative half also goes up, so -2.5
    // with no places gives -2.
    double scale = std::pow(10.0, places);
    return std::floor(value * scale + 0.5) / scale;
}

void addStatTotals(Game& g) {
    BattleState& b = g.battle;
    for (const UnitPtr& u : b.tankObjects) {
        if (!u || isBase(*u)) continue;
        if (u->colour != Colour::None) {
            ColourState& owner = b.colour(u->colour);
            ++owner.statUnits;
            owner.statHP += u->livesinitial;
        }
        // Separate from the owner's totals, so a unit destroyed by its own colour counts as that
        // colour's kill too.
        if (const std::optional<Colour> by = u->killedBy.colour()) {
            ColourState& killer = b.colour(*by);
            ++killer.statKills;
            killer.statKillHP += u->livesinitial;
        }
    }
}

StatRow statRow(const ColourState& c) {
    StatRow r;
    r.units = c.statUnits;
    r.hp = c.statHP;
    // The divisor of at least 1 gives a colour without units an average of 0.
    r.averageHp = round(static_cast<double>(c.statHP) / std::max(c.statUnits, 1), 1);
    r.kills = c.statKills;
    r.killHp = c.statKillHP;
    r.averageKill = round(static_cast<double>(c.statKillHP) / std::max(c.statKills, 1), 1);
    r.money = static_cast<double>(c.statMoney) + c.money;
    return r;
}

std::string statText(double value) {
    char buf[64];
    // Rounded before the format is chosen, so 3.96 shows as "4" and not "4.0".
    double tenths = std::round(value * 10);
    if (std::fmod(tenths, 10.0) == 0) std::snprintf(buf, sizeof buf, "%.0f", tenths / 10);
    else std::snprintf(buf, sizeof buf, "%.1f", tenths / 10);
    return buf;
}

}  // namespace tarvoss
