// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help's picture of a battle: a status bar, a few units, aim and move lines, smoke and
// flames, a base, an ore field and a truck, all in one layer and built hidden, for the show
// to fade in and out step by step.
#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/Display.h"

namespace tarvoss {

struct Game;

struct HelpMockup {
    std::shared_ptr<tv::Group> gameMenuGroup;  // the help's layer: everything below lives in it

    // Shown from the start to the end.
    std::shared_ptr<tv::Image> ground, statusBar, turnSymbol, armedButton;

    std::shared_ptr<tv::Image> buyButton, unitA, unitB, blueTarget, redBase;
    std::shared_ptr<tv::Sprite> smoke, flames, oreField, oreTruck;
    // Each line sits in a group of its own: the group fades, the line stays translucent.
    std::shared_ptr<tv::Group> aimLine1, aimLine2, moveLine3, moveLine4;
    std::shared_ptr<tv::Image> arrow1, arrow2, arrow3;
    std::shared_ptr<tv::Text> arrowCaption1, arrowCaption2, arrowCaption3;
    std::shared_ptr<tv::Text> title, objective, introduction, closing;
    std::shared_ptr<tv::Text> caption;  // the one caption of a step, rewritten each time

    tv::TweenId mainFade = 0;  // the fade whose end starts the next step
};

// Builds the mock-up on a new layer on top of the stage.
void buildHelpMockup(Game& g, HelpMockup& m);

// Where a text goes on the ground right of the status bar: centred at the top, in the lower
// half, or in the middle.
enum class CaptionPlace { Top, Lower, Middle };
// Sets the text and puts it in its place.
void placeCaption(tv::Text& caption, const std::string& text, CaptionPlace place);

}  // namespace tarvoss
