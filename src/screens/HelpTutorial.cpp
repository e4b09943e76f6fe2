// SPDX-License-Identifier: GPL-3.0-or-later
// The help: a slide show over a picture of a battle, about 112 seconds, that takes no input.
// Each step hides what the one before showed and fades its own pictures in; the end of the
// step's main fade starts the next step.
#include "screens/HelpTutorial.h"

#include <initializer_list>
#include <string>

#include "game/Game.h"
#include "platform/Translation.h"
#include "screens/HelpMockup.h"
#include "screens/MainMenu.h"
#include "screens/Screens.h"
#include "battle/input/CommandModes.h"

namespace tarvoss {

namespace {

using Step = void (*)(Game&);

// Steps reach the mock-up through this reference into g.screens, so g.screens must exist before
// the help is started.
HelpMockup& show(Game& g) { return g.screens->help; }

// Takes effect at once and skips null entries. The objects stay in the layer, and a fade still
// running on one would raise its alpha again, so a step hides what has already finished fading in.
void hide(std::initializer_list<tv::DisplayObject*> objects) {
    for (auto* obj : objects)
        if (obj) obj->alpha = 0;
}

// Starting from alpha 0 lets one caption object be shown again with new words. A missing object
// gives 0 and starts no fade, so next is not called either: the object of a main fade has to exist
// for the show to go on.
tv::TweenId fadeIn(Game& g, const tv::ObjectPtr& obj, double ms, Step next = nullptr) {
    if (!obj) return 0;
    obj->alpha = 0;
    tv::TweenSpec fade;
    fade.time = ms;
    fade.alpha = 1;
    if (next)
        fade.onComplete = [&g, next] {
            // closeHelp empties the mock-up, so a null group here means the help is gone and the
            // chain of steps ends.
            if (show(g).gameMenuGroup) next(g);
        };
    return g.pf.clock.to(obj, std::move(fade));
}

// A side fade runs beside the main one and ends no later.
void sideFade(Game& g, const tv::ObjectPtr& obj, double ms) { fadeIn(g, obj, ms); }

// A step calls this once, directly or through captionFade. A second call with a next step would
// run two chains of steps side by side.
void mainFade(Game& g, const tv::ObjectPtr& obj, double ms, Step next) { show(g).mainFade = fadeIn(g, obj, ms, next); }

void captionFade(Game& g, const std::string& words, double ms, Step next, CaptionPlace place = CaptionPlace::Top) {
    HelpMockup& m = show(g);
    placeCaption(*m.caption, words, place);
    mainFade(g, m.caption, ms, next);
}

// Takes the layer away with everything in it; no fade of it is left running.
void closeHelp(Game& g) {
    HelpMockup& m = show(g);
    if (!m.gameMenuGroup) return;
    // Tweens are cancelled before the layer is removed, so that none goes on changing an object
    // that was taken away.
    tv::forEachObject(*m.gameMenuGroup, [&g](tv::DisplayObject& obj) { g.pf.clock.cancelTweensOf(&obj); });
    m.gameMenuGroup->removeSelf();
    // Drops the pointers to the pictures and leaves gameMenuGroup null, which makes a second call
    // do nothing.
    m = HelpMockup{};
}

}  // namespace

void helpSetup(Game& g) {
    closeHelp(g);  // a show already running starts over
    g.app.screen = "help";
    HelpMockup& m = show(g);
    buildHelpMockup(g, m);
    placeCaption(*m.title, tv::tr("How to Play\nTarvoss"), CaptionPlace::Top);
    // The offset counts from where placeCaption put the title, so it has to follow that call.
    m.title->y += 60;
    mainFade(g, m.title, 3000, Seq1);
}

// Hides nothing: the title stays up with the objective until Seq2 clears both.
void Seq1(Game& g) {
    HelpMockup& m = show(g);
    placeCaption(*m.objective, tv::tr("   Your Objective:\nDestroy All Enemy\n          Units"), CaptionPlace::Middle);
    m.objective->align = tv::Text::Align::Left;  // the spaces in the words centre the lines
    m.objective->y += 75;
    mainFade(g, m.objective, 5000, Seq2);
}

void Seq2(Game& g) {
    HelpMockup& m = show(g);
    hide({m.title.get(), m.objective.get()});
    placeCaption(*m.introduction,
                 tv::tr("Tarvoss is played in turns.\nEach unit has a limited number\nof moves and shots per turn."),
                 CaptionPlace::Middle);
    mainFade(g, m.introduction, 7000, Seq3);
}

void Seq3(Game& g) {
    HelpMockup& m = show(g);
    hide({m.introduction.get()});
    sideFade(g, m.arrowCaption1, 3000);
    mainFade(g, m.arrow1, 5000, Seq4);
}

// Adds to the picture of Seq3, whose arrow and caption stay. The tanks shown here outlast this
// step: unitA and blueTarget stay until Seq10, unitB until Seq14.
void Seq4(Game& g) {
    HelpMockup& m = show(g);
    sideFade(g, m.arrow2, 3000);
    for (const auto& unit : {m.unitA, m.unitB, m.blueTarget}) sideFade(g, unit, 3000);
    mainFade(g, m.arrowCaption2, 5000, Seq5);
}

// aimLine1 stays up through Seq6, which changes the words alone, and is hidden in Seq7.
void Seq5(Game& g) {
    HelpMockup& m = show(g);
    hide({m.arrow1.get(), m.arrow2.get(), m.arrowCaption1.get(), m.arrowCaption2.get()});
    sideFade(g, m.aimLine1, 2000);
    captionFade(g, tv::tr("Once armed, touch a tank and\ndrag a line to the target"), 5000, Seq6);
}

void Seq6(Game& g) {
    hide({show(g).caption.get()});
    captionFade(g, tv::tr("Lift your finger over the target\nand the tank fires"), 5000, Seq7);
}

void Seq7(Game& g) {
    HelpMockup& m = show(g);
    hide({m.caption.get(), m.aimLine1.get()});
    sideFade(g, m.smoke, 1000);
    captionFade(g, tv::tr("Smoke over a tank means it is\ndamaged but not destroyed"), 5000, Seq8);
}

// The smoke of Seq7 is left showing until the flames take its place in Seq9.
void Seq8(Game& g) {
    HelpMockup& m = show(g);
    hide({m.caption.get()});
    sideFade(g, m.aimLine2, 2000);
    captionFade(g, tv::tr("Shoot again to finish it off"), 5000, Seq9);
}

void Seq9(Game& g) {
    HelpMockup& m = show(g);
    hide({m.caption.get(), m.aimLine2.get(), m.smoke.get()});
    sideFade(g, m.flames, 1000);
    captionFade(g, tv::tr("A burning tank is destroyed; it is\ncleared from the map after 3 turns"), 5000, Seq10);
}

// unitB is kept, so one tank is still there for the move lines of Seq11 to Seq13.
void Seq10(Game& g) {
    HelpMockup& m = show(g);
    hide({m.caption.get(), m.flames.get(), m.blueTarget.get(), m.unitA.get()});
    captionFade(g, tv::tr("Tanks that are not armed\nare in move mode"), 5000, Seq11);
}

void Seq11(Game& g) {
    HelpMockup& m = show(g);
    hide({m.caption.get()});
    sideFade(g, m.moveLine3, 2000);
    captionFade(g, tv::tr("Touch the tank, drag the way\nit should go, then release"), 8000, Seq12);
}

void Seq12(Game& g) {
    hide({show(g).caption.get()});
    captionFade(g, tv::tr("The line is the power of the move,\nlike an elastic band"), 5000, Seq13);
}

void Seq13(Game& g) {
    HelpMockup& m = show(g);
    hide({m.caption.get(), m.moveLine3.get()});
    sideFade(g, m.moveLine4, 2000);
    captionFade(g, tv::tr("The further you stretch it,\nthe further the tank moves"), 5000, Seq14);
}

// The buy button is hidden by no later step; it goes with the layer in closeHelp.
void Seq14(Game& g) {
    HelpMockup& m = show(g);
    hide({m.caption.get(), m.moveLine4.get(), m.unitB.get()});
    sideFade(g, m.redBase, 2000);
    sideFade(g, m.buyButton, 2000);
    captionFade(g, tv::tr("A base is needed to build new units.\nProtect it!"), 5000, Seq15, CaptionPlace::Lower);
}

void Seq15(Game& g) {
    HelpMockup& m = show(g);
    hide({m.caption.get()});
    sideFade(g, m.arrow3, 2000);
    mainFade(g, m.arrowCaption3, 5000, Seq16);
}

void Seq16(Game& g) {
    HelpMockup& m = show(g);
    hide({m.arrowCaption3.get(), m.arrow3.get(), m.redBase.get()});
    captionFade(g, tv::tr("Credits are needed to buy units"), 5000, Seq17);
}

// The ore field stays up until Seq20, with the harvester joining it in Seq18.
void Seq17(Game& g) {
    HelpMockup& m = show(g);
    hide({m.caption.get()});
    sideFade(g, m.oreField, 2000);
    captionFade(g, tv::tr("Credits come from ore fields,\ngathered by ore harvesters"), 5000, Seq18);
}

void Seq18(Game& g) {
    HelpMockup& m = show(g);
    hide({m.caption.get()});
    sideFade(g, m.oreTruck, 2000);
    captionFade(g, tv::tr("Move the harvester onto the ore field:\nit gathers 100 credits per\nharvester every turn"),
                8000, Seq19);
}

void Seq19(Game& g) {
    hide({show(g).caption.get()});
    captionFade(g, tv::tr("An ore field runs out over time"), 5000, Seq20);
}

void Seq20(Game& g) {
    HelpMockup& m = show(g);
    hide({m.caption.get(), m.oreField.get(), m.oreTruck.get()});
    placeCaption(*m.closing, tv::tr("Enjoy Tarvoss!\nPlease rate us\nin the app store"), CaptionPlace::Middle);
    mainFade(g, m.closing, 6000, Seq21);
}

void Seq21(Game& g) {
    hide({show(g).closing.get()});
    closeHelp(g);
    // A toggleFrom other than MainMenu leads back to the battle, so whoever opens the help from
    // the menu must set it.
    if (g.app.toggleFrom == "MainMenu") {
        mainMenu(g);
    } else {
        g.app.screen = "battle";
        attachHumanHandlers(g);  // the player's turn goes on where it was left
    }
}

}  // namespace tarvoss
