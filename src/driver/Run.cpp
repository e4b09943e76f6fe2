// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/Run.h"

#include "driver/GameWiring.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "ai/StandIn.h"
#include "game/DesktopSettings.h"
#include "app/ExpectedAssets.h"
#include "game/Game.h"
#include "app/Startup.h"
#include "battle/turns/TurnCycle.h"
#include "battle/turns/WatchComputer.h"
#include "driver/BattleStart.h"
#include "driver/Simulation.h"
#include "driver/CommandLine.h"
#include "driver/OnlineStart.h"
#include "driver/ScriptDriver.h"
#include "platform/FileWrite.h"
#include "platform/Window.h"
#include "record/Recorder.h"
#include "record/RecordFiles.h"
#include "game/RecordState.h"
#include "record/ReplaySession.h"
#include "record/ReplayViewer.h"
#include "record/Resume.h"
#include "screens/MainMenu.h"

namespace tarvoss {

namespace {

namespace fs = std::filesystem;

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
    p.pixelsW = o.screenW;
    p.pixelsH = o.screenH;
    p.realAudio = false;  // the sound device is opened once the window is up
    return p;
}

// Trying to open a window where there is no display only fills the terminal with the
// libraries' complaints: say it once, plainly.
bool displayExpected() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

constexpr const char* kNoDisplay = "tarvoss: no display to open a window on; use --headless for scripts and screenshots\n";

// Opens the script, or standard input for "-". Null when there is no script, or (with the
// reason in *error) when the script is no file that commands can be read from: a folder, a
// device such as /dev/zero (endless input), a socket, or a file that can't be opened. A pipe
// is a stream of commands like standard input, and is taken.
std::istream* openScript(const Options& o, std::ifstream& file, std::string* error) {
    if (o.script.empty()) return nullptr;
    if (o.script == "-") return &std::cin;
    std::error_code ec;
    const fs::file_status st = fs::status(o.script, ec);
    const std::string named = "the script '" + o.script + "'";
    if (ec || !fs::exists(st)) *error = named + " does not exist";
    else if (fs::is_directory(st)) *error = named + " is a folder, not a file of commands";
    else if (!fs::is_regular_file(st) && !fs::is_fifo(st)) *error = named + " is a device or a socket, not a file of commands";
    if (!error->empty()) return nullptr;
    file.open(o.script);
    if (!file) *error = "cannot read " + named + " (" + tv::lastSystemError() + ")";
    return file ? &file : nullptr;
}

// The options' fullscreen choice, read before the game starts so the window opens that way.
bool savedFullscreen(tv::Platform& platform) {
    auto text = platform.documents.read(AppState{}.FullscreenFile);
    return text && onOffValue(*text, 0) == 1;
}

// Without --assets the game looks beside itself and in the installed places. Finding nothing
// there is refused like a wrong --assets: the pictures size the units' bodies, so a game without
// them would play a different battle (and show blank screens) while seeming to work.
std::string missingAssetsProblem() {
    const fs::path found = tv::Assets::locate({});
    if (!tv::Assets::census(found, expectedAssetNames()).nothingThere()) return "";
    return "the game's pictures and sounds were not found (looked for an assets folder beside the program, "
           "and in ../share/tarvoss and ../share/games/tarvoss); name it with --assets DIR";
}

// A folder given with --assets must be one: a missing folder, a file or a folder holding none
// of the game's pictures and sounds would only show blank screens. Empty when it will do; a
// folder that lacks only some of them is taken, with a warning, and the missing ones stay blank.
std::string assetsFolderProblem(const std::string& dir) {
    if (dir.empty()) return missingAssetsProblem();
    std::error_code ec;
    const fs::file_status st = fs::status(dir, ec);
    const std::string named = "the assets folder '" + dir + "'";
    if (ec || !fs::exists(st)) return named + " does not exist";
    if (!fs::is_directory(st)) return named + " is a file, not a folder of pictures and sounds";
    const tv::Assets::Census c = tv::Assets::census(dir, expectedAssetNames());
    const std::string lacks = named + " lacks " + std::to_string(c.picturesMissing) + " of the " +
                              std::to_string(c.pictures) + " pictures and " + std::to_string(c.soundsMissing) +
                              " of the " + std::to_string(c.sounds) + " sounds the game uses";
    if (c.nothingThere()) return lacks;
    if (c.picturesMissing + c.soundsMissing > 0) std::cerr << "tarvoss: warning: " << lacks << "\n";
    return "";
}

bool takeScreenshot(Game& g, const std::string& path) {
    if (path.empty()) return true;
    std::string why;
    if (g.pf.screenshot(path, &why)) return true;
    std::cerr << "tarvoss: could not write the screenshot '" << path << "': " << why << "\n";
    return false;
}

// --autoplay: the stand-in computer at the seats this screen holds online.
std::unique_ptr<StandIn> standInFor(const Game& g, const Options& o) {
    return o.online.autoplay ? std::make_unique<StandIn>(g.app.online.seats) : nullptr;
}

// Unattended, the online battle is played until its end has been checked with the other
// screens (the steps go on after it), or until it stops: 0, or 1 with the reason.
int playUnattended(Game& g, StandIn& standIn) {
    std::int64_t overAt = -1;
    while (!g.pf.quitRequested()) {
        standIn.betweenFrames(g);
        g.pf.stepFrame();
        const std::string& battle = g.app.online.battle;
        if (battle == "stopped") {
            const auto& lines = g.pf.console.lines();
            auto why = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) { return l.rfind("online:", 0) == 0; });
            std::cerr << "tarvoss: " << (why == lines.rend() ? "the online battle stopped" : *why) << "\n";
            return 1;
        }
        if (battle != "over") continue;
        if (overAt < 0) overAt = g.pf.clock.frame();
        else if (g.pf.clock.frame() > overAt) return 0;
    }
    return 0;
}

int runHeadless(Game& g, const Options& o, std::istream* script, StandIn* standIn) {
    runSessionsToEnd(g);  // a resume or a replay asked for on the command line
    if (g.recording.firstMismatch) std::cerr << "tarvoss: " << mismatchMessage(g, tv::asWritten) << "\n";
    if (standIn && !script) return playUnattended(g, *standIn);
    if (script) {
        ScriptDriver driver(g, *script, std::cout, std::cerr);
        while (driver.beforeFrame()) {
            if (standIn) standIn->betweenFrames(g);
            g.pf.stepFrame();
        }
        if (driver.exitCode() != 0) return driver.exitCode();
        if (g.pf.quitRequested()) return 0;  // the player quit: at once, as a window would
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

int runWindow(Game& g, tv::Window& window, const Options& o, std::istream* script, StandIn* standIn) {
    std::unique_ptr<ScriptDriver> driver;
    if (script) driver = std::make_unique<ScriptDriver>(g, *script, std::cout, std::cerr);
    const int computerSpeed = o.computerSpeed;
    window.run([&] {
        // Behind a computer's cover the player only waits: let its turn run faster.
        // A replay or a resume paces its own steps.
        window.setFastForward(g.recording.session ? 1 : stepsPerFrameWanted(g, computerSpeed));
        if (standIn) standIn->betweenFrames(g);
        if (driver && !driver->beforeFrame()) window.quit();
    });
    saveBattleOnClose(g);
    if (driver && driver->exitCode() != 0) return driver->exitCode();
    if (g.pf.quitRequested()) return 0;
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
        std::cerr << "tarvoss: " << tv::tr("the record '%1' cannot be played: %2.", {o.replay, loaded.error}) << "\n";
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
    std::string error = assetsFolderProblem(o.assetsDir);
    if (!error.empty()) {
        std::cerr << "tarvoss: " << error << "\n";
        return 2;
    }
    std::ifstream scriptFile;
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
        wo.fullscreen = o.windowModeGiven ? o.fullscreen : savedFullscreen(platform);
        wo.renderer = o.renderer == "software"      ? tv::RendererChoice::Software
                      : o.renderer == "accelerated" ? tv::RendererChoice::Accelerated
                                                    : tv::RendererChoice::Automatic;
        wo.width = o.screenW;
        wo.height = o.screenH;
        wo.frameTimesFile = o.frameTimes;
        const bool opensOnTheMenu = !o.battle.skirmish && !o.battle.mission && !o.continueBattle && o.replay.empty() &&
                                    o.online.create.empty();
        if (opensOnTheMenu) wo.firstPictures = {kMainMenuBackground};
        window = tv::Window::open(platform, wo, &error);
        if (!window) {
            std::cerr << "tarvoss: cannot open a window (" << error
                      << "); use --headless for scripts and screenshots\n";
            return 1;
        }
        if (!o.noSound) platform.useRealAudio();
    }

    Game g(platform);
    wireGame(g);
    g.app.languageForRun = o.language;
    startUp(g);
    if (o.windowModeGiven) platform.setFullscreen(o.fullscreen);
    if (o.noMusic) platform.audio.stop(3);
    OnlineSession online;
    if (int status = startOnline(g, o, online); status != kGoOn) return status;
    // An online game's battle starts once its stream drives it; until then creating one only opens it.
    bool localBattle = o.online.create.empty();
    // A simulation is not a battle to resume: kept, it would set the player's own unfinished
    // battle aside and take its place.
    if (o.simulate) g.recording.keepBattles = false;
    if (localBattle && (o.battle.skirmish || o.battle.mission)) {
        if (!startBattle(g, o.battle, &error)) {
            std::cerr << "tarvoss: " << error << "\n";
            return 2;
        }
    }
    if (o.simulate) return runSimulation(g, o);
    if (int status = openRecord(g, o); status != 0) return status;
    if (o.verify) return 0;
    auto standIn = standInFor(g, o);
    int status = window ? runWindow(g, *window, o, script, standIn.get()) : runHeadless(g, o, script, standIn.get());
    if (!window) saveBattleOnClose(g);
    return status;
}

}  // namespace tarvoss
