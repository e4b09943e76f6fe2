// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/HelpMockup.h"

#include "game/Game.h"
#include "platform/Translation.h"
#include "battle/input/StatusBar.h"

namespace tarvoss {

namespace {

// The ground right of the status bar, where the pictures and the captions go.
constexpr float kBarRight = 70;
// (70 + 854) / 2 = 462, the middle of the ground that the status bar leaves free.
constexpr float kGroundMiddleX = (kBarRight + 854) / 2;
constexpr float kCaptionTop = 14;
constexpr float kLowerCaptionY = 390;

// buildUnits and buildLines share these points, so a line follows its tank when a point is moved.
constexpr tv::Vec2 kUnitA{205, 372};
constexpr tv::Vec2 kUnitB{300, 418};
constexpr tv::Vec2 kBlueTarget{525, 225};
constexpr float kSmokeAbove = 40;
constexpr tv::Vec2 kMoveShortEnd{352, 322};
constexpr tv::Vec2 kMoveLongEnd{455, 175};
constexpr tv::Vec2 kRedBase{235, 215};
constexpr tv::Vec2 kOreField{615, 260};
constexpr tv::Vec2 kOreTruck{600, 405};

constexpr float kArrowScale = 0.8f;
constexpr float kArrowGap = 6;  // between the bar and an arrow, and an arrow and its caption
constexpr float kLineWidth = 12;
constexpr float kLineOpacity = 0.45f;

// Everything made here starts invisible, for the show to fade in. Pieces that must be there from
// the start get their alpha set to 1 by the caller.
std::shared_ptr<tv::Image> image(Game& g, HelpMockup& m, const char* file, tv::Vec2 at, float rotation = 0) {
    auto img = g.pf.display.newImage(file, at.x, at.y, m.gameMenuGroup.get());
    img->rotation = rotation;
    img->alpha = 0;
    return img;
}

// Starts empty, hidden and at height 0; the words and the final place come later, from buildArrow
// or placeCaption.
std::shared_ptr<tv::Text> text(Game& g, HelpMockup& m, tv::Font font, float size) {
    auto t = g.pf.display.newText("", kGroundMiddleX, 0, font, size, m.gameMenuGroup.get());
    t->color = tv::Color{0, 0, 0};
    t->alpha = 0;
    return t;
}

// A translucent line of its own group, so that the group can fade from 0 to 1 while the
// line keeps its see-through colour.
std::shared_ptr<tv::Group> line(Game& g, HelpMockup& m, tv::Vec2 from, tv::Vec2 to, tv::Color colour) {
    auto holder = g.pf.display.newGroup(m.gameMenuGroup.get());
    auto l = g.pf.display.newLine(from, to, holder.get());
    l->color = colour;
    l->strokeWidth = kLineWidth;
    // The see-through value belongs to the line and the 0 below to its group. Fading the group to
    // 1 ends at 0.45 for the line, not at solid colour.
    l->alpha = kLineOpacity;
    holder->alpha = 0;
    return holder;
}

void buildStatusBar(Game& g, HelpMockup& m) {
    m.statusBar = image(g, m, "StatusBar.png", {kStatusBarX, 240});
    m.turnSymbol = image(g, m, "RedSymbol.png", {kStatusBarX, kTurnSymbolY});
    m.armedButton = image(g, m, "ArmedButton.png", {kStatusBarX, kArmedButtonY});
    // These three are visible from the beginning. The buy button is made after this line and stays
    // hidden until the show brings it in.
    m.statusBar->alpha = m.turnSymbol->alpha = m.armedButton->alpha = 1;
    m.buyButton = image(g, m, "BuyButton.png", {kStatusBarX, kBuyButtonY});
}

// An arrow pointing left at a control of the bar, and its caption just right of it.
void buildArrow(Game& g, HelpMockup& m, float y, std::shared_ptr<tv::Image>& arrow,
                std::shared_ptr<tv::Text>& caption, const std::string& words, float size) {
    arrow = image(g, m, "Arrow.png", {0, y});
    arrow->xScale = arrow->yScale = kArrowScale;  // the picture points left as it is
    // The scale is multiplied in by hand to get the width as drawn. For a picture 100 wide this is
    // 80: the arrow's centre is at 70 + 6 + 40 = 116 and its right edge at 156, so the caption
    // begins at 162.
    const float arrowW = arrow->width() * kArrowScale;
    arrow->x = kBarRight + kArrowGap + arrowW / 2;
    caption = text(g, m, tv::Font::Calibri, size);
    // The words must be set before caption->width() is read below, since an empty text would put
    // the caption's centre too far left.
    caption->setText(words);
    caption->align = tv::Text::Align::Left;
    caption->x = arrow->x + arrowW / 2 + kArrowGap + caption->width() / 2;
    caption->y = y;
}

void buildUnits(Game& g, HelpMockup& m) {
    m.unitA = image(g, m, "Tank01x_Red.png", kUnitA, 60);
    m.unitB = image(g, m, "Tank01x_Red.png", kUnitB, 50);
    m.blueTarget = image(g, m, "Tank04x_Blue.png", kBlueTarget, 180);
    m.redBase = image(g, m, "BaseX_Red.png", kRedBase);

    m.smoke = g.pf.display.newSprite({"spriteSmoke.png", 128, 128, 37}, {{"smoke", 1, 37, 1000, 0}},
                                     m.gameMenuGroup.get());
    m.smoke->x = kBlueTarget.x;
    m.smoke->y = kBlueTarget.y - kSmokeAbove;
    // Flames as on a burning unit: from the sheet's second frame, a few frames a second, for ever.
    m.flames = g.pf.display.newSprite({"flames.png", 64, 64, 16}, {{"burn", 2, 6, 1100, 0}}, m.gameMenuGroup.get());
    m.flames->x = kBlueTarget.x;
    m.flames->y = kBlueTarget.y;
    // Both animations run while still invisible, so they are already moving when they fade in.
    for (auto* s : {m.smoke.get(), m.flames.get()}) {
        s->alpha = 0;
        s->play();
    }
}

void buildOre(Game& g, HelpMockup& m) {
    // The sequence has a single frame and is paused, so the field stands still although it is a
    // sprite.
    m.oreField = g.pf.display.newSprite({"spriteOre.png", 300, 300, 4}, {{"set1", 1, 1, 1200, 0}},
                                        m.gameMenuGroup.get());
    m.oreField->setSequence("set1");  // the fullest deposit
    m.oreField->pause();
    m.oreField->x = kOreField.x;
    m.oreField->y = kOreField.y;
    m.oreField->alpha = 0;

    // The sheet is 208 wide with three frames side by side, so the frame width is a fraction,
    // about 69.3. Whole-number division would give 69 and let the frames drift.
    m.oreTruck = g.pf.display.newSprite({"Tank20x_Red.png", 208.0f / 3, 130, 3}, {{"drive", 1, 3, 800, 0}},
                                        m.gameMenuGroup.get());
    m.oreTruck->x = kOreTruck.x;
    m.oreTruck->y = kOreTruck.y;
    m.oreTruck->rotation = 70;
    m.oreTruck->alpha = 0;
    m.oreTruck->play();
}

void buildLines(Game& g, HelpMockup& m) {
    const tv::Color red{220, 0, 0}, black{0, 0, 0};
    // Both aim lines end at the blue tank, while the two move lines start from the second unit and
    // differ in length, to compare a short move with a long one.
    m.aimLine1 = line(g, m, kUnitA, kBlueTarget, red);
    m.aimLine2 = line(g, m, kUnitB, kBlueTarget, red);
    m.moveLine3 = line(g, m, kUnitB, kMoveShortEnd, black);
    m.moveLine4 = line(g, m, kUnitB, kMoveLongEnd, black);
}

}  // namespace

void placeCaption(tv::Text& caption, const std::string& words, CaptionPlace place) {
    caption.setText(words);
    caption.x = kGroundMiddleX;
    switch (place) {
        // The height depends on the words, so it is read after setText. A caption 50 high gets y =
        // 14 + 25 = 39, which keeps its top edge at 14 however many lines it has. The other two
        // places fix the centre instead, so longer texts grow both up and down.
        case CaptionPlace::Top: caption.y = kCaptionTop + caption.height() / 2; break;
        case CaptionPlace::Lower: caption.y = kLowerCaptionY; break;
        case CaptionPlace::Middle: caption.y = 240; break;
    }
}

void buildHelpMockup(Game& g, HelpMockup& m) {
    // The group comes first because every helper below adds its objects to it. Later objects lie
    // above earlier ones, so the order of these calls is the stacking order.
    m.gameMenuGroup = g.pf.display.newGroup();
    m.gameMenuGroup->name = "helpScreen";
    m.ground = image(g, m, "Ground02.png", {g.app.centreX, g.app.centreY});
    m.ground->alpha = 1;
    buildOre(g, m);  // on the ground, below the truck and the units
    buildUnits(g, m);
    // After the units, so the lines run over the tanks, and before the status bar, which covers
    // them.
    buildLines(g, m);
    buildStatusBar(g, m);
    // The arrows use the same heights as the bar's controls, so each stays level with its control
    // if the bar's layout changes.
    buildArrow(g, m, kTurnSymbolY, m.arrow1, m.arrowCaption1, tv::tr("This button ends your turn"), 40);
    buildArrow(g, m, kArmedButtonY, m.arrow2, m.arrowCaption2, tv::tr("This button arms all your tanks for attack"),
               40);
    buildArrow(g, m, kBuyButtonY, m.arrow3, m.arrowCaption3, tv::tr("This button buys new units"), 35);

    // These five stay empty and hidden here, and being made last they lie above everything else.
    m.title = text(g, m, tv::Font::Stencil, 55);
    m.objective = text(g, m, tv::Font::Calibri, 55);
    m.introduction = text(g, m, tv::Font::Calibri, 50);
    m.closing = text(g, m, tv::Font::Stencil, 55);
    m.caption = text(g, m, tv::Font::Calibri, 40);
}

}  // namespace tarvoss
