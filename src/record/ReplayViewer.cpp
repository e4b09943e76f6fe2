// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/ReplayViewer.h"

#include <vector>

#include "game/Game.h"
#include "platform/Translation.h"
#include "battle/turns/TurnCycle.h"
#include "battle/turns/Victory.h"
#include "game/RecordState.h"
#include "record/ReplaySession.h"

namespace tarvoss {

namespace {

constexpr int kSpeeds[] = {1, 2, 4, 8};
constexpr float kButtonW = 52, kButtonH = 30, kButtonsY = 20, kFirstButtonX = 530;
constexpr double kStatsAfterEndMs = 2000;

struct ViewerButton {
    std::string label;
    std::shared_ptr<tv::RectShape> box;
    std::shared_ptr<tv::Text> text;
};

struct Viewer {
    Game* g = nullptr;
    std::shared_ptr<tv::Group> layer;
    std::vector<ViewerButton> buttons;  // pause, the speeds, the fog
    bool fogOff = false;
    // What the fog had hidden, shown only while the screen is drawn: the battle itself stays
    // exactly as it was played.
    std::vector<std::pair<std::weak_ptr<tv::DisplayObject>, std::pair<bool, float>>> hidden;
};

void revealForDrawing(Viewer& v) {
    v.hidden.clear();
    if (!v.fogOff) return;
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
    v.hidden.clear();
}

void showState(Viewer& v, const ReplaySession& s) {
    v.layer->toFront();
    for (std::size_t i = 0; i < v.buttons.size(); ++i) {
        bool on = i == 0 ? v.g->pf.paused() : i == v.buttons.size() - 1 ? !v.fogOff : s.speed() == kSpeeds[i - 1];
        v.buttons[i].box->fill = on ? tv::Color{220, 200, 60} : tv::Color{40, 40, 40};
    }
}

void press(Viewer& v, ReplaySession& s, const std::string& what) {
    if (what == "pause" || what == "space") v.g->pf.setPaused(!v.g->pf.paused());
    if (what == "fog" || what == "f") v.fogOff = !v.fogOff;
    for (int speed : kSpeeds)
        if (what == std::to_string(speed) || what == std::to_string(speed) + "x") {
            s.setSpeed(speed);
            v.g->pf.setPaused(false);
        }
    showState(v, s);
}

// The viewer's own controls take what the machine sends; the battle gets only the record.
void onLiveEvent(Viewer& v, ReplaySession& s, const tv::InputEvent& ev) {
    if (ev.kind == tv::InputEvent::Kind::Key) {
        if (ev.keyPhase == "down") press(v, s, ev.keyName);
        return;
    }
    if (ev.phase != tv::TouchPhase::Ended) return;
    for (const ViewerButton& button : v.buttons) {
        tv::Rect r = button.box->screenBounds();
        if (!r.contains({ev.x, ev.y})) continue;
        const bool fog = &button == &v.buttons.back();
        press(v, s, button.label == "||" ? "pause" : fog ? "fog" : button.label);
    }
}

std::shared_ptr<Viewer> makeViewer(Game& g) {
    auto v = std::make_shared<Viewer>();
    v->g = &g;
    v->layer = g.pf.display.newGroup();
    v->layer->name = "replayControls";
    std::vector<std::string> labels{"||"};
    for (int speed : kSpeeds) labels.push_back(std::to_string(speed) + "x");
    labels.push_back(tv::tr("FOG"));
    for (std::size_t i = 0; i < labels.size(); ++i) {
        ViewerButton b;
        b.label = labels[i];
        float x = kFirstButtonX + static_cast<float>(i) * (kButtonW + 4);
        b.box = g.pf.display.newRoundedRect(x, kButtonsY, kButtonW, kButtonH, 5, v->layer.get());
        b.box->stroke = {255, 255, 255};
        b.box->strokeWidth = 1;
        b.box->name = i == 0 ? "replayPause" : i == labels.size() - 1 ? "replayFog" : "replaySpeed" + labels[i];
        b.text = g.pf.display.newText(labels[i], x, kButtonsY, tv::Font::Calibri, 20, v->layer.get());
        b.text->color = {255, 255, 255};
        v->buttons.push_back(b);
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
