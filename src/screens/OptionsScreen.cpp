// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/OptionsScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/DesktopSettings.h"
#include "game/EffectsMute.h"
#include "game/Game.h"
#include "platform/Translation.h"
#include "game/LanguageChoice.h"
#include "game/Listeners.h"
#include "screens/MainMenu.h"
#include "screens/Screens.h"
#include "game/ValueFiles.h"

namespace tarvoss {

namespace {

constexpr int kMaxTenths = 15;  // a volume runs from 0 to 1.5
constexpr int kMusicChannel = tv::Audio::kMusicChannel;
constexpr double kSampleMs = 1000;  // the sample shot is cut off after a second

constexpr float kRowLabelX = 427;  // the rows sit in the middle of the screen
constexpr float kButtonOffset = 150;
constexpr float kSoundRowY = 180;
constexpr float kMusicRowY = 275;
constexpr float kCampaignToggleX = 720, kCampaignToggleY = 335;  // under the music row, right
constexpr float kLanguageX = 700, kLanguageY = 110;

const char* const kCredits[3] = {
    N_("Programmer: the Tarvoss team"),
    N_("Tank Graphics: generated for this game by the Tarvoss team"),
    N_("Sound FX and Music: synthesised for this game by the Tarvoss team"),
};

enum class Volume { Effects, Music };

OptionsScreen& screen(Game& g) { return g.screens->options; }

// A volume is kept as a whole number of tenths while it is stepped and only then turned back
// into a fraction, so that any number of steps lands exactly on 0.7 or 1.5 and is saved as
// such, never as 0.70000000000001. A value from outside the range is first brought into it.
int tenthsOf(double volume) {
    long tenths = std::isfinite(volume) ? std::lround(volume * 10) : 10;
    return static_cast<int>(std::clamp<long>(tenths, 0, kMaxTenths));
}

double stepVolume(double volume, int step) {
    int tenths = tenthsOf(volume);
    if (step < 0 && tenths > 0) --tenths;
    if (step > 0 && tenths < kMaxTenths) ++tenths;
    return tenths / 10.0;
}

void setEffectsVolume(Game& g, int step) {
    double& vol = g.app.fxVol;
    vol = stepVolume(vol, step);
    g.print("fxVol = " + formatValue(vol));
    g.pf.audio.setVolume(1, static_cast<float>(vol));
    g.pf.audio.setVolume(2, static_cast<float>(vol));
    tv::PlayOptions sample;  // heard at the new volume, even when that is silence
    sample.channel = 1;
    sample.durationMs = kSampleMs;
    g.pf.audio.play(g.sounds.sndHowitzer, sample, g.pf.clock.nowMs());
    saveValue(g, g.app.FxVolFile, formatValue(vol));
}

void setMusicVolume(Game& g, int step) {
    double& vol = g.app.musicVol;
    vol = stepVolume(vol, step);
    g.print("musicVol = " + formatValue(vol));
    g.pf.audio.setVolume(kMusicChannel, static_cast<float>(vol));  // the music playing follows at once
    saveValue(g, g.app.MusicVolFile, formatValue(vol));
}

void closeOptions(Game& g) {
    OptionsScreen& s = screen(g);
    for (auto* button : {s.fxMinus.get(), s.fxPlus.get(), s.musicMinus.get(), s.musicPlus.get(), s.backButton.get()})
        if (button) detachTap(g, *button);
    for (auto& toggle : s.toggles) detachTap(g, *toggle);
    if (s.gameMenuGroup) s.gameMenuGroup->removeSelf();
    s = OptionsScreen{};
}

void leaveOptions(Game& g) {
    closeOptions(g);
    mainMenu(g);
}

std::shared_ptr<tv::Image> addButton(Game& g, const char* file, float x, float y, const char* name,
                                     std::function<void()> onTap) {
    auto button = g.pf.display.newImage(file, x, y, screen(g).gameMenuGroup.get());
    button->name = name;
    attachTap(g, *button, [fn = std::move(onTap)](const tv::TapEvent&) {
        fn();
        return true;
    });
    return button;
}

std::shared_ptr<tv::Text> addBlackText(Game& g, const std::string& text, float x, float y, tv::Font font,
                                       float size) {
    auto t = g.pf.display.newText(text, x, y, font, size, screen(g).gameMenuGroup.get());
    t->color = tv::Color{0, 0, 0};
    return t;
}

// The volume as a figure ("1.0") and a bar, right of its plus button, redrawn after each step.
void showVolumeFigure(Game& g, Volume which) {
    constexpr float kFigureX = kRowLabelX + kButtonOffset + 60, kBarLeft = kFigureX + 30, kBarW = 110, kBarH = 14;
    OptionsScreen& s = screen(g);
    const bool fx = which == Volume::Effects;
    const double vol = fx ? g.app.fxVol : g.app.musicVol;
    const float y = fx ? kSoundRowY : kMusicRowY;
    VolumeFigure& f = fx ? s.fxFigure : s.musicFigure;
    char figure[16];
    std::snprintf(figure, sizeof figure, "%.1f", tenthsOf(vol) / 10.0);
    if (!f.figure) {
        f.figure = addBlackText(g, figure, kFigureX, y, tv::Font::Calibri, 26);
        f.figure->name = fx ? "fxFigure" : "musicFigure";
        auto frame = g.pf.display.newRect(kBarLeft + kBarW / 2, y, kBarW, kBarH, s.gameMenuGroup.get());
        frame->fillAlpha = 0;
        frame->stroke = tv::Color{0, 0, 0};
        frame->strokeWidth = 2;
        f.bar = g.pf.display.newRect(kBarLeft, y, kBarW, kBarH - 4, s.gameMenuGroup.get());
        f.bar->name = fx ? "fxBar" : "musicBar";
        f.bar->fill = tv::Color{40, 52, 30};
    }
    f.figure->setText(figure);
    const float filled = kBarW * static_cast<float>(tenthsOf(vol)) / kMaxTenths;
    f.bar->w = std::max(filled, 0.01f);
    f.bar->isVisible = filled > 0;
    f.bar->x = kBarLeft + f.bar->w / 2;
}

// A label between its minus and plus buttons.
void addVolumeRow(Game& g, Volume which, float y) {
    OptionsScreen& s = screen(g);
    const bool fx = which == Volume::Effects;
    auto label = addBlackText(g, fx ? tv::tr("Sound") : tv::tr("Music"), kRowLabelX, y, tv::Font::Stencil, 50);
    label->name = fx ? "soundLabel" : "musicLabel";
    auto step = [&g, fx](int by) {
        return [&g, fx, by] {
            fx ? setEffectsVolume(g, by) : setMusicVolume(g, by);
            showVolumeFigure(g, fx ? Volume::Effects : Volume::Music);
        };
    };
    auto minus = addButton(g, "btnMinus.png", kRowLabelX - kButtonOffset, y, fx ? "fxMinus" : "musicMinus", step(-1));
    auto plus = addButton(g, "btnPlus.png", kRowLabelX + kButtonOffset, y, fx ? "fxPlus" : "musicPlus", step(+1));
    (fx ? s.fxMinus : s.musicMinus) = minus;
    (fx ? s.fxPlus : s.musicPlus) = plus;
    showVolumeFigure(g, which);
}

void addCredits(Game& g) {
    constexpr float kLeft = 20, kBottom = 466, kLineGap = 2;
    float y = kBottom;
    for (int i = 2; i >= 0; --i) {  // stacked upward from the bottom edge
        auto line = addBlackText(g, tv::tr(kCredits[i]), 0, 0, tv::Font::Calibri, 20);
        line->name = "credits" + std::to_string(i + 1);
        line->x = kLeft + line->width() / 2;
        line->y = y - line->height() / 2;
        y -= line->height() + kLineGap;
    }
}

}  // namespace

void addOptionToggle(Game& g, const std::string& name, float x, float y, std::function<std::string()> caption,
                     std::function<void()> onTap) {
    constexpr float kW = 250, kH = 34, kRadius = 8;
    OptionsScreen& s = screen(g);
    auto button = g.pf.display.newRoundedRect(x, y, kW, kH, kRadius, s.gameMenuGroup.get());
    button->name = name;
    button->fill = tv::Color{40, 52, 30};
    button->fillAlpha = 0.75f;
    button->stroke = tv::Color{0, 0, 0};
    button->strokeWidth = 2;
    auto label = g.pf.display.newText(caption(), x, y, tv::Font::Calibri, 20, s.gameMenuGroup.get());
    label->name = name + "Label";
    label->color = tv::Color{255, 255, 255};
    attachTap(g, *button, [label, caption = std::move(caption), onTap = std::move(onTap)](const tv::TapEvent&) {
        onTap();
        label->setText(caption());
        return true;
    });
    s.toggles.push_back(button);
}

namespace {

constexpr float kToggleRowY = 335;

std::string onOff(double value, const char* on, const char* off) { return tv::tr(value == 1 ? on : off); }

void addDesktopToggles(Game& g) {
    addOptionToggle(g, "fullscreenToggle", 140, kToggleRowY,
                    [&g] { return onOff(g.app.fullscreen, N_("Fullscreen: On"), N_("Fullscreen: Off")); },
                    [&g] { toggleFullscreen(g); });
    addOptionToggle(g, "computerTurnsToggle", 430, kToggleRowY,
                    [&g] {
                        return onOff(g.app.computerTurnsShown, N_("Computer turns: shown"),
                                     N_("Computer turns: covered"));
                    },
                    [&g] { toggleComputerTurnsShown(g); });
}

// Which computer the campaign's enemies play with; kept in a value file like the volumes.
void addCampaignComputerToggle(Game& g) {
    addOptionToggle(
        g, "campaignComputerToggle", kCampaignToggleX, kCampaignToggleY,
        [&g] { return onOff(g.app.campaignVeteran, N_("Campaign: Veteran"), N_("Campaign: Standard")); },
        [&g] {
            g.app.campaignVeteran = g.app.campaignVeteran == 1 ? 0 : 1;
            saveValue(g, g.app.CampaignVeteranFile, formatValue(g.app.campaignVeteran));
        });
}

}  // namespace

void optionsSetup(Game& g) {
    OptionsScreen& s = screen(g);
    closeOptions(g);  // never two option screens on top of each other
    if (g.app.fxMuted) unmuteEffects(g);  // the volumes shown and stepped here are the saved ones
    g.app.screen = "options";
    s.gameMenuGroup = g.pf.display.newGroup();
    s.gameMenuGroup->name = "optionsScreen";
    g.pf.display.newImage("BuyBackground.png", g.app.centreX, g.app.centreY, s.gameMenuGroup.get());

    auto title = addBlackText(g, tv::tr("Options Menu"), 0, 0, tv::Font::Stencil, 70);
    title->name = "optionsTitle";
    title->x = 24 + title->width() / 2;  // its top-left corner near the screen's
    title->y = 14 + title->height() / 2;

    auto badge = g.pf.display.newImage("NZMade.png", 0, 0, s.gameMenuGroup.get());
    badge->name = "badge";
    badge->x = 854 - 16 - badge->width() / 2;
    badge->y = 480 - 14 - badge->height() / 2;

    addVolumeRow(g, Volume::Effects, kSoundRowY);
    addVolumeRow(g, Volume::Music, kMusicRowY);
    addCredits(g);
    addDesktopToggles(g);
    addCampaignComputerToggle(g);

    s.backButton = addButton(g, "GoBackButton.png", 0, 0, "backButton", [&g] { leaveOptions(g); });
    s.backButton->x = 854 - 20 - s.backButton->width() / 2;
    s.backButton->y = 20 + s.backButton->height() / 2;

    // Below the back button; the screen is made again so that all of it speaks the new language.
    addOptionToggle(g, "languageToggle", kLanguageX, kLanguageY, [&g] { return languageCaption(g); }, [&g] {
        nextLanguage(g);
        g.pf.clock.performWithDelay(0, [&g] {
            if (g.app.screen == "options") optionsSetup(g);
        });
    });
}

}  // namespace tarvoss
