// SPDX-License-Identifier: GPL-3.0-or-later
// --simulate: the battle that startBattle opened plays itself on the virtual clock, every
// colour in the computer's hands, until a side wins, nobody is left, or the round limit; then
// a summary of the result and each colour's numbers as the statistics screen counts them.
#include "driver/Simulation.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

#include "game/Game.h"
#include "battle/model/BattleState.h"
#include "battle/turns/TurnCycle.h"
#include "battle/turns/ComputerTurn.h"
#include "battle/turns/Victory.h"
#include "driver/BattleStart.h"
#include "driver/Json.h"
#include "stats/StatsTable.h"

namespace tarvoss {

namespace {

// A round in which no turn ever ends is a stuck battle; half an hour of game time is far more
// than the longest round takes.
constexpr double kStuckRoundMs = 30 * 60 * 1000.0;
constexpr int kExitStuck = 3;

// Who played a colour and its alliance when the simulation began (the victory check puts a
// beaten colour out), with its row of the statistics table and its live units as the victory
// check counts them (bases in, walls out).
struct ColourSummary {
    std::string player;
    std::string computer;  // "Standard" or "Veteran" for a computer colour
    Team team = Team::None;
    StatRow row;
    int liveUnits = 0;
};

struct Outcome {
    std::string winner;  // a colour, "A", "B", "draw", or "none"
    int rounds = 0;
    double gameTimeMs = 0;
    bool stuck = false;
    std::array<ColourSummary, 4> colours;
};

int closedRounds(const Game& g) { return static_cast<int>(g.battle.colour(Colour::Red).trend.size()); }

// Nobody sits at the device: a human colour is played by the computer, and a human turn
// already running (Red's, at the opening) goes to the computer at once.
void handHumansToComputer(Game& g) {
    BattleState& b = g.battle;
    const bool humanInTurn = b.colour(b.WhoseTurn).player == "Human";
    for (Colour c : kEveryColour)
        if (b.colour(c).player == "Human") b.colour(c).player = "Computer";
    if (humanInTurn && !g.battleScreen.computer.running && !g.battleScreen.battleOver) computersTurn(g);
}

std::string winnerName(const Game& g) {
    std::string emblem = winnerEmblem(g);
    if (emblem == "TeamAText.png") return "A";
    if (emblem == "TeamBText.png") return "B";
    if (auto at = emblem.find("SymbolBig.png"); at != std::string::npos) return emblem.substr(0, at);
    return "draw";
}

// The round a victory cut short counts; a limit stops just after a round has closed.
int roundsPlayed(const Game& g, bool stoppedEarly) {
    if (stoppedEarly) return closedRounds(g);
    const BattleState& b = g.battle;
    return b.turnsPlayed + (b.WhoseTurn == Colour::Red ? 1 : 0);  // Red's turn counts from the end of it
}

Outcome playToEnd(Game& g, int maxRounds) {
    Outcome out;
    for (std::size_t i = 0; i < out.colours.size(); ++i) {
        const ColourState& c = g.battle.colour(kEveryColour[i]);
        out.colours[i].player = c.player;
        out.colours[i].computer = c.player == "Computer" ? c.computer : "";
        out.colours[i].team = c.team;
    }
    const double startMs = g.pf.clock.nowMs();
    double roundStartMs = startMs;
    int closed = closedRounds(g);
    bool stoppedEarly = false;
    while (!g.battleScreen.battleOver) {
        if (closedRounds(g) >= maxRounds) {
            stoppedEarly = true;
            break;
        }
        g.pf.stepFrame();
        if (closedRounds(g) != closed) {
            closed = closedRounds(g);
            roundStartMs = g.pf.clock.nowMs();
        } else if (g.pf.clock.nowMs() - roundStartMs > kStuckRoundMs) {
            out.stuck = stoppedEarly = true;
            break;
        }
    }
    out.winner = stoppedEarly ? "none" : winnerName(g);
    out.rounds = roundsPlayed(g, stoppedEarly);
    out.gameTimeMs = g.pf.clock.nowMs() - startMs;
    addStatTotals(g);  // the statistics screen's count; the program ends after the summary
    countLiveUnits(g);
    for (std::size_t i = 0; i < out.colours.size(); ++i) {
        const ColourState& c = g.battle.colour(kEveryColour[i]);
        out.colours[i].row = statRow(c);
        out.colours[i].liveUnits = c.units;
    }
    return out;
}

void printJson(const Outcome& out) {
    JsonWriter w;
    w.beginObject().field("winner", out.winner).field("rounds", out.rounds).field("gameTimeMs",
                                                                                   std::llround(out.gameTimeMs));
    w.key("colours").beginObject();
    for (std::size_t i = 0; i < out.colours.size(); ++i) {
        const ColourSummary& c = out.colours[i];
        w.key(BattleState::kColours[i]).beginObject();
        w.field("player", c.player).field("team", teamName(c.team));
        w.field("units", c.row.units).field("hitPoints", c.row.hp);
        w.field("averageHitPoints", c.row.averageHp).field("kills", c.row.kills);
        w.field("hitPointsKilled", c.row.killHp).field("averageKill", c.row.averageKill);
        w.field("money", c.row.money).field("liveUnits", c.liveUnits).field("computer", c.computer);
        w.endObject();
    }
    w.endObject().endObject();
    std::cout << w.str() << "\n";
}

void printText(const Outcome& out) {
    std::printf("winner: %s\nrounds: %d\ngame time: %.1f s\n", out.winner.c_str(), out.rounds, out.gameTimeMs / 1000);
    std::printf("%-7s %-9s %5s %5s %6s %5s %7s %8s %7s %5s\n", "colour", "player", "units", "hp", "avg hp", "kills",
                "kill hp", "avg kill", "money", "alive");
    for (std::size_t i = 0; i < out.colours.size(); ++i) {
        const ColourSummary& c = out.colours[i];
        std::printf("%-7s %-9s %5s %5s %6s %5s %7s %8s %7s %5d\n", BattleState::kColours[i], c.player.c_str(),
                    statText(c.row.units).c_str(), statText(c.row.hp).c_str(), statText(c.row.averageHp).c_str(),
                    statText(c.row.kills).c_str(), statText(c.row.killHp).c_str(),
                    statText(c.row.averageKill).c_str(), statText(c.row.money).c_str(), c.liveUnits);
    }
    std::fflush(stdout);
}

}  // namespace

int runSimulation(Game& g, const Options& options) {
    if (g.app.screen != "battle") {
        std::cerr << "tarvoss: the battle could not be opened\n";
        return 2;
    }
    handHumansToComputer(g);
    g.pf.display.unseen = true;  // the program ends after the summary: nothing is ever shown
    const Outcome out = playToEnd(g, options.maxRounds);
    if (options.json) printJson(out);
    else printText(out);
    if (out.stuck) {
        std::cerr << "tarvoss: the battle is stuck: no round closed in " << kStuckRoundMs / 60000
                  << " minutes of game time (round " << out.rounds + 1 << ", " << g.battle.WhoseTurn << " in turn)\n";
        return kExitStuck;
    }
    return 0;
}

}  // namespace tarvoss
