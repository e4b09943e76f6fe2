// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/Startup.h"
#include "driver/GameWiring.h"
#include "driver/ScriptDriver.h"

namespace testing_support {

// Boots a game on a platform of its own and drives it with script commands. The platform is built
// before the game that refers to it, and the language is set before the start-up runs. tap() goes
// through script(), which steps frames until the driver is done and keeps that run's output and
// errors, replacing those of the run before.
HeadlessGame::HeadlessGame(const Setup& setup) {
    dataDir_ = setup.dataDir;
    if (dataDir_.empty()) {
        dataDir_ = makeTempDir("data");
        ownsDataDir_ = true;
    }
    tv::PlatformOptions options;
    options.assetsDir = TARVOSS_TEST_ASSETS;
    options.dataDir = dataDir_;
    options.seed = setup.seed;
    platform_ = std::make_unique<tv::Platform>(options);
    game_ = std::make_unique<tarvoss::Game>(*platform_);
    tarvoss::wireGame(*game_);
    game_->app.languageForRun = setup.language;
    if (setup.startUp) tarvoss::startUp(*game_);
}

HeadlessGame::~HeadlessGame() {
    // The game goes before the platform it refers to, and both go before the folder they were
    // given.
    game_.reset();
    platform_.reset();
    if (ownsDataDir_) {
        std::error_code ec;
        // The error_code form reports a failure without throwing; an exception leaving a
        // destructor would end the whole test program.
        std::filesystem::remove_all(dataDir_, ec);
    }
}

bool HeadlessGame::script(const std::string& commands) {
    std::istringstream in(commands);
    std::ostringstream out, err;
    tarvoss::ScriptDriver driver(*game_, in, out, err);
    while (driver.beforeFrame()) platform_->stepFrame();
    out_ = out.str();
    err_ = err.str();
    return driver.exitCode() == 0;
}

void HeadlessGame::tap(const std::string& name) {
    // ASSERT_TRUE returns from this function only: the test is marked as failed, but the caller's
    // next lines still run.
    ASSERT_TRUE(script("tap " + name)) << err_;
}

bool HeadlessGame::hasConsoleLine(const std::string& line) const {
    const auto& lines = platform_->console.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<std::string> HeadlessGame::tappableNames() {
    std::vector<std::string> names;
    tv::forEachObject(platform_->display.stage(), [&](tv::DisplayObject& obj) {
        if ((obj.onTap || obj.onTouch) && obj.isShown()) names.push_back(obj.name);
    });
    return names;
}

}  // namespace testing_support
