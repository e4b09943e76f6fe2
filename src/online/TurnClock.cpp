// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/TurnClock.h"

#include "battle/input/StatusBar.h"
#include "game/Game.h"

namespace tarvoss::online {

namespace {

// Turns the steps left of a turn into a minutes-and-seconds label. show() can be called again and
// again: it makes the label when there is none and touches it afterwards only when the whole
// second changes. hide() drops it, so the next show() builds a new one.
constexpr float kY = 16, kSize = 20;
constexpr std::int64_t kHurrySeconds = 10;
constexpr double kStepsPerSecond = 1000 / tv::Clock::kFrameMs;

}  // namespace

void TurnClock::show(std::optional<std::int64_t> stepsLeft) {
    if (!stepsLeft) return hide();
    // Rounds up, so zero appears only once no step is left: at 60 steps a second, 601 steps give
    // 11, 600 give 10 and 1 gives 1.
    const auto seconds = static_cast<std::int64_t>((static_cast<double>(*stepsLeft) + kStepsPerSecond - 1) / kStepsPerSecond);
    if (text_ && seconds == shownSeconds_) return;
    if (!text_) {
        // Over the battlefield (right of the status bar), under whatever opens later.
        const float x = (kStatusBarX * 2 + tv::Platform::kScreenW) / 2;
        text_ = g_.pf.display.newText("", x, kY, tv::Font::Calibri, kSize);
        text_->name = "turnClock";
        text_->backing.shown = true;
        text_->backing.fill = {0, 0, 0};
        text_->backing.alpha = 0.6f;
        text_->backing.padX = 8;
        text_->backing.padY = 2;
        text_->backing.cornerRadius = 4;
    }
    shownSeconds_ = seconds;
    const std::int64_t rest = seconds % 60;
    // 65 seconds become "1:05"; minutes are not padded.
    text_->setText(std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest));
    text_->color = seconds <= kHurrySeconds ? tv::Color{255, 90, 70} : tv::Color{255, 255, 255};
}

void TurnClock::hide() {
    if (text_) text_->removeSelf();
    text_ = nullptr;
    shownSeconds_ = -1;
}

}  // namespace tarvoss::online
