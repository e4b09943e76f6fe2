// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/GameMenu.h"

#include <string>

#include "game/EffectsMute.h"
#include "game/Game.h"
#include "platform/Translation.h"
#include "screens/HelpTutorial.h"
#include "game/Listeners.h"
#include "screens/Screens.h"
#include "battle/input/CommandModes.h"
#include "game/TurnTimers.h"
#include "battle/turns/Victory.h"
#include "battle/turns/LeaveBattle.h"
#include "screens/StatsScreen.h"

namespace tarvoss {

// Lays a menu over the battle and takes it down by one of three routes. gameMenu detaches the
// battle's input, then puts the cover, five buttons and a fading message into g.screens->gameMenu,
// and a tap on a button runs one of the five handlers declared here. The sound and music handlers
// swap their own button and leave the menu up; the other three call closeMenu and then go on to
// the battle, the help or the statistics. The cover pointer doubles as the "menu is open" flag, so
// closeMenu has to clear the whole struct before gameMenu can build again.
void soundToggle(Game& g);
void musicToggle(Game& g);
void backToGame(Game& g);
void howToPlay(Game& g);
void menuEndGameStats(Game& g);

namespace {

constexpr int kMusicChannel = tv::Audio::kMusicChannel;
constexpr tv::Vec2 kResumeAt{427, 240};
constexpr tv::Vec2 kQuitAt{772, 360};
constexpr tv::Vec2 kHelpAt{107, 360};
constexpr tv::Vec2 kSoundAt{142, 72};
constexpr tv::Vec2 kMusicAt{712, 72};
constexpr tv::Vec2 kMessageFrom{20, 420};
constexpr float kMessageSize = 23;
constexpr double kMessageFadeMs = 10000;

const char* const kStoreNote =
    N_("Keep an eye on our Play Store listing, we will update with\nnew skirmish and campaign levels from time to time.");

// One is drawn each time the menu opens; the last three are the same note.
const char* const kMessages[28] = {
    N_("TIP: Each ore harvester collects ore at a rate\nof 100 credits per turn."),
    N_("TIP: When moving units, position the screen\nso as to get the most move power."),
    N_("TIP: Destroy the enemy base to stop them\nfrom building more units."),
    N_("TIP: Puma tanks are fast and make good scouts."),
    N_("TIP: The closer the unit is to its target,\nthe more accurate the shot."),
    N_("TIP: Repair tanks can fix allied and enemy\nunits."),
    N_("TIP: 5% interest is earned on the credits held\nat the end of your turn."),
    N_("TIP: You earn 50 credits for each successful\nshot against an enemy unit."),
    N_("TIP: Only anti-air units and helicopters can\ntake out enemy helicopters."),
    N_("TIP: Units gain experience points when dealing\ndamage to enemies."),
    N_("TIP: Levelled up units can take more damage\nand deal more damage."),
    N_("TIP: Levelled up units move quicker and can see\nfurther."),
    N_("TIP: Rocket tanks cannot see far and will always\nneed a spotter."),
    N_("'Peace is not the silence of the guns, but\nthe work that keeps them silent.' - DirAvav oath"),
    N_("'A tank can take a hill in an hour; only\npeople can hold it for a lifetime.' - SerpMechs"),
    N_("'Every shell fired is a letter home that\nsomeone will never write.' - Old crew saying"),
    N_("'The bravest order a commander gives is\nthe one that brings everyone home.' - DirAvav manual"),
    N_("'Wars are begun by the few and ended by\nthe many who were never asked.' - Northern miners"),
    N_("'Rust is the only enemy that wins every war;\nit waits for the victor too.' - Mechanics"),
    N_("'Strike where they are not, and be where\nthey do not look.' - DirAvav field manual"),
    N_("'A quiet front is never a safe front:\nkeep your spotters awake.' - Old crew saying"),
    N_("'The ore under our feet was here before\nthe war, and will be here after it.' - Ore crews"),
    N_("'Build the peace as you build a base: one\nwall at a time, guarded well.' - DirAvav oath"),
    N_("'No alliance is stronger than the trust\nof crews who fight side by side.' - SerpMechs"),
    N_("'Victory feeds the pride of a single day;\npeace feeds a hundred harvests.' - Ravel Gate"),
    kStoreNote,
    kStoreNote,
    kStoreNote,
};

GameMenuScreen& menu(Game& g) { return g.screens->gameMenu; }

// The caller must keep the returned pointer in the menu state, because closeMenu finds the buttons
// to detach there. The name matters for the two toggles, which read it back to learn what they
// offer.
std::shared_ptr<tv::Image> menuButton(Game& g, const char* file, tv::Vec2 at, const char* name,
                                      void (*handler)(Game&)) {
    auto button = g.pf.display.newImage(file, at.x, at.y);
    button->name = name;
    attachTap(g, *button, [&g, handler](const tv::TapEvent&) {
        handler(g);
        return true;
    });
    return button;
}

// A toggle shows what a tap would do: "Off" offers to switch off, "On" to switch back on.
std::shared_ptr<tv::Image> toggleButton(Game& g, bool offersOff, const char* offFile, const char* onFile,
                                        tv::Vec2 at, void (*handler)(Game&)) {
    // The names "Off" and "On" are the toggle's state: replaceButton and musicToggle compare
    // against them, so the strings must change together in all three places.
    return menuButton(g, offersOff ? offFile : onFile, at, offersOff ? "Off" : "On", handler);
}

std::shared_ptr<tv::Image> soundButton(Game& g, bool offersOff) {
    return toggleButton(g, offersOff, "btnSoundOff.png", "btnSoundOn.png", kSoundAt, soundToggle);
}

std::shared_ptr<tv::Image> musicButton(Game& g, bool offersOff) {
    return toggleButton(g, offersOff, "btnMusicOff.png", "btnMusicOn.png", kMusicAt, musicToggle);
}

// The old button goes, its handler with it, and the other image takes its place.
void replaceButton(Game& g, std::shared_ptr<tv::Image>& slot, std::shared_ptr<tv::Image> (*make)(Game&, bool)) {
    // What is offered now comes from the button's name, not from the sound settings. "Off" gives
    // true, so make receives false and builds the "On" button; an empty slot counts as not
    // offering "Off" and receives an "Off" button.
    bool offersOff = slot && slot->name == "Off";
    if (slot) {
        // The handler comes off while the slot still holds the old button; after the assignment
        // below there is no pointer left to it here.
        detachTap(g, *slot);
        slot->removeSelf();
    }
    slot = make(g, !offersOff);
}

void showMessage(Game& g) {
    GameMenuScreen& m = menu(g);
    // The number counts from 1, so 28 reads kMessages[27]. The upper bound must follow the size of
    // the array.
    m.messageNumber = g.random(1, 28);
    // Created at 0, 0 because the width and height needed for its place depend on the translated
    // text. Positions are centres: a text 300 wide gets x = 20 + 150 = 170.
    m.message = g.pf.display.newText(tv::tr(kMessages[m.messageNumber - 1]), 0, 0, tv::Font::Calibri, kMessageSize);
    m.message->name = "menuMessage";
    m.message->color = tv::Color{255, 255, 255};
    m.message->align = tv::Text::Align::Left;
    m.message->x = kMessageFrom.x + m.message->width() / 2;  // its top-left corner at (20, 420)
    m.message->y = kMessageFrom.y + m.message->height() / 2;
    // The fade has no completion step, so after ten seconds the text is invisible but still held
    // in m.message until closeMenu removes it.
    tv::TweenSpec fade;
    fade.time = kMessageFadeMs;
    fade.alpha = 0;
    g.pf.clock.to(m.message, std::move(fade));
}

// Detaches the five handlers and takes every object of the menu off the screen.
void closeMenu(Game& g) {
    GameMenuScreen& m = menu(g);
    // The loop takes the addresses of the slots, so nothing is copied, and an empty slot is
    // skipped.
    for (auto* button : {&m.resumeButton, &m.quitButton, &m.helpButton, &m.soundButton, &m.musicButton}) {
        if (!*button) continue;
        detachTap(g, **button);
        (*button)->removeSelf();
    }
    if (m.message) m.message->removeSelf();
    if (m.cover) m.cover->removeSelf();
    // Clears every pointer at once. Without it m.cover would stay set and the next gameMenu would
    // return at its first check.
    m = GameMenuScreen{};
}

}  // namespace

void gameMenu(Game& g) {
    GameMenuScreen& m = menu(g);
    if (m.cover) return;  // already open
    // Comes after the check for an open menu, so a second call changes nothing. backToGame
    // attaches these handlers again.
    detachHumanHandlers(g);
    g.app.toggleFrom = "Game";
    g.app.screen = "gameMenu";

    m.cover = g.pf.display.newImage("CoverScreen.png", g.app.centreX, g.app.centreY);
    m.cover->name = "menuCover";
    m.resumeButton = menuButton(g, "ResumeButton.png", kResumeAt, "resumeButton", backToGame);
    m.quitButton = menuButton(g, "QuitButton.png", kQuitAt, "menuQuitButton", menuEndGameStats);
    m.helpButton = menuButton(g, "btnHelp2.png", kHelpAt, "menuHelpButton", howToPlay);
    showMessage(g);
    // The two toggles start from different sources: the effects from their volume, the music from
    // whether its channel is playing. A volume of 0 therefore shows the "On" button.
    m.soundButton = soundButton(g, g.app.fxVol > 0);
    m.musicButton = musicButton(g, g.pf.audio.isPlaying(kMusicChannel));
}

void soundToggle(Game& g) {
    GameMenuScreen& m = menu(g);
    // The button flips by its own name and the sound by fxVol. They stay in step because gameMenu
    // built the button from the same fxVol test.
    replaceButton(g, m.soundButton, soundButton);
    if (g.app.fxVol > 0) muteEffects(g);
    else unmuteEffects(g);  // the mute itself is never saved
}

void musicToggle(Game& g) {
    GameMenuScreen& m = menu(g);
    if (m.musicButton && m.musicButton->name == "Off") {
        g.pf.audio.pause(kMusicChannel);
    } else {
        g.pf.audio.resume(kMusicChannel);
        // Music that was never started (--nomusic) has nothing to resume: start it, for this
        // run only.
        if (!g.pf.audio.isPlaying(kMusicChannel)) startMenuMusic(g);
    }
    // Comes last because the name of the old button chose the branch above. Swapped first, a tap
    // on "Off" would find "On" and resume the music instead of pausing it.
    replaceButton(g, m.musicButton, musicButton);
}

void backToGame(Game& g) {
    closeMenu(g);
    g.app.screen = "battle";
    attachHumanHandlers(g);
}

void howToPlay(Game& g) {
    // The battle's handlers stay detached here and app.screen is left alone; both are for the help
    // to deal with.
    closeMenu(g);
    helpSetup(g);  // hands the battle back when it ends, since toggleFrom is "Game"
}

void menuEndGameStats(Game& g) {
    // The turn timers go first, so that none of them fires while the battle is being taken down.
    cancelTurnTimers(g);
    closeMenu(g);
    leaveBattle(g);  // the status bar and whatever else of the battle screen is still up
    statsScreen(g);
}

}  // namespace tarvoss
