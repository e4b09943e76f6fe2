// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/DesktopSettings.h"
#include "game/Game.h"
#include "game/LanguageChoice.h"
#include "battle/turns/DesktopBattle.h"
#include "screens/MainMenu.h"
#include "screens/QuitPrompt.h"
#include "game/ValueFiles.h"
#include "record/RecordFiles.h"

namespace tarvoss {

namespace {

void applyVolumes(Game& g) {
    g.pf.audio.setVolume(1, static_cast<float>(g.app.fxVol));
    g.pf.audio.setVolume(2, static_cast<float>(g.app.fxVol));
    g.pf.audio.setVolume(3, static_cast<float>(g.app.musicVol));
}

}  // namespace

const char* advertAppId() {
    const char* id = std::getenv("TARVOSS_AD_APP_ID");
    return id ? id : "";
}

void startUp(Game& g) {
    g.pf.setIdleTimer(false);
    g.pf.advert.init("inneractive", advertAppId());
    g.battle.cameraDragging = false;
    g.battle.cameraX = 0;
    g.battle.cameraY = 0;
    g.pf.setStatusBarHidden(true);
    g.pf.physics.setGravity({0, 0});
    g.app.centreX = tv::Platform::kScreenW / 2;
    g.app.centreY = tv::Platform::kScreenH / 2;
    g.battle.armed = 0;
    g.app.activeListeners = 0;
    g.app.firstMenuShow = 1;
    if (!g.pf.documents.prepare())
        g.print("warning: the documents folder " + g.pf.documents.dir().string() +
                " cannot be written; settings will not be kept");
    for (const std::string* file : {&g.app.MaxUnlockedFile, &g.app.FxVolFile, &g.app.MusicVolFile})
        g.pf.documents.removeStaleTemporaries(*file);
    g.pf.documents.removeStaleTemporaries(kUnfinishedRecord);
    loadSoundBank(g);
    attachAppKeys(g);
    attachDesktopView(g);
    gameMain(g);
}

void gameMain(Game& g) {
    AppState& a = g.app;
    // A damaged file could hold anything: keep the values inside the ranges the screens use.
    // A mission number is whole: "1.5" would never equal the mission just won, and lock the
    // campaign for good.
    a.MaxUnlocked = std::clamp(std::floor(loadNumber(g, a.MaxUnlockedFile, 1)), 1.0, 9.0);
    g.print("MaxUnlocked = " + formatValue(a.MaxUnlocked));
    a.fxVol = std::clamp(loadNumber(g, a.FxVolFile, 1), 0.0, 1.5);
    g.print("fxVol = " + formatValue(a.fxVol));
    a.musicVol = std::clamp(loadNumber(g, a.MusicVolFile, 1), 0.0, 1.5);
    g.print("musicVol = " + formatValue(a.musicVol));
    applyVolumes(g);
    chooseLanguage(g);
    loadDesktopSettings(g);
    g.pf.setFullscreen(g.app.fullscreen == 1);  // a window opened from the command line is set again by its caller
    a.campaignVeteran = loadNumber(g, a.CampaignVeteranFile, 0) == 1 ? 1 : 0;

    startMenuMusic(g);
    mainMenu(g);
}

}  // namespace tarvoss
