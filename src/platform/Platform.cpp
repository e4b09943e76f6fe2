// SPDX-License-Identifier: GPL-3.0-or-later
// Wires the platform services together and runs the fixed game step.
#include "platform/Platform.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "platform/Translation.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SoftwareCanvas.h"

namespace tv {

namespace {

// Finds the asset, data and catalogue directories, builds the services from the options and drives
// game time. Each stepFrame first runs the step watchers and the between-frames function, then
// asks the gate and the pause flag; only past those do the clock and the passes move. advance
// repeats stepFrame until the clock reaches a running target. If the executable's link cannot be
// read, its path is empty and nothing is thrown.
std::filesystem::path executable() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

std::filesystem::path assetsDirFor(const PlatformOptions& options) {
    if (!options.assetsDir.empty()) return options.assetsDir;
    return Assets::locate(executable());
}

std::filesystem::path dataDirFor(const PlatformOptions& options) {
    return options.dataDir.empty() ? Documents::defaultDir() : options.dataDir;
}

}  // namespace

Vec2 Platform::screenPointOf(float windowX, float windowY, float windowW, float windowH) {
    // The floor of 1e-6 keeps a window of zero size from dividing by zero. Halfway across and down
    // a 1 x 1 window is 427, 240 before the pointer grid.
    return {onPointerGrid(windowX * kScreenW / std::max(windowW, 1e-6f)),
            onPointerGrid(windowY * kScreenH / std::max(windowH, 1e-6f))};
}

Platform::Platform(const PlatformOptions& options)
    : assets(assetsDirFor(options), console),
      display(assets, fonts),
      input(display),
      audio(makeNullAudio([this] { return clock.nowMs(); })),
      documents(dataDirFor(options)),
      random(options.seed),
      advert(display, console),
      catalogues(locateCatalogues(executable())),
      pixelsW_(options.pixelsW),
      pixelsH_(options.pixelsH) {
    console.echo = options.consoleEcho;
    physics.setGravity({0, 0});
    if (options.realAudio) useRealAudio();
}

bool Platform::useRealAudio() {
    std::string error;
    if (auto mixer = makeSdlAudio(&error)) {
        audio.setBackend(std::move(mixer));
        return true;
    }
    const std::string warning = "no sound (" + error + "); playing silently";
    console.print(warning);
    if (!console.echo) std::fprintf(stderr, "tarvoss: %s\n", warning.c_str());
    return false;
}

// Defaulted here because unique_ptr needs the complete SoftwareCanvas to delete it, and the header
// only forward-declares it.
Platform::~Platform() = default;

void Platform::stepFrame() {
    callListenersInOrder(stepWatchers_, stepWatcherIds_);  // one may remove itself, or another
    if (betweenFrames_ && !inBetweenFrames_) {
        auto fn = betweenFrames_;  // it may replace itself
        inBetweenFrames_ = true;
        fn();
        inBetweenFrames_ = false;
    }
    if (stepGate_ && !stepGate_()) return;
    if (paused_) return;
    clock.beginFrame();
    // Set ahead of each pass for callbacks that ask; collision handlers still see Physics.
    phase_ = FramePhase::Physics;
    physics.step(Clock::kFrameMs / 1000.0);
    physics.dispatchCollisions();
    phase_ = FramePhase::Timers;
    clock.runTimers();
    phase_ = FramePhase::Tweens;
    clock.runTweens();
    phase_ = FramePhase::FrameListeners;
    clock.runFrameListeners();
    phase_ = FramePhase::Animations;
    display.advanceAnimations(Clock::kFrameMs);
    phase_ = FramePhase::BetweenFrames;
}

void Platform::advance(double ms) {
    if (!(ms > 0)) return;
    // Frames stepped by someone else since the last advance move the starting point along.
    if (clock.nowMs() >= targetMs_ + Clock::kFrameMs - 1e-6) targetMs_ = clock.nowMs();
    // Raising the target rather than restarting from the clock carries the overshoot: were a frame
    // 40 ms, advance(50) from 0 would run two, to 80, and advance(25) after it none, the target
    // being 75.
    targetMs_ += ms;
    while (!paused_ && clock.nowMs() < targetMs_ - 1e-6) stepFrame();
}

}  // namespace tv
