// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/QuitPrompt.h"

#include "game/Game.h"
#include "screens/Overlays.h"
#include "screens/Screens.h"
#include "game/Widgets.h"
#include "platform/Translation.h"

namespace tarvoss {

namespace {

// Asks whether to quit and acts on the answer, from a key or a button. The open question's group,
// key listener and replay flag live in g.app.quitPrompt, which askToQuit fills and closeQuitPrompt
// resets. The listener from attachAppKeys decides whether a key asks first or quits at once.
constexpr tv::Vec2 kCentre{tv::Platform::kScreenW / 2, tv::Platform::kScreenH / 2};
constexpr tv::Vec2 kBoxSize{340, 160};
constexpr tv::Vec2 kButtonSize{110, 40};
constexpr float kButtonsDx = 75, kButtonsDy = 35, kQuestionDy = -35;

QuitPromptScreen& prompt(Game& g) { return g.app.quitPrompt; }

// Yes to a question asked in a record played again quits nothing: the player who answered it
// left then, and the record ends there.
void quitNow(Game& g) {
    // Read before closing, because closeQuitPrompt resets the whole state, this flag included.
    const bool replayed = prompt(g).replayed;
    closeQuitPrompt(g);
    if (!replayed) g.pf.requestQuit();
}

bool onPromptKey(Game& g, const tv::KeyEvent& ev) {
    // Other phases are claimed too, so the release of a key does not pass to the screens under the
    // question.
    if (ev.phase != "down") return true;
    if (ev.keyName == "enter" || ev.keyName == "quit") quitNow(g);  // asked twice is an answer
    else if (ev.keyName == "back") closeQuitPrompt(g);
    return true;
}

bool onAppKey(Game& g, const tv::KeyEvent& ev) {
    if (ev.phase != "down") return false;
    if (ev.keyName == "quit") {
        inBattle(g) ? askToQuit(g) : quitNow(g);
        return true;
    }
    if (ev.keyName == "back" && g.app.screen == "mainMenu") {
        askToQuit(g);
        return true;
    }
    return false;
}

}  // namespace

bool inBattle(const Game& g) {
    const std::string& s = g.app.screen;
    // Help can be opened from elsewhere too, so it counts as a battle only when toggleFrom says
    // "Game".
    return s == "battle" || s == "gameMenu" || s == "buyMenu" || (s == "help" && g.app.toggleFrom == "Game");
}

void attachAppKeys(Game& g) {
    g.pf.input.addKeyListener([&g](const tv::KeyEvent& ev) { return onAppKey(g, ev); });
}

void askToQuit(Game& g) {
    // A second question would overwrite the stored group and listener, and the first could then no
    // longer be taken down.
    if (quitPromptShown(g)) return;
    QuitPromptScreen& p = prompt(g);
    p.group = g.pf.display.newGroup();
    p.group->name = "quitPrompt";
    addVeil(g, *p.group);
    addPanel(g, *p.group, kCentre, kBoxSize)->fillAlpha = 0.97f;  // the menu's buttons must not read through
    addLabel(g, *p.group, tv::tr("Quit Tarvoss?"), {kCentre.x, kCentre.y + kQuestionDy}, 34)->name = "quitQuestion";
    const float buttonsY = kCentre.y + kButtonsDy;
    addCaptionButton(g, *p.group, "quitYes", tv::tr("Yes"), {kCentre.x - kButtonsDx, buttonsY}, kButtonSize,
                     [&g] { quitNow(g); });
    addCaptionButton(g, *p.group, "quitNo", tv::tr("No"), {kCentre.x + kButtonsDx, buttonsY}, kButtonSize,
                     [&g] { closeQuitPrompt(g); });
    p.keys = g.pf.input.addKeyListener([&g](const tv::KeyEvent& ev) { return onPromptKey(g, ev); });
    p.replayed = playingBack(g.recording);
    // Only the drawing is suppressed: with isVisible off, the buttons would take no taps and the
    // recorded answer could not reach them.
    if (p.replayed) p.group->drawnAlpha = 0;  // touched as it was, never seen
}

void settleReplayedQuestion(Game& g) {
    QuitPromptScreen& p = prompt(g);
    if (!p.group || !p.replayed) return;
    // Any mode but Live means no player is there to answer, so the question goes.
    if (g.recording.mode != RecordMode::Live) {
        closeQuitPrompt(g);
        return;
    }
    p.replayed = false;
    // Undoes the 0 set in askToQuit, so the question that was already open now shows.
    p.group->drawnAlpha = -1;
    raiseOverlays(g);
}

void closeQuitPrompt(Game& g) {
    QuitPromptScreen& p = prompt(g);
    // Both parts are tested and then reset, so closing when nothing is open, or closing twice,
    // does nothing.
    if (p.group) p.group->removeSelf();
    if (p.keys) g.pf.input.removeListener(p.keys);
    p = QuitPromptScreen{};
}

}  // namespace tarvoss
