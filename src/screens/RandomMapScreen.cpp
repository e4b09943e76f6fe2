// SPDX-License-Identifier: GPL-3.0-or-later
// The random map's options: seven rows of values that step on each tap; Start builds map 7
// from them, Back returns to the main menu.
#include "screens/RandomMapScreen.h"

#include "game/Game.h"
#include "game/Listeners.h"
#include "screens/MainMenu.h"
#include "battle/turns/BattleOpening.h"
#include "platform/Translation.h"
#include "screens/GameSetup.h"
#include "screens/SetupScreen.h"

namespace tarvoss {

namespace {

// Keeps the choices in g.randomMapOptions and the display objects in a view owned by the screen's
// layer. A tap changes the choice first, and the text is then set again from it. Building goes in
// order: fresh options, layer and view, background and panel, rows, row visibility, buttons. Tap
// handlers hold weak pointers, so they do not prolong the life of the screen.
constexpr float kTitleY = 46;
// Row i is centred at 108 + 46 * i, so the seventh is at 384. The panel below spans y 78 to 414
// and has to grow if rows are added.
constexpr float kFirstRowY = 108, kRowStep = 46;
constexpr float kLabelRight = 410, kValueLeft = 440;  // labels end, values begin here
constexpr tv::Vec2 kStartAt{740, 440}, kBackAt{80, 440};
constexpr tv::Vec2 kPanelAt{427, 246}, kPanelSize{560, 336};
constexpr tv::Color kLabelInk{235, 235, 228};

// The variable name each row's value carries, for the script driver.
const char* valueName(RandomMapRow row) {
    switch (row) {
        case RandomMapRow::Land: return "mapType";
        case RandomMapRow::Size: return "mapSize";
        case RandomMapRow::Scenery: return "mapScenery";
        case RandomMapRow::Ore: return "mapOre";
        case RandomMapRow::Game: return "mapGameType";
        case RandomMapRow::Credits: return "mapMoney";
        case RandomMapRow::Tech: return "mapTech";
    }
    // Reached only by a value outside the cases above, which gets an empty name.
    return "";
}

void showValue(Game& g, RandomMapScreenView::Row& r) {
    r.value->setText(tv::tr(optionText(g.randomMapOptions, r.row)));
    // Each new text has its own width, so x is worked out again to hold the left edge at 440: a
    // width of 100 puts the centre at 490.
    r.value->x = kValueLeft + r.value->width() / 2;
}

// "Armies" hides Credits and Tech: hidden objects take no taps.
void showRows(Game& g, RandomMapScreenView& s) {
    for (auto& r : s.rows) {
        // Both states are written each time, so rows hidden earlier come back when the game type
        // changes again.
        bool shown = rowShown(g.randomMapOptions, r.row);
        r.label->isVisible = shown;
        r.value->isVisible = shown;
    }
}

void tapValue(Game& g, RandomMapScreenView& s, RandomMapScreenView::Row& r) {
    stepOption(g.randomMapOptions, r.row);
    showValue(g, r);
    // Only the game type decides which rows are shown, so other taps leave visibility alone.
    if (r.row == RandomMapRow::Game) showRows(g, s);
}

void addRow(Game& g, tv::Group& layer, const std::shared_ptr<RandomMapScreenView>& s, std::size_t i) {
    const RandomMapRowText& text = randomMapRows()[i];
    RandomMapScreenView::Row& r = s->rows[i];
    // Must be set before valueName and showValue below, which read the row from r.
    r.row = text.row;
    float y = kFirstRowY + kRowStep * static_cast<float>(i);
    r.label = g.pf.display.newText(tv::tr(text.label), 0, y, tv::Font::Stencil, 40, &layer);
    r.label->color = kLabelInk;
    // Right-aligned through the centre: a label 200 wide is placed at 310 and ends at 410.
    r.label->x = kLabelRight - r.label->width() / 2;
    r.label->name = std::string(valueName(r.row)) + "Label";
    r.value = g.pf.display.newText("", kValueLeft, y, tv::Font::Stencil, 40, &layer);
    r.value->color = kLightYellow;  // light yellow shows that it can be tapped
    r.value->name = valueName(r.row);
    showValue(g, r);

    // The view holds the value text and the handler belongs to that text, so a shared pointer here
    // could keep both alive in a circle. The index is captured and the row looked up again from
    // the locked view.
    std::weak_ptr<RandomMapScreenView> screen = s;
    attachTap(g, *r.value, [&g, screen, i](const tv::TapEvent&) {
        if (auto v = screen.lock()) tapValue(g, *v, v->rows[i]);
        return true;
    });
}

void addButtons(Game& g, const std::shared_ptr<tv::Group>& layer, RandomMapScreenView& s) {
    s.startButton = g.pf.display.newImage("buttonStartGame.png", kStartAt.x, kStartAt.y, layer.get());
    s.startButton->name = "startButton";
    s.backButton = g.pf.display.newImage("GoBackButton.png", kBackAt.x, kBackAt.y, layer.get());
    s.backButton->name = "backButton";
    std::weak_ptr<tv::Group> weakLayer = layer;
    // One handler body serves both buttons, with the flag captured by value. leaveSetupScreen
    // detaches the taps at once, so a second tap during the fade cannot open another screen.
    for (bool start : {true, false}) {
        tv::Image& button = start ? *s.startButton : *s.backButton;
        attachTap(g, button, [&g, weakLayer, start](const tv::TapEvent&) {
            if (auto l = weakLayer.lock())
                leaveSetupScreen(g, l, [&g, start] { start ? addGameScreen(g) : mainMenu(g); });
            return true;
        });
    }
}

}  // namespace

void randomMapOptions(Game& g) {
    // Each visit starts from the default choices, including a return from a later screen.
    g.randomMapOptions = RandomMapOptions{};
    g.app.screen = "randomMapOptions";
    auto layer = g.pf.display.newGroup();
    layer->name = "randomMapGroup";
    // The view must exist before addRow, which fills its rows and takes a weak pointer to it.
    auto s = newScreenState<RandomMapScreenView>(*layer);

    g.pf.display.newImage("BuyBackground.png", g.app.centreX, g.app.centreY, layer.get());
    auto title = g.pf.display.newText(tv::tr("Random Map Setup"), g.app.centreX, kTitleY, tv::Font::Stencil, 70, layer.get());
    title->color = kSetupInk;
    auto panel = g.pf.display.newRoundedRect(kPanelAt.x, kPanelAt.y, kPanelSize.x, kPanelSize.y, 16, layer.get());
    panel->fill = {0, 0, 0};
    panel->fillAlpha = 0.45f;  // the rows stay legible over the light patches of the background
    for (std::size_t i = 0; i < s->rows.size(); ++i) addRow(g, *layer, s, i);
    // Runs after all the rows are built, since it goes through the label and value of each one,
    // and these are null until addRow sets them.
    showRows(g, *s);
    addButtons(g, layer, *s);
}

}  // namespace tarvoss
