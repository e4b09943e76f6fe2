// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/Recorder.h"

#include <algorithm>
#include <charconv>

#include "game/Game.h"
#include "battle/model/EntryLines.h"
#include "record/RecordFiles.h"
#include "game/RecordState.h"

namespace tarvoss {

namespace {

StartPhase startPhaseOf(tv::FramePhase phase) {
    switch (phase) {
        case tv::FramePhase::Physics:
        case tv::FramePhase::Timers: return StartPhase::Timers;
        case tv::FramePhase::Tweens: return StartPhase::Tweens;
        case tv::FramePhase::FrameListeners: return StartPhase::FrameListeners;
        default: return StartPhase::Input;
    }
}

bool keeping(const RecordState& r) {
    return r.battleOpen && (r.mode == RecordMode::Live || r.mode == RecordMode::Resuming);
}

RecordEntry eventEntry(std::int64_t step, const tv::InputEvent& ev) {
    RecordEntry e;
    e.step = step;
    e.event = tv::eventLine(ev);
    return e;
}

// Brings the text up to date, then adds the entry if one is given. The text is the one copy of
// the entries while the battle runs; they are read back from it once, at its end.
void flushPending(Game& g, const RecordEntry* then = nullptr) {
    RecordState& r = g.recording;
    EntryWriter writer(r.bodyStep);
    for (const auto& p : r.pending) writer.event(r.body, p.step, p.event);
    r.pending.clear();
    if (then) {
        if (then->kind == RecordEntry::Kind::Event) writer.line(r.body, then->step, then->event);  // a key, as it stands
        else writer.entry(r.body, *then);
    }
    writer.close(r.body);
    r.bodyStep = writer.lastStep();
}

// Hovers are left out: they change no battle state (see EntryLines.h).
void noteEvent(Game& g, const tv::InputEvent& ev) {
    RecordState& r = g.recording;
    if (!keeping(r) || ev.kind == tv::InputEvent::Kind::Hover) return;
    const std::int64_t step = g.pf.clock.frame();
    if (ev.kind != tv::InputEvent::Kind::Key) {
        if (r.onEntry) r.onEntry(eventEntry(step, ev));
        r.pending.push_back({step, ev});
        return;
    }
    const RecordEntry key = eventEntry(step, ev);
    if (r.onEntry) r.onEntry(key);
    flushPending(g, &key);
}

void append(Game& g, const RecordEntry& e) { flushPending(g, &e); }

void saveNow(Game& g) {
    RecordState& r = g.recording;
    flushPending(g);
    if (r.mode == RecordMode::Live && !r.online && !saveUnfinished(g.pf.documents, r.body + checkLine(r.body)))
        g.print("warning: the battle could not be saved in " + g.pf.documents.dir().string());
}

// In a replay, each hand-over and the end are checked against the record, in order.
void check(Game& g, const RecordEntry& e) {
    RecordState& r = g.recording;
    if (r.mismatch) return;
    if (r.met >= r.expected.size()) {
        r.mismatch = HashMismatch{e.step, "none", e.hash};
        return;
    }
    const RecordEntry& want = r.expected[r.met];
    // An expected hash left empty is not checked: the screens that played it did not agree on it.
    const bool hashMatches = want.hash.empty() || want.hash == e.hash;
    if (want.kind != e.kind || want.step != e.step || !hashMatches || want.colour != e.colour) {
        r.mismatch = HashMismatch{want.step, want.hash, want.step == e.step ? e.hash : "none"};
        return;
    }
    ++r.met;
}

void note(Game& g, const RecordEntry& e) {
    RecordState& r = g.recording;
    if (playingBack(r)) check(g, e);
    if (keeping(r)) append(g, e);
    if (r.onEntry) r.onEntry(e);
}

void stopObserving(Game& g) { g.pf.input.setObserver(nullptr); }

// Red's turn is the first of each round; the round count rises when it ends.
int roundNow(const Game& g) { return g.battle.turnsPlayed + (g.battle.WhoseTurn == Colour::Red ? 1 : 0); }

}  // namespace

BattleSettings missionSettings(int mission, bool veteranEnemies) {
    BattleSettings s;
    s.mission = true;
    s.number = mission;
    s.players = veteranEnemies ? "HVVV" : "HNNN";  // the mission places its own enemies; V: the Veteran plays them
    return s;
}

void recordBattleStart(Game& g, const BattleSettings& settings) {
    RecordState& r = g.recording;
    r.battleOpen = false;
    r.online = g.app.online.inBattle;
    stopObserving(g);
    if (r.mode == RecordMode::Off || r.mode == RecordMode::Live) {
        if (!r.keepBattles || settings.number < 1) {  // not kept, or no battle that could be opened again
            r.mode = RecordMode::Off;
            return;
        }
        r.mode = RecordMode::Live;
        if (!r.online) makeRoomForNewRecord(g.pf.documents, r.unfinished);
    }
    r.battleOpen = true;
    r.watchedBattle = r.mode == RecordMode::Watching;
    if (r.mode == RecordMode::Watching) return;
    r.record = BattleRecord{};
    r.record.gameVersion = TARVOSS_VERSION;
    r.record.settings = settings;
    r.record.random = g.pf.random.words();
    r.record.startStep = g.pf.clock.frame();
    r.record.startPhase = startPhaseOf(g.pf.phase());
    r.body = headerText(r.record);
    r.bodyStep = r.record.startStep;
    r.pending.clear();
    g.pf.input.setObserver([&g](const tv::InputEvent& ev) { noteEvent(g, ev); });
}

// A hand-over or the end: the step, the state hash, noted (and checked in a replay) and saved.
void noteCheck(Game& g, RecordEntry::Kind kind) {
    RecordEntry e;
    e.step = g.pf.clock.frame();
    e.kind = kind;
    if (kind == RecordEntry::Kind::HandOver) {
        e.round = roundNow(g);
        e.colour = g.battle.WhoseTurn;
    }
    e.hash = g.hooks.stateHash(g);
    note(g, e);
    saveNow(g);
}

void recordHandOver(Game& g) {
    if (g.recording.battleOpen) noteCheck(g, RecordEntry::Kind::HandOver);
}

void recordBattleEnd(Game& g) {
    RecordState& r = g.recording;
    if (!r.battleOpen) return;
    noteCheck(g, RecordEntry::Kind::End);
    if (r.mode == RecordMode::Live) {
        // The battle is over: nothing more is added to it.
        const std::string text = recordTextNow(g);
        ParsedRecord ended = parseRecord(text);
        if (!ended.record) g.print("warning: the battle's record reads back wrong: " + ended.errorInEnglish);
        r.lastBattle = std::move(ended.record);
        r.record = BattleRecord{};
        if (r.online) keepReplay(g.pf.documents, text);
        else keepAsReplay(g.pf.documents);
    }
    r.battleOpen = false;
    stopObserving(g);
}

void recordBattleLeft(Game& g) {
    RecordState& r = g.recording;
    // A battle ended from the in-game menu has an end like any other, and a replay checks it.
    if (r.battleOpen && (r.mode == RecordMode::Live || r.mode == RecordMode::Watching)) recordBattleEnd(g);
    r.battleOpen = false;
    stopObserving(g);
    if (r.mode == RecordMode::Live) r.mode = RecordMode::Off;
}

std::string recordTextNow(Game& g) {
    flushPending(g);
    return g.recording.body + checkLine(g.recording.body);
}

void saveBattleOnClose(Game& g) {
    RecordState& r = g.recording;
    if (keeping(r)) saveNow(g);
}

}  // namespace tarvoss
