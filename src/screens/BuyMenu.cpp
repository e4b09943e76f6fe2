// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/BuyMenu.h"

#include <algorithm>

#include "game/Game.h"
#include "screens/QuitPrompt.h"
#include "game/Listeners.h"
#include "screens/Screens.h"
#include "battle/model/Catalogue.h"
#include "battle/input/Camera.h"
#include "battle/input/CommandModes.h"
#include "screens/BuyScreen.h"
#include "economy/Purchase.h"
#include "platform/Translation.h"

namespace tarvoss {

namespace {

constexpr float kScreenW = tv::Platform::kScreenW;
constexpr float kScreenH = tv::Platform::kScreenH;

// The list: rows 150 apart; a row's texts start 40 above its line, its picture sits 30 below.
constexpr int kRows = 20;
constexpr float kRowSpacing = 150;
constexpr float kWheelStep = kRowSpacing / 2;  // a wheel step towards the player shows later rows
constexpr float kTextRise = 40;
constexpr float kPictureDrop = 30;
constexpr float kRaisedPicture = 10;  // the RHINO and its decoy sit a little higher
constexpr float kListFullHeight = 3110;
constexpr int kDragCatchers = 7;  // one screen each, so a drag anywhere scrolls the list

// Columns of a row: the name over the picture, the four lines of figures, the comment.
constexpr float kNameLeft = 24;
constexpr float kPictureX = 130;
constexpr float kSpecLeft = 275;
constexpr float kCommentLeft = 445;
constexpr float kNameSize = 25;
constexpr float kSpecSize = 25;
constexpr float kCommentSize = 20;
constexpr tv::Color kInk{0, 0, 0};

// The fixed items along the top.
constexpr float kTopBarY = 35;
constexpr float kMoneyLeft = 16;
constexpr float kMoneySize = 30;
constexpr float kBackButtonX = 786;
constexpr float kBackButtonY = 33;

BuyScreen& screen(Game& g) { return g.screens->buy; }

float rowLine(int row) { return kRowSpacing * static_cast<float>(row); }

// A text block whose top-left corner is at (left, top), its lines flush left.
std::shared_ptr<tv::Text> textAt(Game& g, const std::string& text, float left, float top, tv::Font font, float size,
                                 tv::Group* parent) {
    auto t = g.pf.display.newText(text, 0, 0, font, size, parent);
    t->color = kInk;
    t->align = tv::Text::Align::Left;
    t->x = left + t->width() / 2;
    t->y = top + t->height() / 2;
    return t;
}

std::string specification(const PriceEntry& row) {
    const ShownFigures f = shownFigures(row.type);
    return tv::tr("Credits: $%1\nMoves: %2\nShots: %3\nArmour: %4",
                  {std::to_string(row.price), std::to_string(f.moves), std::to_string(f.shots),
                   std::to_string(f.armour)});
}

// The picture of a row: the unit as it looks deployed, facing right. The truck shows the
// first frame of its sheet, the air gunner its still picture, the ghost its faint self.
tv::ObjectPtr rowPicture(Game& g, const PriceEntry& row, Colour colour, tv::Group* list) {
    tv::ObjectPtr picture;
    const UnitSpec* spec = unitSpec(row.type);
    const std::string type(row.type);
    if (spec && spec->buttonPicture) {
        picture = g.pf.display.newImage(type + "x_" + colourText(colour) + "btn.png", 0, 0, list);
    } else if (spec && spec->sheet) {
        const SpriteSheet& sheet = *spec->sheet;
        auto still = g.pf.display.newSprite({unitPicture(type, colour), sheet.frameWidth, sheet.frameHeight, sheet.frames},
                                            {{"still", 1, sheet.frames, sheet.sequenceMs, 0}}, list);
        still->setSequence("still");
        still->pause();
        picture = still;
    } else {
        std::string file = isTowerType(type) ? deployedTowerPicture(type, colour) : unitPicture(type, colour);
        picture = g.pf.display.newImage(file, 0, 0, list);
    }
    if (spec) picture->alpha = spec->alpha;
    picture->rotation = 90;
    picture->name = std::string(row.type);
    return picture;
}

void addRow(Game& g, int rowNumber, const PriceEntry& row, Colour colour) {
    BuyScreen& s = screen(g);
    tv::Group* list = s.buyGroup.get();
    const float textTop = rowLine(rowNumber) - kTextRise;
    const std::string type(row.type);

    auto name = textAt(g, tv::tr(std::string(shownName(row.type))), kNameLeft, textTop, tv::Font::Stencil, kNameSize, list);
    name->name = type + "Name";
    auto spec = textAt(g, specification(row), kSpecLeft, textTop, tv::Font::Calibri, kSpecSize, list);
    spec->name = type + "Spec";
    auto comment = textAt(g, tv::tr(std::string(row.comment)), kCommentLeft, textTop, tv::Font::Calibri, kCommentSize, list);
    comment->name = type + "Comment";

    tv::ObjectPtr picture = rowPicture(g, row, colour, list);
    picture->x = kPictureX;
    picture->y = rowLine(rowNumber) + kPictureDrop - (rowNumber == 2 || rowNumber == 3 ? kRaisedPicture : 0);
    s.rowImages.push_back(picture);
}

void setScrollExtent(Game& g) {
    BuyScreen& s = screen(g);
    s.reachableRows = std::clamp(g.battle.buyMenuOptions, 0, kRows);
    s.worldLimits2 = {0, 0, kScreenW, kListFullHeight - kRowSpacing * static_cast<float>(kRows - s.reachableRows)};
    s.adjustedXMax2 = kScreenW - s.worldLimits2.XMax;
    s.adjustedYMax2 = kScreenH - s.worldLimits2.YMax;
}

void buildScreen(Game& g) {
    BuyScreen& s = screen(g);
    const Colour colour = g.battle.WhoseTurn;
    tv::Display& d = g.pf.display;
    s.checkMoney = g.battle.colour(colour).money;

    s.background = d.newImage("BuyBackground.png", kScreenW / 2, kScreenH / 2);
    s.background->name = "buyBackground";
    s.buyGroup = d.newGroup();
    s.buyGroup->name = "buyGroup";
    for (int i = 0; i < kDragCatchers; ++i)
        d.newImage("TransparentScreen.png", kScreenW / 2, kScreenH / 2 + kScreenH * static_cast<float>(i),
                   s.buyGroup.get());
    int rowNumber = 0;
    for (const PriceEntry& row : priceList()) addRow(g, ++rowNumber, row, colour);

    s.topBar = d.newImage("MetalTopBar.png", kScreenW / 2, kTopBarY);
    s.topBar->name = "topBar";
    s.DisplayMoney = textAt(g, tv::tr("Credits: $%1", {std::to_string(s.checkMoney)}), kMoneyLeft, 0, tv::Font::Stencil,
                            kMoneySize, nullptr);
    s.DisplayMoney->y = kTopBarY;
    s.DisplayMoney->name = "DisplayMoney";
    s.goBack = d.newImage("GoBackButton.png", kBackButtonX, kBackButtonY);
    s.goBack->name = "goBack";
}

void attachHandlers(Game& g) {
    BuyScreen& s = screen(g);
    for (const tv::ObjectPtr& picture : s.rowImages) {
        if (!respondingRow(s, picture->name)) continue;  // shown all the same, but deaf
        std::string type = picture->name;
        attachTap(g, *picture, [&g, type](const tv::TapEvent&) {
            buyTank(g, type);
            return true;
        });
    }
    attachTap(g, *s.goBack, [&g](const tv::TapEvent&) {
        buyTank(g, "goBack");
        return true;
    });
    s.key = onKeys(g, [&g](const tv::KeyEvent& ev) { return onKeyEvent_Buy(g, ev); });
    // A list shorter than the screen does not scroll at all.
    const float listYMax = std::max(s.worldLimits2.YMax, kScreenH);
    attachTouch(g, *s.buyGroup, [&g, listYMax](const tv::TouchEvent& ev) {
        BuyScreen& open = screen(g);
        return open.buyGroup ? moveBuyCamera(g, *open.buyGroup, listYMax, ev) : false;
    });
    // On a desktop the wheel scrolls the list half a row a step, within the drag's limits. It is
    // not one of the battle's counted handlers: the touch version of the screen has no wheel.
    s.wheel = g.pf.input.addWheelListener([&g, listYMax](const tv::WheelEvent& ev) {
        BuyScreen& open = screen(g);
        if (!open.buyGroup) return false;
        const float proposed = open.buyGroup->y + static_cast<float>(ev.steps) * kWheelStep;
        open.buyGroup->y = clampLayerAxis(proposed, 1, listYMax, kScreenH);
        return true;
    });
}

void destroy(tv::ObjectPtr object) {
    if (object) object->removeSelf();
}

}  // namespace

void buyTank(Game& g, std::string_view name) {
    BuyScreen& s = g.screens->buy;
    if (!s.open) return;
    const PriceEntry* row = respondingRow(s, name);  // nothing for "goBack"
    closeBuyScreen(g);

    const Colour colour = g.battle.WhoseTurn;
    const ColourState& c = g.battle.colour(colour);
    int cost = 0;
    if (row) {
        makePurchasedUnit(g, row->type, colour, c.deployX, c.deployY);
        cost = row->price;
        newTankCamera(g);
    }
    chargePurchase(g, colour, cost);
    attachHumanHandlers(g);  // the new unit gets the handler of the current mode
}

const PriceEntry* respondingRow(const BuyScreen& s, std::string_view type) {
    const auto rows = priceList();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const PriceEntry& row = rows[static_cast<std::size_t>(i)];
        if (row.type != type) continue;
        bool reachable = i < s.reachableRows;
        return reachable && s.checkMoney >= row.price ? &row : nullptr;
    }
    return nullptr;
}

bool closeBuyScreen(Game& g) {
    BuyScreen& s = screen(g);
    if (!s.open) return false;
    for (const tv::ObjectPtr& picture : s.rowImages) detachTap(g, *picture);
    if (s.goBack) detachTap(g, *s.goBack);
    s.key.reset();
    if (s.wheel) g.pf.input.removeListener(s.wheel);
    if (s.buyGroup) detachTouch(g, *s.buyGroup);
    destroy(s.buyGroup);
    destroy(s.background);
    destroy(s.topBar);
    destroy(s.DisplayMoney);
    destroy(s.goBack);
    g.battle.cameraDragging = false;  // a scroll cut short must not carry over to the battlefield
    g.app.screen = s.screenBefore;
    s = BuyScreen{};
    return true;
}

void buyMenu(Game& g) {
    BuyScreen& s = screen(g);
    if (s.open) return;
    s = BuyScreen{};
    setScrollExtent(g);
    detachHumanHandlers(g);
    buildScreen(g);
    attachHandlers(g);
    s.open = true;
    s.screenBefore = g.app.screen;
    g.app.screen = "buyMenu";
}

// Every key stops here while the screen is open. The back key closes it on its release, so
// that no half of the press is left over for the battle's own key handler.
bool onKeyEvent_Buy(Game& g, const tv::KeyEvent& ev) {
    BuyScreen& s = screen(g);
    if (!screenTakesKey(ev)) return false;
    if (!s.open || ev.keyName != "back") return true;
    if (ev.phase == "down") {
        s.backHeld = true;
        return true;
    }
    if (ev.phase == "up" && !s.backHeld) return true;  // pressed before the screen opened
    closeBuyScreen(g);
    attachHumanHandlers(g);
    return true;
}

}  // namespace tarvoss
