// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/MainMenu.h"

#include "game/Game.h"
#include "game/Listeners.h"
#include "screens/Screens.h"
#include "record/Resume.h"
#include "screens/ChatPanel.h"
#include "screens/LobbyScreen.h"

namespace tarvoss {

namespace {

constexpr float kButtonScale = 0.8f;
// Centres of the four buttons run down from here in steps of kButtonSpacing: 200, 270, 340 and
// 410. The side buttons use the first two of these heights, so a change here has to be made in
// kContinueAt and kOnlineAt too.
constexpr float kFirstButtonY = 200;
constexpr float kButtonSpacing = 70;
// Milliseconds after the menu opens: the first three are for the bullet holes, the last for the
// buttons.
constexpr double kIntroDelays[4] = {800, 1400, 2100, 2500};
constexpr tv::Vec2 kBulletHolePlaces[3] = {{165, 135}, {690, 150}, {640, 400}};
// Beside the first button and the second, so that the four keep their places.
constexpr tv::Vec2 kContinueAt{690, 200};
constexpr tv::Vec2 kOnlineAt{690, 270};
constexpr float kRefusalY = 462;
// Display name and picture, in the same order as the slots array in addButtons. The name is also
// what a tap hands to mainMenuSwitch, and through it to openMenuDestination.
constexpr const char* kButtons[4][2] = {{"campaignButton", "btnCampaign.png"},
                                        {"skirmishButton", "btnSkirmish.png"},
                                        {"optionsButton", "btnOptions.png"},
                                        {"helpButton", "btnHelp.png"}};

// The index, 0 to 2, picks both the place and the slot in bulletHoles. This runs from a timer, so
// the menu may be gone by then and nothing is drawn.
void addBulletHole(Game& g, int index) {
    MainMenuScreen& s = g.screens->mainMenu;
    if (!s.gameMenuGroup) return;
    tv::Vec2 at = kBulletHolePlaces[index];
    auto hole = g.pf.display.newImage("BulletHoles.png", at.x, at.y, s.gameMenuGroup.get());
    hole->alpha = 0.75f;
    hole->rotation = static_cast<float>(g.random(0, 360));
    s.bulletHoles[index] = hole;
}

void addButtons(Game& g) {
    MainMenuScreen& s = g.screens->mainMenu;
    if (!s.gameMenuGroup) return;
    std::shared_ptr<tv::Image>* slots[4] = {&s.campaignButton, &s.skirmishButton, &s.optionsButton, &s.helpButton};
    for (int i = 0; i < 4; ++i) {
        auto button = g.pf.display.newImage(kButtons[i][1], g.app.centreX, kFirstButtonY + kButtonSpacing * i,
                                            s.gameMenuGroup.get());
        button->name = kButtons[i][0];
        button->xScale = button->yScale = kButtonScale;
        // The tap handler keeps its own copy of the name and so needs no hold on the button.
        std::string name = button->name;
        attachTap(g, *button, [&g, name](const tv::TapEvent&) {
            mainMenuSwitch(g, name);
            return true;
        });
        *slots[i] = button;
    }
    // Ends the intro for this run. It can be cleared here because the gunshot's timer, which reads
    // it, is due at 800 ms and this one at 2500 ms.
    g.app.firstMenuShow = 0;
}

// Called before the menu is left, so that a second tap can't start another way out. Buttons may be
// missing: before the intro ends there are none, and CONTINUE exists only for a battle that can be
// resumed.
void detachButtons(Game& g) {
    MainMenuScreen& s = g.screens->mainMenu;
    for (auto* button : {s.campaignButton.get(), s.skirmishButton.get(), s.optionsButton.get(), s.helpButton.get()})
        if (button) detachTap(g, *button);
    if (s.continueButton) detachTap(g, *s.continueButton);
    if (s.onlineButton) detachTap(g, *s.onlineButton);
}

// A text button in the menu buttons' olive, beside them.
std::shared_ptr<tv::Text> addSideButton(Game& g, const std::string& name, const std::string& caption, tv::Vec2 at) {
    // Callers check the group first, then store the button in its own slot, where detachButtons
    // finds it, and attach the tap.
    MainMenuScreen& s = g.screens->mainMenu;
    auto button = g.pf.display.newText(caption, at.x, at.y, tv::Font::Stencil, 40, s.gameMenuGroup.get());
    button->color = {236, 230, 200};
    button->backing = tv::TextBacking{.shown = true,
                                      .fill = {64, 76, 40},
                                      .alpha = 0.95f,
                                      .padX = 12,
                                      .padY = 4,
                                      .cornerRadius = 8};
    button->name = name;
    return button;
}

// "ONLINE", beside SKIRMISH: the lobby of games played between machines.
void addOnline(Game& g) {
    MainMenuScreen& s = g.screens->mainMenu;
    if (!s.gameMenuGroup) return;
    s.onlineButton = addSideButton(g, "onlineButton", tv::tr("ONLINE"), kOnlineAt);
    attachTap(g, *s.onlineButton, [&g](const tv::TapEvent&) {
        mainMenuSwitch(g, "onlineButton");
        return true;
    });
}

// "CONTINUE" when an unfinished battle is kept; one line saying why when it can't be resumed.
void addContinue(Game& g) {
    MainMenuScreen& s = g.screens->mainMenu;
    // Three outcomes: nothing kept shows nothing, a kept battle without a usable record shows the
    // refusal line, and one with a record gets the button.
    UnfinishedBattle saved = unfinishedBattle(g);
    if (!saved.exists || !s.gameMenuGroup) return;
    if (!saved.record) {
        g.print(saved.errorInEnglish);  // the console stays English
        s.continueRefusal = g.pf.display.newText(saved.error, g.app.centreX, kRefusalY, tv::Font::Calibri, 18,
                                                 s.gameMenuGroup.get());
        s.continueRefusal->color = {120, 0, 0};
        s.continueRefusal->name = "continueRefusal";
        return;
    }
    // Drawn as a button of its own, in the menu buttons' olive, so it reads as one.
    s.continueButton = addSideButton(g, "continueButton", tv::tr("CONTINUE"), kContinueAt);
    attachTap(g, *s.continueButton, [&g](const tv::TapEvent&) {
        std::string line;
        detachButtons(g);
        if (!resumeBattle(g, &line)) {  // the file went away meanwhile
            g.print(line);
            // The taps are already detached, so the menu is built anew. closeMainMenu also clears
            // firstMenuShow, which brings the buttons back without the intro's delays.
            closeMainMenu(g);
            mainMenu(g);
        }
        return true;
    });
}

}  // namespace

void mainMenu(Game& g) {
    endLobbySession(g);  // back from online play: its connection and its server go
    hideChat(g);
    MainMenuScreen& s = g.screens->mainMenu;
    // This only drops the handles and calls no removeSelf, so an earlier menu has to be taken down
    // first, as the CONTINUE handler does.
    s = MainMenuScreen{};
    g.app.screen = "mainMenu";
    s.gameMenuGroup = g.pf.display.newGroup();
    s.coverScreen = g.pf.display.newImage(kMainMenuBackground, g.app.centreX, g.app.centreY, s.gameMenuGroup.get());
    auto title = g.pf.display.newText("Tarvoss", g.app.centreX, 85, tv::Font::Stencil, 100, s.gameMenuGroup.get());
    title->color = {0, 0, 0};
    title->name = "title";
    auto version = g.pf.display.newText("v3.0", 800, 455, tv::Font::Calibri, 30, s.gameMenuGroup.get());
    version->color = {0, 0, 0};
    version->name = "version";

    // Read once, so all four delays agree: step 2 gives 2100 ms in the intro and 0 otherwise.
    bool intro = g.app.firstMenuShow == 1;
    auto delay = [intro](int step) { return intro ? kIntroDelays[step] : 0.0; };
    // The timers capture only the game and look the menu up again when they fire, since it may
    // have closed in between.
    g.pf.clock.performWithDelay(delay(0), [&g] {
        if (!g.screens->mainMenu.gameMenuGroup) return;
        addBulletHole(g, 0);
        if (g.app.firstMenuShow == 1) playSound(g, g.sounds.sndRifle, 1);
    });
    g.pf.clock.performWithDelay(delay(1), [&g] { addBulletHole(g, 1); });
    g.pf.clock.performWithDelay(delay(2), [&g] { addBulletHole(g, 2); });
    g.pf.clock.performWithDelay(delay(3), [&g] {
        addButtons(g);
        addContinue(g);
        addOnline(g);
    });
}

void mainMenuSwitch(Game& g, const std::string& buttonName) {
    MainMenuScreen& s = g.screens->mainMenu;
    // Comes before the fade, during which the buttons are still on screen for half a second.
    detachButtons(g);

    // A second copy of the background, outside the fading group and behind it: the picture seems
    // to stand still while the title and buttons fade. Being outside, it needs its own removeSelf.
    s.quickScreen = g.pf.display.newImage(kMainMenuBackground, g.app.centreX, g.app.centreY);
    s.quickScreen->toBack();
    g.app.toggleFrom = "MainMenu";

    tv::TweenSpec fade;
    fade.time = 500;
    fade.alpha = 0;
    // The name is copied because the fade finishes after this function has returned, when the
    // caller's string may be gone.
    fade.onComplete = [&g, buttonName] {
        MainMenuScreen& menu = g.screens->mainMenu;
        if (menu.gameMenuGroup) menu.gameMenuGroup->removeSelf();
        if (menu.quickScreen) menu.quickScreen->removeSelf();
        // The menu's state is emptied before the destination opens, so nothing there finds handles
        // to removed objects.
        menu = MainMenuScreen{};
        g.hooks.openMenuDestination(g, buttonName);
    };
    g.pf.clock.to(s.gameMenuGroup, std::move(fade));
}

// Unlike mainMenuSwitch, this has no fade and opens nothing. Parts not yet made are skipped, so it
// can be called before the buttons have appeared.
void closeMainMenu(Game& g) {
    MainMenuScreen& s = g.screens->mainMenu;
    detachButtons(g);
    if (s.gameMenuGroup) s.gameMenuGroup->removeSelf();
    if (s.quickScreen) s.quickScreen->removeSelf();
    s = MainMenuScreen{};
    g.app.firstMenuShow = 0;  // the menu has been seen; coming back to it shows no intro
}

}  // namespace tarvoss
