// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/ReplaySession.h"

#include <algorithm>
#include <chrono>

#include "game/Game.h"
#include "battle/model/PlayerLetters.h"
#include "battle/turns/BattleOpening.h"
#include "game/RecordState.h"

namespace tarvoss {

namespace {

// Steps may take this much of a frame's time behind the cover; the rest is for drawing it.
constexpr double kHurryBudgetMs = 12;
// A hand-over that has not come this many steps after its recorded step never will.
constexpr std::int64_t kLateSteps = 0;

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

ReplaySession::ReplaySession(Game& g, BattleRecord record, Purpose purpose, std::size_t handOvers)
    : g_(g), record_(std::move(record)), purpose_(purpose), handOvers_(handOvers), goalStep_(findGoalStep()) {}

void ReplaySession::begin() {
    RecordState& r = g_.recording;
    r.session = shared_from_this();
    r.mode = purpose_ == Purpose::Resume ? RecordMode::Resuming : RecordMode::Watching;
    r.expected.clear();
    for (const RecordEntry& e : record_.entries)
        if (e.kind != RecordEntry::Kind::Event) r.expected.push_back(e);
    r.met = 0;
    r.mismatch.reset();
    r.quiet = purpose_ != Purpose::Watch;
    // Behind the resume's cover, or headless, the battle is played but not seen.
    wasUnseen_ = g_.pf.display.unseen;
    g_.pf.display.unseen = wasUnseen_ || purpose_ != Purpose::Watch;
    g_.hooks.closeMainMenu(g_);
    std::weak_ptr<ReplaySession> self = shared_from_this();
    g_.pf.setBetweenFrames([self] {
        if (auto s = self.lock()) s->betweenFrames();
    });
    // What the machine sends meanwhile is not part of the battle.
    g_.pf.input.setDiversion([](const tv::InputEvent&) {});
    g_.hooks.playbackChanged(g_);  // a question left by a pass played before goes
}

double ReplaySession::progress() const {
    const double span = static_cast<double>(goalStep_ - record_.startStep);
    if (span <= 0) return started_ ? 1 : 0;
    return std::clamp(static_cast<double>(g_.pf.clock.frame() - record_.startStep) / span, 0.0, 1.0);
}

std::int64_t ReplaySession::findGoalStep() const {
    if (purpose_ != Purpose::Resume) return record_.lastStep();
    std::size_t seen = 0;
    for (const RecordEntry& e : record_.entries)
        if (e.kind == RecordEntry::Kind::HandOver && ++seen == handOvers_) return e.step;
    return record_.startStep;
}

// The battle opens at the point of its step where it first opened: a start made by a timer,
// a tween or a frame listener is made by one again, one step on.
void ReplaySession::openBattle() {
    opening_ = false;
    tv::Clock& clock = g_.pf.clock;
    std::weak_ptr<ReplaySession> self = shared_from_this();
    auto start = [self] {
        if (auto s = self.lock()) s->startBattle();
    };
    switch (record_.startPhase) {
        case StartPhase::Input:
            clock.moveTo(record_.startStep);
            startBattle();
            return;
        case StartPhase::Timers:
            clock.moveTo(record_.startStep - 1);
            clock.performWithDelay(0, start);
            return;
        case StartPhase::Tweens: {
            clock.moveTo(record_.startStep - 1);
            auto holder = g_.pf.display.newGroup();
            holder->removeSelf();
            tv::TweenSpec now;
            now.time = 0;
            now.onComplete = [start, holder] { start(); };
            clock.to(holder, std::move(now));
            return;
        }
        case StartPhase::FrameListeners: {
            clock.moveTo(record_.startStep - 1);
            auto id = std::make_shared<tv::FrameListenerId>(0);
            *id = clock.addFrameListener([&clock, id, start] {
                clock.removeFrameListener(*id);
                start();
            });
            return;
        }
    }
}

void ReplaySession::startBattle() {
    g_.pf.random.setWords(record_.random);
    const BattleSettings& s = record_.settings;
    BattleState& b = g_.battle;
    started_ = true;
    if (s.mission) {
        b.levelChoice = "Campaign0" + std::to_string(s.number);
        // The mission's enemies are played by the computer they were played by, whatever the
        // options say now.
        const double chosen = g_.app.campaignVeteran;
        g_.app.campaignVeteran = s.players.find('V') != std::string::npos ? 1 : 0;
        g_.hooks.startMission(g_);
        g_.app.campaignVeteran = chosen;
        return;
    }
    setPlayers(b, s.players);
    for (std::size_t i = 0; i < kEveryColour.size(); ++i)
        b.colour(kEveryColour[i]).team = teamLettered(s.teams[i]).value_or(Team::None);  // the record's letters are checked
    b.FogOfWarFlag = s.fog;
    b.diffStatus = s.difficulty;
    b.mapSelected = s.number;
    g_.randomMapOptions = s.randomMap;
    addGameScreen(g_);
}

bool ReplaySession::deliverDue() {
    const std::int64_t now = g_.pf.clock.frame();
    while (cursor_ < record_.entries.size() && record_.entries[cursor_].step <= now) {
        const RecordEntry& e = record_.entries[cursor_++];
        if (e.kind == RecordEntry::Kind::Event && started_) g_.pf.input.play(e.event);
        if (finishedNow()) return true;
    }
    return finishedNow();
}

bool ReplaySession::finishedNow() {
    RecordState& r = g_.recording;
    if (!started_) return false;
    if (r.mismatch) return true;
    if (purpose_ == Purpose::Resume && r.met >= handOvers_) return true;
    // A check the battle should have met by now and has not.
    if (r.met < r.expected.size() && g_.pf.clock.frame() > r.expected[r.met].step + kLateSteps) {
        r.mismatch = HashMismatch{r.expected[r.met].step, r.expected[r.met].hash, "none"};
        return true;
    }
    return purpose_ != Purpose::Resume && cursor_ >= record_.entries.size() && r.met >= r.expected.size();
}

void ReplaySession::betweenFrames() {
    if (done_) return;
    if (opening_) openBattle();
    const auto began = std::chrono::steady_clock::now();
    for (int extra = 0;; ++extra) {
        if (deliverDue()) {
            finish();
            return;
        }
        const bool more = purpose_ == Purpose::Watch ? extra + 1 < speed_ : msSince(began) < kHurryBudgetMs;
        if (!more || g_.pf.paused()) break;
        g_.pf.stepFrame();
        if (finishedNow()) {
            finish();
            return;
        }
    }
    if (onBetweenFrames) onBetweenFrames(*this);
}

void ReplaySession::finish() {
    if (done_) return;
    done_ = true;
    RecordState& r = g_.recording;
    g_.pf.setBetweenFrames(nullptr);
    g_.pf.input.setDiversion(nullptr);
    r.quiet = false;
    g_.pf.display.unseen = wasUnseen_;
    auto keep = shared_from_this();
    if (purpose_ != Purpose::Resume) r.mode = RecordMode::Off;
    else if (!r.mismatch) r.mode = RecordMode::Live;
    if (r.session.get() == this) r.session.reset();
    if (onDone) onDone(*this);
}

void runSessionsToEnd(Game& g) {
    while (g.recording.session && !g.recording.session->done()) g.pf.stepFrame();
}

}  // namespace tarvoss
