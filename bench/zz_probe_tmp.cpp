/*
 * Measures what the drawing of a battle screen costs, by kind of picture. It sets up a game, opens
 * the battle screen and advances it, then adds up the on-screen area drawn from each image file.
 * After that it times the rendering again and again while hiding one more group of objects each
 * time, so the drop between two printed times is the cost of the group hidden between them. The
 * results are the printed lines, as the benchmark's own loop is empty.
 */
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <chrono>
#include <vector>
#include "app/Game.h"
#include "app/MainMenu.h"
#include "app/Startup.h"
#include "battle/turns/BattleOpening.h"
#include "platform/Platform.h"
namespace {
void BM_Probe(benchmark::State& state) {
    tv::PlatformOptions options;
    options.assetsDir = TARVOSS_BENCH_ASSETS;
    options.dataDir = "/tmp/probe-data";
    options.seed = 11;
    tv::Platform pf(options);
    tarvoss::Game g(pf);
    tarvoss::startUp(g);
    tarvoss::closeMainMenu(g);
    for (const char* colour : tarvoss::BattleState::kColours) { g.battle.colour(colour).player = "Human"; g.battle.colour(colour).team = "-"; }
    g.battle.FogOfWarFlag = 1; g.battle.mapSelected = 10;
    tarvoss::addGameScreen(g);
    pf.advance(500);
    std::map<std::string, std::pair<int, double>> byFile;
    tv::forEachObject(pf.display.stage(), [&](tv::DisplayObject& o) {
        if (!o.isShown() || o.kind() == tv::DisplayKind::Group) return;
        tv::Rect r = o.screenBounds();
        // Only the part inside the 854 by 480 screen counts: an object at x -20, 100 wide, spans 0
        // to 80.
        double x0 = std::max(0.f, r.x), y0 = std::max(0.f, r.y), x1 = std::min(854.f, r.x + r.w), y1 = std::min(480.f, r.y + r.h);
        if (x1 <= x0 || y1 <= y0) return;
        std::string key = o.kind() == tv::DisplayKind::Image ? static_cast<tv::Image&>(o).file : o.kind() == tv::DisplayKind::Sprite ? static_cast<tv::Sprite&>(o).sheet.file : std::to_string((int)o.kind());
        if (o.rotation != 0) key += " (rot)";
        byFile[key].first++;
        // Overlapping objects each add their full area, so the sums can exceed the screen's own.
        byFile[key].second += (x1 - x0) * (y1 - y0);
    });
    for (auto& [k, v] : byFile) std::printf("%-40s %4d %10.0f\n", k.c_str(), v.first, v.second);
    auto timeIt = [&](const char* what) {
        // One render goes untimed, so work left over from the last change stays out of the average
        // of 50.
        pf.render();
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 50; ++i) pf.render();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 50;
        std::printf("%-30s %.2f ms\n", what, ms);
    };
    timeIt("all");
    std::vector<tv::DisplayObject*> hidden;
    // Nothing is shown again afterwards, so the order of the calls below decides what each time
    // means.
    auto hideIf = [&](auto pred) { tv::forEachObject(pf.display.stage(), [&](tv::DisplayObject& o) { if (o.kind()!=tv::DisplayKind::Group && o.isVisible && pred(o)) { o.isVisible = false; hidden.push_back(&o);} }); };
    hideIf([](tv::DisplayObject& o) { return o.kind()==tv::DisplayKind::Image && static_cast<tv::Image&>(o).file=="Ground01.png" && o.rotation != 0; });
    timeIt("no rotated ground");
    hideIf([](tv::DisplayObject& o) { return o.kind()==tv::DisplayKind::Image && static_cast<tv::Image&>(o).file.rfind("Tank",0)==0; });
    timeIt("no units");
    // The rotated ones are hidden already, so this takes the unrotated rest.
    hideIf([](tv::DisplayObject& o) { return o.kind()==tv::DisplayKind::Image && static_cast<tv::Image&>(o).file=="Ground01.png"; });
    timeIt("no ground");
    hideIf([](tv::DisplayObject& o) { return true; });
    timeIt("nothing");
    tv::forEachObject(pf.display.stage(), [&](tv::DisplayObject& o) { if (o.kind()==tv::DisplayKind::Image && static_cast<tv::Image&>(o).file=="Ground01.png") std::printf("ground rot %f x %f y %f sx %f sy %f\n", o.rotation, o.x, o.y, o.xScale, o.yScale); });
    for (auto _ : state) {}
}
// A fixed count keeps the library from rerunning the whole setup to find one.
BENCHMARK(BM_Probe)->Iterations(1);
}
