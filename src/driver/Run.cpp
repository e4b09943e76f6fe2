#include "driver/Run.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/Game.h"
#include "app/Startup.h"
#include "battle/turns/TurnCycle.h"
#include "driver/BattleStart.h"
#include "driver/CommandLine.h"
#include "driver/ScriptDriver.h"
#include "platform/Window.h"
#include "record/Recorder.h"
#include "record/RecordFiles.h"
#include "record/RecordState.h"
#include "record/ReplaySession.h"
#include "record/ReplayViewer.h"
#include "record/Resume.h"

namespace tarvoss {

namespace {

constexpr double kIntroMs = 3000;  // a screenshot without a script waits for the menu's intro

std::uint64_t seedFrom(const Options& o) {
    if (o.seed) return *o.seed;
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

tv::PlatformOptions platformOptions(const Options& o) {
    tv::PlatformOptions p;
    p.assetsDir = o.assetsDir;
    p.dataDir = o.dataDir;
    p.seed = seedFrom(o);
    p.consoleEcho = o.console;
    p.realAudio = false;  // the sound device is opened once the window is up
    return p;
}

// Trying to open a window where there is no display only fills the terminal with the
// libraries' complaints: say it once, plainly.
bool displayExpected() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

constexpr const char* kNoDisplay = "tarvoss: no display to open a window on; use --headless for scripts and screenshots\n";

// Opens the script, or standard input for "-". Null when there is no script.
std::istream* openScript(const Options& o, std::ifstream& file, std::string* error) {
    if (o.script.empty()) return nullptr;
    if (o.script == "-") return &std::cin;
    file.open(o.script);
    if (!file) *error = "cannot read the script '" + o.script + "'";
    return file ? &file : nullptr;
}

bool takeScreenshot(Game& g, const std::string& path) {
    if (path.empty()) return true;
    if (g.pf.screenshot(path)) return true;
    std::cerr << "tarvoss: could not write the screenshot '" << path << "'\n";
    return false;
}

int runHeadless(Game& g, const Options& o, std::istream* script) {
    runSessionsToEnd(g);  // a resume or a replay asked for on the command line
    if (g.recording.firstMismatch) std::cerr << "tarvoss: " << mismatchMessage(g) << "\n";
    if (script) {
        ScriptDriver driver(g, *script, std::cout, std::cerr);
        while (driver.beforeFrame()) g.pf.stepFrame();
        if (driver.exitCode() != 0) return driver.exitCode();
    } else if (!o.screenshot.empty()) {
        g.pf.advance(kIntroMs);
    } else if (o.continueBattle || !o.replay.empty()) {
        return 0;
    } else {
        std::cerr << "tarvoss: --headless needs --script, --screenshot or --simulate\n";
        return 2;
    }
    return takeScreenshot(g, o.screenshot) ? 0 : 1;
}

int runWindow(Game& g, tv::Window& window, const Options& o, std::istream* script) {
    std::unique_ptr<ScriptDriver> driver;
    if (script) driver = std::make_unique<ScriptDriver>(g, *script, std::cout, std::cerr);
    const int computerSpeed = o.computerSpeed;
    window.run([&] {
        // Behind a computer's cover the player only waits: let its turn run faster.
        window.setFastForward(computerCoverUp(g) && !g.recording.session ? computerSpeed : 1);
        if (driver && !driver->beforeFrame()) window.quit();
    });
    saveBattleOnClose(g);
    if (driver && driver->exitCode() != 0) return driver->exitCode();
    return takeScreenshot(g, o.screenshot) ? 0 : 1;
}

// --continue, --replay FILE and --verify: 0 when the game goes on (or a verify passed).
int openRecord(Game& g, const Options& o) {
    std::string line;
    if (o.continueBattle) {
        if (resumeBattle(g, &line)) return 0;
        std::cerr << "tarvoss: " << line << "\n";
        return 2;
    }
    if (o.replay.empty()) return 0;
    LoadedRecord loaded = loadRecordFile(o.replay);
    if (!loaded.record) {
        std::cerr << "tarvoss: the record '" << o.replay << "' cannot be played: " << loaded.error << ".\n";
        return 2;
    }
    if (!o.verify) {
        watchReplay(g, *loaded.record);
        return 0;
    }
    int status = verifyReplay(g, *loaded.record, &line);
    (status == 0 ? std::cout : std::cerr) << "tarvoss: " << line << "\n";
    return status;
}

}  // namespace

int runGame(const std::vector<std::string>& args) {
    ParsedCommandLine parsed = parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "tarvoss: " << parsed.error << "\n\n" << usageText();
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::cout << usageText();
        return 0;
    }
    if (o.version) {
        std::cout << "tarvoss " << TARVOSS_VERSION << "\n";
        return 0;
    }
    std::ifstream scriptFile;
    std::string error;
    std::istream* script = openScript(o, scriptFile, &error);
    if (!error.empty()) {
        std::cerr << "tarvoss: " << error << "\n";
        return 2;
    }

    bool headless = o.headless || o.simulate;
    tv::Platform platform(platformOptions(o));
    std::unique_ptr<tv::Window> window;
    if (!headless) {
        if (!displayExpected()) {
            std::cerr << kNoDisplay;
            return 1;
        }
        tv::WindowOptions wo;
        wo.fullscreen = o.fullscreen;
        window = tv::Window::open(platform, wo, &error);
        if (!window) {
            std::cerr << "tarvoss: cannot open a window (" << error
                      << "); use --headless for scripts and screenshots\n";
            return 1;
        }
        if (!o.noSound) platform.useRealAudio();
    }

    Game g(platform);
    startUp(g);
    if (o.noMusic) platform.audio.stop(3);
    if (o.battle.skirmish || o.battle.mission) {
        if (!startBattle(g, o.battle, &error)) {
            std::cerr << "tarvoss: " << error << "\n";
            return 2;
        }
    }
    if (o.simulate) {
        g.recording.keepBattles = false;  // a simulation is not a battle to resume
        return runSimulation(g, o);
    }
    if (int status = openRecord(g, o); status != 0) return status;
    if (o.verify) return 0;
    int status = window ? runWindow(g, *window, o, script) : runHeadless(g, o, script);
    if (!window) saveBattleOnClose(g);
    return status;
}

}  // namespace tarvoss
