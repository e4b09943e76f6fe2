// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/veteran/VeteranTurn.h"

#include <time.h>

#include <cmath>

#include "ai/veteran/VeteranBuy.h"
#include "ai/veteran/Scouting.h"
#include "ai/veteran/VeteranMemory.h"
#include "game/Game.h"
#include "battle/rules/Movement.h"
#include "battle/input/UnitGestures.h"
#include "battle/rules/Projectile.h"
#include "battle/model/Catalogue.h"
#include "battle/input/Camera.h"
#include "battle/input/CommandModes.h"
#include "battle/turns/TurnCycle.h"
#include "battle/turns/ComputerTurn.h"
#include "game/TurnTimers.h"
#include "battle/turns/Victory.h"

namespace tarvoss {

namespace {

// Plays a Veteran's turn as a chain of timed steps. veteranTurn clears what was noted last turn,
// buys and counts the moves; each veteranStep then takes one decision from nextDecision, carries
// it out by feeding made-up touches to the player's handlers, and sets a timer for the next step.
// The chain ends when a decision holds neither shot nor mover, when the battle is won or when the
// computer's run is stopped. Refused or pointless actions are noted in the battle's memory, where
// resting keeps a unit from being picked again.
constexpr double kPollMs = 100;         // how often it looks whether a shell or a unit has come to rest
constexpr double kSettleLimitMs = 4000;  // a slide is not waited for longer than this
constexpr double kAfterActionMs = 100;
constexpr double kGlideWaitMs = kGlideMs + 100;  // a glide is waited for a little past its end
constexpr int kFinger = 7;

bool sideHasWon(Game& g) {
    if (g.battleScreen.battleOver) return true;
    countLiveUnits(g);
    return !winnerEmblem(g).empty();
}

// A touch on the unit, drawn from its centre to `release` and let go there.
void drag(Game& g, Unit& u, tv::Vec2 release, bool (*handler)(Game&, Unit&, const tv::TouchEvent&)) {
    // Touches are in screen coordinates, so both ends are converted from the battlefield, and
    // before any handler runs.
    const tv::Vec2 from = screenPoint(g, u.x(), u.y());
    const tv::Vec2 to = screenPoint(g, release.x, release.y);
    tv::TouchEvent ev;
    ev.id = kFinger;
    ev.target = u.view.get();
    ev.xStart = from.x;
    ev.yStart = from.y;
    ev.x = from.x;
    ev.y = from.y;
    ev.phase = tv::TouchPhase::Began;
    handler(g, u, ev);
    ev.x = to.x;
    ev.y = to.y;
    ev.phase = tv::TouchPhase::Moved;
    handler(g, u, ev);
    ev.phase = tv::TouchPhase::Ended;
    handler(g, u, ev);
}

// The mode button, as a player presses it. Its handlers are not left on during the cover.
void setMode(Game& g, int armed) {
    // tankArmed is not told which mode to enter, so it is pressed only when the mode differs from
    // the one wanted.
    if (g.battle.armed != armed) tankArmed(g);
    if (humanHandlersAttached(g)) detachHumanHandlers(g);
}

// Needs a shooter in the plan. Fire mode is on only for the drag, and the kind of weapon selects
// the handler.
void fire(Game& g, const ShotPlan& shot) {
    setMode(g, 1);
    Unit& u = *shot.shooter;
    switch (fireKindOf(u)) {
        case FireKind::Gun: drag(g, u, shot.release, tankShoot); break;
        case FireKind::Area: drag(g, u, shot.release, tankShoot2); break;
        case FireKind::Detonate: drag(g, u, shot.release, tankShoot3); break;
    }
    setMode(g, 0);
}

// Setting up a tower is a drag of no length in fire mode, through the same handler as a
// detonation.
void deploy(Game& g, Unit& tower) {
    setMode(g, 1);
    drag(g, tower, {tower.x(), tower.y()}, tankShoot3);
    setMode(g, 0);
}

void move(Game& g, Unit& u, tv::Vec2 release) {
    setMode(g, 0);
    drag(g, u, release, flies(u) ? tankMove2 : tankMove);
    if (humanHandlersAttached(g)) detachHumanHandlers(g);
}

// The timer holds g by reference, so g has to outlive it.
void stepSoon(Game& g, double ms) {
    turnTimer(g, ms, [&g] { veteranStep(g); });
}

// Waits for a sliding unit (or a gliding air gunner) to stop before the next decision.
void afterSlide(Game& g, std::weak_ptr<Unit> moved, double waitedMs) {
    // The weak pointer lets a unit vanish between polls; the wait then ends at once.
    UnitPtr u = moved.lock();
    const tv::Body* body = u && u->view ? u->view->body() : nullptr;
    const bool still = !body || !body->isAwake() || u->lives <= 0;
    // A unit without a body has no sleep state to ask for, so its glide is waited out by time
    // alone. A sliding body is polled every 100 ms until it sleeps, dies or 4000 ms have passed.
    const bool gliding = u && u->view && !body && waitedMs < kGlideWaitMs;
    if ((still && !gliding) || waitedMs >= kSettleLimitMs) {
        stepSoon(g, kAfterActionMs);
        return;
    }
    turnTimer(g, kPollMs, [&g, moved, waitedMs] { afterSlide(g, moved, waitedMs + kPollMs); });
}

// The address is compared as well as the id, so another unit under the same id is not returned. A
// null result makes afterSlide go on without waiting for a stop.
UnitPtr sharedOf(Game& g, const Unit& u) {
    UnitPtr* entry = g.battle.tankObjects.find(u.id);
    return entry && entry->get() == &u ? *entry : nullptr;
}

void recountMoves(Game& g) {
    int total = 0;
    for (const UnitPtr& u : g.battle.tankObjects)
        if (u && u->colour == g.battle.WhoseTurn && u->moves > 0 && u->lives > 0) total += u->moves;
    // Keeps totalMoves from falling below the actions already counted in movePct: with 2 moves
    // left and 4 made, it is 4.
    g.battle.totalMoves = std::max(total, g.battle.movePct);
}

}  // namespace

bool veteranPlays(const Game& g) {
    const ColourState& c = g.battle.colour(g.battle.WhoseTurn);
    return c.player == "Computer" && c.computer == "Veteran";
}

// Scouting is brought up to date before shots and moves are weighed. The mover is the first unit
// in view.own with something to do, not the best of all. Although nothing is acted on, units that
// choose to stay are put in resting and are passed over for the rest of the turn.
VeteranDecision nextDecision(Game& g) {
    VeteranDecision d;
    const BattleView view = viewOf(g);
    updateScouting(g, view);
    d.shot = bestShot(g, view);
    if (d.shot.shooter) return d;
    VeteranMemory& m = veteranMemory(g);
    for (Unit* u : view.own) {
        if (u->moves <= 0 || m.resting.count(u->id)) continue;
        MovePlan plan = planMove(g, view, *u);
        if (plan.kind == MoveKind::Stay) {
            m.resting.insert(u->id);
            continue;
        }
        d.mover = u;
        d.move = plan;
        return d;
    }
    return d;
}

namespace {

// Counts this thread's processor time, so pauses between steps cost nothing. 2 s and 500000000 ns
// give 2500 ms.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Adds the processor time the enclosed decisions take to the memory's account.
class ThinkingClock {
public:
    explicit ThinkingClock(Game& g) : g_(g), start_(cpuMs()) {}
    // The memory is looked up again here, so the time goes to the one current when the clock ends.
    ~ThinkingClock() { veteranMemory(g_).thinkingMs += cpuMs() - start_; }

private:
    Game& g_;
    double start_;
};

}  // namespace

// Sets no timer itself; the first veteranStep has to be called from elsewhere. Buying needs a
// living base of the colour in turn.
void veteranTurn(Game& g) {
    ThinkingClock clock(g);
    veteranMemory(g).resting.clear();
    veteranMemory(g).silenced.clear();
    if (g.battle.colour(g.battle.WhoseTurn).player == "Computer") {
        for (const UnitPtr& u : g.battle.tankObjects)
            if (u && u->colour == g.battle.WhoseTurn && isBase(*u) && u->lives > 0) {
                // Buying makes new units, so the walk over tankObjects stops right after it; this
                // also keeps a second base from buying again.
                veteranBuy(g);
                break;
            }
    }
    // Counted after the purchases, so that new units' moves are included.
    recountMoves(g);
}

void veteranStep(Game& g) {
    // Returning without a new timer is what stops the chain.
    if (!g.battleScreen.computer.running || sideHasWon(g)) return;
    // No decision is made while a shell flies, since its hit may change what is worth doing.
    if (shotInFlight(g)) {
        stepSoon(g, kPollMs);
        return;
    }
    VeteranDecision d;
    {
        // The inner block ends the clock before the action, so only the deciding is measured.
        ThinkingClock clock(g);
        d = nextDecision(g);
    }
    if (d.shot.shooter) {
        g.print("Veteran fires " + d.shot.shooter->type.str() + " id " + std::to_string(d.shot.shooter->id));
        // fire returns nothing, so an unchanged shots count is the sign of a refused drag.
        const int shotsBefore = d.shot.shooter->shots;
        veteranMemory(g).lastShotRound[g.battle.WhoseTurn] = g.battle.turnsPlayed;
        fire(g, d.shot);
        // A drag the game refused is not tried again this turn, so the turn always goes on.
        if (d.shot.shooter->shots == shotsBefore) veteranMemory(g).silenced.insert(d.shot.shooter->id);
        stepSoon(g, kAfterActionMs);
        return;
    }
    if (!d.mover) {
        endComputerTurn(g);
        return;
    }
    Unit& u = *d.mover;
    // Raised before recountMoves, which uses it as the lower bound of totalMoves. Deploying a
    // tower counts here like a move.
    ++g.battle.movePct;
    recountMoves(g);
    showComputerProgress(g);
    if (d.move.kind == MoveKind::Deploy) {
        g.print("Veteran deploys " + u.type.str() + " id " + std::to_string(u.id));
        deploy(g, u);
        if (isMobileTower(u)) veteranMemory(g).resting.insert(u.id);  // not set up: left as it is
        stepSoon(g, kAfterActionMs);
        return;
    }
    g.print("Veteran moves " + u.type.str() + " id " + std::to_string(u.id) + " (" + d.move.job + ") from " +
            std::to_string(static_cast<int>(u.x())) + "," + std::to_string(static_cast<int>(u.y())) + " toward " +
            std::to_string(static_cast<int>(d.move.goal.x)) + "," + std::to_string(static_cast<int>(d.move.goal.y)) +
            " release " + std::to_string(static_cast<int>(d.move.release.x)) + "," +
            std::to_string(static_cast<int>(d.move.release.y)));
    // Taken before the drag, so the wait follows this unit whatever the move does to the table.
    std::weak_ptr<Unit> moved = sharedOf(g, u);
    const int movesBefore = u.moves;
    move(g, u, d.move.release);
    if (u.moves == movesBefore) veteranMemory(g).resting.insert(u.id);  // the drag was refused
    afterSlide(g, moved, 0);
}

}  // namespace tarvoss
