// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/Resume.h"

#include <algorithm>

#include "battle/turns/LeaveBattle.h"
#include "game/Game.h"
#include "game/Listeners.h"
#include "game/QuitPromptState.h"
#include "game/TurnTimers.h"
#include "game/Widgets.h"
#include "platform/Translation.h"
#include "record/ProgressCover.h"
#include "record/RecordFiles.h"
#include "game/RecordState.h"
#include "record/ReplaySession.h"

namespace tarvoss {

namespace {

// Turns a saved, unfinished battle back into one being played by replaying its record behind a
// progress cover. resumeBattle reads the record and startSession runs a ReplaySession up to the
// last recorded hand-over. If that pass meets a mismatch, a second pass stops at the last
// hand-over that matched, and a dialog then holds the battle paused until the player chooses to
// play on or leave. The passes, the dialog and the message share their state through g.recording.
constexpr tv::Vec2 kDialogSize{600, 200}, kDialogButtonSize{150, 40};
constexpr float kMessageDy = -30, kDialogButtonsDy = 55, kDialogButtonsDx = 100;

// A resume that stopped early asks, with the battle held still at the last hand-over that
// matched, whether to play on from there (Enter) or go back to the menu (Escape), where the
// record is left as it was saved.
void closeMismatchDialog(Game& g) {
    // Dialog and key listener are each removed only if present, then cleared, so a second call
    // finds nothing to remove.
    RecordState& r = g.recording;
    if (r.mismatchDialog) r.mismatchDialog->removeSelf();
    if (r.mismatchKeys) g.pf.input.removeListener(r.mismatchKeys);
    r.mismatchDialog = nullptr;
    r.mismatchKeys = 0;
    g.pf.setPaused(false);
}

// The mode is already Live when the dialog opens, so lifting the pause is all it takes.
void playOn(Game& g) { closeMismatchDialog(g); }

void backToMenu(Game& g) {
    closeMismatchDialog(g);
    discardBattle(g);
    g.hooks.openMainMenu(g);
}

bool onMismatchKey(Game& g, const tv::KeyEvent& ev) {
    // Every key that gets past this test returns true, whatever its phase and even if it answers
    // nothing.
    if (!screenTakesKey(ev)) return false;
    if (ev.phase == "down" && ev.keyName == "enter") playOn(g);
    else if (ev.phase == "down" && ev.keyName == "back") backToMenu(g);
    return true;
}

void showMismatch(Game& g) {
    g.print(mismatchMessage(g, tv::asWritten));  // the console stays English
    RecordState& r = g.recording;
    const tv::Vec2 centre{tv::Platform::kScreenW / 2, tv::Platform::kScreenH / 2};
    r.mismatchDialog = g.pf.display.newGroup();
    r.mismatchDialog->name = "resumeMismatch";
    addVeil(g, *r.mismatchDialog);  // the battle waits for the answer
    addPanel(g, *r.mismatchDialog, centre, kDialogSize)->fillAlpha = 0.97f;
    auto text = addLabel(g, *r.mismatchDialog, mismatchMessage(g, tv::tr), {centre.x, centre.y + kMessageDy}, 20);
    text->color = {255, 255, 120};
    text->name = "resumeMessage";
    const float buttonsY = centre.y + kDialogButtonsDy;
    addCaptionButton(g, *r.mismatchDialog, "resumePlayOn", tv::tr("PLAY ON"), {centre.x - kDialogButtonsDx, buttonsY},
                     kDialogButtonSize, [&g] { playOn(g); });
    addCaptionButton(g, *r.mismatchDialog, "resumeMenu", tv::tr("MENU"), {centre.x + kDialogButtonsDx, buttonsY},
                     kDialogButtonSize, [&g] { backToMenu(g); });
    r.mismatchKeys = g.pf.input.addKeyListener([&g](const tv::KeyEvent& ev) { return onMismatchKey(g, ev); });
    g.pf.setPaused(true);
}

void startSession(Game& g, const BattleRecord& record, std::size_t handOvers, bool afterMismatch) {
    // Both callbacks share the cover, which stays up until onDone removes it. With afterMismatch
    // set no further pass is started, so there are two at most.
    auto cover = std::make_shared<ProgressCover>(makeProgressCover(g, tv::tr("Resuming the battle")));
    auto session = std::make_shared<ReplaySession>(g, record, ReplaySession::Purpose::Resume, handOvers);
    session->onBetweenFrames = [cover](ReplaySession& s) { showProgress(*cover, s.progress()); };
    session->onDone = [&g, cover, afterMismatch](ReplaySession& s) {
        cover->layer->removeSelf();
        RecordState& r = g.recording;
        if (r.mismatch && !afterMismatch) {
            // Played on past the last hand-over that matched: play again up to that one.
            const std::size_t matched = r.met;
            // Copied out because begin() of the second session resets r.mismatch.
            HashMismatch first = *r.mismatch;
            startSession(g, s.record(), matched, true);
            g.recording.firstMismatch = first;
            return;
        }
        // After a pass that ended in a mismatch the session leaves the mode at Resuming, in which
        // nothing is saved; Live turns saving on again.
        r.mode = RecordMode::Live;
        g.hooks.playbackChanged(g);
        if (afterMismatch) showMismatch(g);
    };
    // begin() stores the session in g.recording, which keeps it alive after this function returns.
    session->begin();
}

}  // namespace

void discardBattle(Game& g) {
    RecordState& r = g.recording;
    r.mode = RecordMode::Off;  // nothing of this battle is written: the saved record stays whole
    r.battleOpen = false;
    cancelTurnTimers(g);
    leaveBattle(g);
    // A reference, so that setting it to null clears the battle's own pointer.
    if (auto& world = g.battle.GameObjects) {
        detachTouch(g, *world);
        world->removeSelf();
        world = nullptr;
    }
    g.battle.cameraDragging = false;
}

UnfinishedBattle unfinishedBattle(Game& g) {
    UnfinishedBattle out;
    out.read = readUnfinished(g.pf.documents, g.recording.unfinished);
    out.exists = out.read != nullptr;
    if (!out.exists) return out;
    const ParsedRecord& loaded = out.read->parsed;
    if (loaded.record) {
        // Points into the parse behind out.read and is no copy, so it must not be used after that
        // parse is gone.
        out.record = &*loaded.record;
    } else {
        static constexpr const char* kCannot = N_("The saved battle cannot be resumed: %1.");
        out.error = tv::tr(kCannot, {loaded.error});
        out.errorInEnglish = tv::asWritten(kCannot, {loaded.errorInEnglish});
    }
    return out;
}

bool resumeBattle(Game& g, std::string* error) {
    UnfinishedBattle saved = unfinishedBattle(g);
    if (!saved.exists) {
        *error = tv::tr("There is no unfinished battle to resume.");
        return false;
    }
    if (!saved.record) {
        *error = saved.error;
        return false;
    }
    g.recording.firstMismatch.reset();
    // Events recorded after the last hand-over are not replayed: the session finishes once that
    // hand-over is met.
    startSession(g, *saved.record, static_cast<std::size_t>(saved.record->handOvers()), false);
    g.recording.unfinished.reset();  // the session has its own copy, and the file is saved over from now on
    return true;
}

std::string mismatchMessage(const Game& g, tv::Wording wording) {
    // Uses the first pass's mismatch, since the second pass normally ends without one; empty text
    // if there was none.
    const auto& m = g.recording.firstMismatch;
    if (!m) return "";
    static constexpr const char* kText = N_("This battle was saved by another version of the game\n"
                                            "and goes differently from step %1 on;\n"
                                            "it goes on from the last hand-over that matched.");
    std::string text = wording(kText, {std::to_string(m->step)});
    if (wording == tv::asWritten) std::replace(text.begin(), text.end(), '\n', ' ');  // one console line
    return text;
}

}  // namespace tarvoss
