// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the game asks of the machine, behind one object. Game code reaches the display,
// input, time, physics, sound, files and the rest only through this.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Advert.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Display.h"
#include "platform/Documents.h"
#include "platform/Fonts.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Random.h"

namespace tv {

class SoftwareCanvas;

// Where the platform is within a frame: between frames (where input arrives) or in one of
// the step's passes.
enum class FramePhase { BetweenFrames, Physics, Timers, Tweens, FrameListeners, Animations };

struct PlatformOptions {
    std::filesystem::path assetsDir;  // empty: Assets::locate
    std::filesystem::path dataDir;    // empty: Documents::defaultDir
    std::uint64_t seed = 1;
    bool consoleEcho = false;
    bool realAudio = false;  // SDL_mixer; otherwise the silent recording backend
    // Pixels of the headless canvas (screenshots); the 854 x 480 screen is stretched over it.
    int pixelsW = 854, pixelsH = 480;
};

class Platform {
public:
    explicit Platform(const PlatformOptions& options);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    Console console;
    Assets assets;
    Fonts fonts;
    Display display;
    Input input;
    Clock clock;
    PhysicsWorld physics;
    Audio audio;
    Documents documents;
    Random random;
    Advert advert;
    std::filesystem::path catalogues;  // the compiled translations (tv::locateCatalogues)

    // Switches from the silent backend to the sound device; false (and one warning) if none opens.
    bool useRealAudio();

    // One fixed step of game time: physics, collision events, due timers, tweens, frame
    // listeners, sprite animations.
    void stepFrame();
    FramePhase phase() const { return phase_; }
    // Runs at the start of every step, between frames, where input arrives; it may run steps of
    // its own (which do not call it again). A replay delivers its events from here.
    void setBetweenFrames(std::function<void()> fn) { betweenFrames_ = std::move(fn); }
    // Called at the start of every step, before the between-frames function, whether the step
    // then runs, is held or paused: what lives outside the game's time (the chat line) goes on
    // while an online battle waits. It must not touch the battle.
    std::uint64_t addStepWatcher(std::function<void()> fn) {
        stepWatchers_.emplace_back(++lastWatcher_, std::move(fn));
        return lastWatcher_;
    }
    void removeStepWatcher(std::uint64_t id) {
        std::erase_if(stepWatchers_, [id](const auto& w) { return w.first == id; });
    }
    // Asked after the between-frames function whether the step may run now; a step it holds
    // does nothing (an online battle waits here for another player's input to come in).
    void setStepGate(std::function<bool()> gate) { stepGate_ = std::move(gate); }
    // Run just before and just after the stage is drawn (a window's frame, a render, a
    // screenshot): a replay shows what the fog hides this way, and puts it back.
    void setDrawHooks(std::function<void()> before, std::function<void()> after) {
        beforeDraw_ = std::move(before);
        afterDraw_ = std::move(after);
    }
    template <class Draw>
    decltype(auto) drawStage(const Draw& draw) {
        if (beforeDraw_) beforeDraw_();
        decltype(auto) result = draw(display.stage());  // a reference stays one: nothing is copied
        if (afterDraw_) afterDraw_();
        return result;
    }
    // While paused, steps do nothing but call the between-frames function.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    // Runs whole frames until the game clock has advanced by ms (carrying the remainder).
    void advance(double ms);
    // Draws the stage with the software renderer onto a surface of the canvas's pixel size
    // (854 x 480 unless asked otherwise) kept between calls, with the pictures and texts
    // already made; false if no surface could be made.
    bool render();
    // Renders the stage as render() does and writes it as a PNG of the canvas's pixel size;
    // false, with the reason in *why, when the file could not be written whole.
    bool screenshot(const std::filesystem::path& png, std::string* why = nullptr);
    int pixelsW() const { return pixelsW_; }
    int pixelsH() const { return pixelsH_; }

    // Device settings; the window backend acts on them, headless they are only remembered.
    void setIdleTimer(bool on) { idleTimer_ = on; }
    bool idleTimer() const { return idleTimer_; }
    void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }
    void setFullscreen(bool on) { fullscreen_ = on; }
    bool fullscreen() const { return fullscreen_; }
    // The game asks to end: the window closes and the run ends with status 0.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    static constexpr float kScreenW = 854;
    static constexpr float kScreenH = 480;
    // The screen point under a point of a window windowW x windowH (in the window's own
    // units; 1 x 1 for a touch screen's fractions), on the pointer grid (Input.h).
    static Vec2 screenPointOf(float windowX, float windowY, float windowW, float windowH);

private:
    double targetMs_ = 0;
    FramePhase phase_ = FramePhase::BetweenFrames;
    std::function<void()> betweenFrames_;
    std::function<bool()> stepGate_;
    ListenerList<std::function<void()>> stepWatchers_;
    std::vector<ListenerId> stepWatcherIds_;  // room for a step's snapshot of them
    std::uint64_t lastWatcher_ = 0;
    std::function<void()> beforeDraw_, afterDraw_;
    bool inBetweenFrames_ = false;
    bool paused_ = false;
    int pixelsW_, pixelsH_;
    bool idleTimer_ = true;
    bool statusBarHidden_ = false;
    bool fullscreen_ = false;
    bool quitRequested_ = false;
    std::unique_ptr<SoftwareCanvas> canvas_;  // made by the first render
};

}  // namespace tv
