// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/ReplayViewer.h"

#include <vector>

#include "game/Game.h"
#include "platform/Translation.h"
#include "battle/rules/FogOfWar.h"
#include "battle/turns/TurnCycle.h"
#include "battle/turns/ComputerTurn.h"
#include "battle/turns/Victory.h"
#include "game/RecordState.h"
#include "record/ReplaySession.h"

namespace tarvoss {

namespace {

constexpr int kSpeeds[] = {1, 2, 4, 8};
constexpr float kButtonW = 52, kButtonH = 30, kButtonsY = 20, kFogRowY = 56, kFirstButtonX = 530;
constexpr double kStatsAfterEndMs = 2000;

// How the fog is drawn: as the players saw it (each turn its own colour's), not at all, or as
// one colour saw it, throughout the battle, whoever's turn it is. The f key steps through them.
enum class FogView { AsPlayed, Off, Colour };
constexpr std::size_t kFogViews = 2 + BattleState::kColours.size();

struct ViewerButton {
    std::string command;  // what pressing it does: "pause", a speed, or "fog N"
    std::shared_ptr<tv::RectShape> box;
    std::shared_ptr<tv::Text> text;
};

struct Viewer {
    Game* g = nullptr;
    std::shared_ptr<tv::Group> layer;
    std::vector<ViewerButton> buttons;  // pause and the speeds, then the fog views
    std::size_t fog = 0;                // 0 as played, 1 off, then a colour of kColours
    // What the fog had hidden or drawn otherwise, changed only while the screen is drawn: the
    // battle itself stays exactly as it was played.
    std::vector<std::pair<std::weak_ptr<tv::DisplayObject>, std::pair<bool, float>>> hidden;
    std::vector<std::pair<std::weak_ptr<tv::DisplayObject>, float>> drawnBefore;
};

FogView fogView(const Viewer& v) { return v.fog == 0 ? FogView::AsPlayed : v.fog == 1 ? FogView::Off : FogView::Colour; }

template <class Visit>
void eachFoggedView(Game& g, Visit visit) {
    for (const UnitPtr& u : g.battle.tankObjects)
        if (u && u->view) visit(u->view);
    for (const TerrainPiece& t : g.battle.treeObjects)
        if (t.view) visit(t.view);
    for (const OreDeposit& d : g.battle.oreObjects)
        if (d.view) visit(d.view);
}

void revealForDrawing(Viewer& v) {
    v.hidden.clear();
    v.drawnBefore.clear();
    if (fogView(v) == FogView::Colour) {
        eachFoggedView(*v.g, [&v](const auto& view) { v.drawnBefore.push_back({view, view->drawnAlpha}); });
        drawFogFor(*v.g, kEveryColour[static_cast<std::size_t>(v.fog - 2)]);
        return;
    }
    if (fogView(v) != FogView::Off) return;
    for (const UnitPtr& u : v.g->battle.tankObjects) {
        if (!u || !u->view || u->lives <= 0 || (u->view->isVisible && u->view->alpha >= 1)) continue;
        v.hidden.push_back({u->view, {u->view->isVisible, u->view->alpha}});
        u->view->isVisible = true;
        u->view->alpha = 1;
    }
}

void hideAgain(Viewer& v) {
    for (auto& [view, was] : v.hidden)
        if (auto obj = view.lock()) {
            obj->isVisible = was.first;
            obj->alpha = was.second;
        }
    for (auto& [view, was] : v.drawnBefore)
        if (auto obj = view.lock()) obj->drawnAlpha = was;
    v.hidden.clear();
    v.drawnBefore.clear();
}

bool lit(const Viewer& v, const ReplaySession& s, const std::string& command) {
    if (command == "pause") return v.g->pf.paused();
    if (command.rfind("fog ", 0) == 0) return command == "fog " + std::to_string(v.fog);
    return command == std::to_string(s.speed());
}

void showState(Viewer& v, const ReplaySession& s) {
    v.layer->toFront();
    for (ViewerButton& b : v.buttons) b.box->fill = lit(v, s, b.command) ? tv::Color{220, 200, 60} : tv::Color{40, 40, 40};
}

void press(Viewer& v, ReplaySession& s, const std::string& what) {
    if (what == "pause" || what == "space") v.g->pf.setPaused(!v.g->pf.paused());
    if (what == "f") v.fog = (v.fog + 1) % kFogViews;
    if (what.rfind("fog ", 0) == 0) v.fog = std::stoul(what.substr(4)) % kFogViews;
    for (int speed : kSpeeds)
        if (what == std::to_string(speed)) {
            s.setSpeed(speed);
            v.g->pf.setPaused(false);
        }
    showState(v, s);
}

// The viewer's own controls take what the machine sends; the battle gets only the record.
// Ctrl+Q and the window's close button quit at once: nothing of a replay is lost.
void onLiveEvent(Viewer& v, ReplaySession& s, const tv::InputEvent& ev) {
    if (ev.kind == tv::InputEvent::Kind::Key) {
        if (ev.keyPhase == "down" && ev.keyName == "quit") v.g->pf.requestQuit();
        else if (ev.keyPhase == "down") press(v, s, ev.keyName);
        return;
    }
    if (ev.phase != tv::TouchPhase::Ended) return;
    for (const ViewerButton& button : v.buttons)
        if (button.box->screenBounds().contains({ev.x, ev.y})) press(v, s, button.command);
}

void addButton(Viewer& v, const std::string& command, const std::string& label, const std::string& name, float x,
               float y, float textSize) {
    Game& g = *v.g;
    ViewerButton b;
    b.command = command;
    b.box = g.pf.display.newRoundedRect(x, y, kButtonW, kButtonH, 5, v.layer.get());
    b.box->stroke = {255, 255, 255};
    b.box->strokeWidth = 1;
    b.box->name = name;
    b.text = g.pf.display.newText(label, x, y, tv::Font::Calibri, textSize, v.layer.get());
    b.text->color = {255, 255, 255};
    v.buttons.push_back(b);
}

std::shared_ptr<Viewer> makeViewer(Game& g) {
    auto v = std::make_shared<Viewer>();
    v->g = &g;
    v->layer = g.pf.display.newGroup();
    v->layer->name = "replayControls";
    auto column = [](std::size_t i) { return kFirstButtonX + static_cast<float>(i) * (kButtonW + 4); };
    addButton(*v, "pause", "||", "replayPause", column(0), kButtonsY, 20);
    for (std::size_t i = 0; i < std::size(kSpeeds); ++i) {
        const std::string speed = std::to_string(kSpeeds[i]);
        addButton(*v, speed, speed + "x", "replaySpeed" + speed + "x", column(i + 1), kButtonsY, 20);
    }
    // The fog row: as played, off, then each colour's eyes.
    addButton(*v, "fog 0", tv::tr("FOG"), "replayFog", column(0), kFogRowY, 16);
    addButton(*v, "fog 1", tv::tr("OFF"), "replayFogOff", column(1), kFogRowY, 16);
    for (std::size_t i = 0; i < BattleState::kColours.size(); ++i) {
        const char* colour = BattleState::kColours[i];
        addButton(*v, "fog " + std::to_string(i + 2), tv::tr(colour), std::string("replayFog") + colour, column(i + 2),
                  kFogRowY, 16);
    }
    return v;
}

}  // namespace

void watchReplay(Game& g, const BattleRecord& record) {
    auto session = std::make_shared<ReplaySession>(g, record, ReplaySession::Purpose::Watch);
    g.recording.lastBattle = record;
    auto viewer = makeViewer(g);
    session->begin();
    std::weak_ptr<ReplaySession> weak = session;
    g.pf.input.setDiversion([viewer, weak](const tv::InputEvent& ev) {
        if (auto s = weak.lock()) onLiveEvent(*viewer, *s, ev);
    });
    session->onBetweenFrames = [viewer](ReplaySession& s) {
        showComputerTurnOnField(*viewer->g);
        showState(*viewer, s);
    };
    g.pf.setDrawHooks([viewer] { revealForDrawing(*viewer); }, [viewer] { hideAgain(*viewer); });
    session->onDone = [&g, viewer](ReplaySession&) {
        viewer->layer->removeSelf();
        g.hooks.playbackChanged(g);
        g.pf.setDrawHooks(nullptr, nullptr);
        g.pf.setPaused(false);
        // The statistics follow the end, a moment after it, as a player would see them.
        g.pf.clock.performWithDelay(kStatsAfterEndMs, [&g] {
            if (g.app.screen == "battle") showBattleResults(g);
        });
    };
    showState(*viewer, *session);
}

int verifyReplay(Game& g, const BattleRecord& record, std::string* report) {
    auto session = std::make_shared<ReplaySession>(g, record, ReplaySession::Purpose::Verify);
    session->begin();
    runSessionsToEnd(g);
    if (const auto& m = g.recording.mismatch) {
        *report = tv::tr("the record goes differently at step %1: recorded hash %2, replayed hash %3",
                         {std::to_string(m->step), m->recorded, m->replayed});
        return 1;
    }
    *report = tv::tr("every hash matches (%1 checks)", {std::to_string(g.recording.met)});
    return 0;
}

}  // namespace tarvoss
