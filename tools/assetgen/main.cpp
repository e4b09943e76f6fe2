// SPDX-License-Identifier: GPL-3.0-or-later
// assetgen OUTDIR [PODIR]: draws every picture and synthesises every sound of the game into
// OUTDIR, with OUTDIR/manifest.txt listing them (format at the top of that file). With PODIR,
// the pictures with words on them are drawn again for every language of PODIR/LINGUAS, from
// PODIR/LANG.po, into OUTDIR/LANG (with a manifest of their own). Every picture is drawn again
// at 2x and 3x into OUTDIR/2x and OUTDIR/3x (language copies in OUTDIR/2x/LANG and so on), for
// screens of more pixels. The output is the same, byte for byte, on every run.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "Jobs.h"

using namespace assetgen;

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTDIR [PODIR]\n", argv[0]);
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "assetgen: cannot create %s\n", dir.c_str());
        return 1;
    }

    JobList jobs;
    addUnitJobs(jobs);
    addStructureJobs(jobs);
    addTerrainJobs(jobs);
    addEffectJobs(jobs);
    addButtonJobs(jobs);
    addScreenJobs(jobs);
    for (Job& j : jobs) j.drawn = true;  // the sounds and the desktop's icon sizes have no scales
    addSoundJobs(jobs);
    addIconJobs(jobs);

    initFonts();
    Output output(dir);
    std::vector<std::unique_ptr<Output>> extraOutputs;  // per translation and per scale, each with its manifest
    auto addOutput = [&](const std::filesystem::path& into, Words words, int scale) {
        std::filesystem::create_directories(into, ec);
        return extraOutputs.emplace_back(std::make_unique<Output>(into, std::move(words), scale)).get();
    };
    std::vector<std::string> languages;
    if (argc == 3) {
        std::ifstream linguas(std::filesystem::path(argv[2]) / "LINGUAS");
        for (std::string lang; linguas >> lang;)
            if (lang[0] != '#') languages.push_back(lang);
    }
    const std::size_t sharedJobs = jobs.size();
    for (int scale : {1, 2, 3}) {
        const std::filesystem::path scaleDir = scale == 1 ? dir : dir / (std::to_string(scale) + "x");
        const std::string suffix = scale == 1 ? "" : " " + std::to_string(scale) + "x";
        Output* scaled = scale == 1 ? &output : addOutput(scaleDir, {}, scale);
        for (std::size_t i = 0; i < sharedJobs; ++i)
            if (scale > 1 && jobs[i].drawn)
                jobs.push_back({jobs[i].label + suffix, jobs[i].cost, jobs[i].run, false, scaled, true, scale});
        for (const std::string& lang : languages) {
            Output* out = addOutput(scaleDir / lang, Words(std::filesystem::path(argv[2]) / (lang + ".po")), scale);
            for (std::size_t i = 0; i < sharedJobs; ++i)
                if (jobs[i].localised && (scale == 1 || jobs[i].drawn))
                    jobs.push_back(
                        {jobs[i].label + " " + lang + suffix, jobs[i].cost, jobs[i].run, true, out, true, scale});
        }
    }
    // The dearest first again, now that the copies are in: a 3x picture costs about nine 1x ones.
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const Job& a, const Job& b) { return a.cost * a.scale * a.scale > b.cost * b.scale * b.scale; });
    std::atomic<std::size_t> nextJob{0};
    std::atomic<bool> failed{false};
    bool verbose = std::getenv("ASSETGEN_VERBOSE") != nullptr;
    auto worker = [&] {
        for (std::size_t i; (i = nextJob++) < jobs.size();) {
            try {
                auto jobStart = std::chrono::steady_clock::now();
                DrawingScale scale(jobs[i].scale);
                jobs[i].run(jobs[i].into ? *jobs[i].into : output);
                if (verbose)
                    std::fprintf(stderr, "%-24s %6.3f s\n", jobs[i].label.c_str(),
                                 std::chrono::duration<double>(std::chrono::steady_clock::now() - jobStart).count());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "assetgen: %s: %s\n", jobs[i].label.c_str(), e.what());
                failed = true;
            }
        }
    };
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    if (const char* forced = std::getenv("ASSETGEN_THREADS")) threads = std::clamp(unsigned(std::atoi(forced)), 1u, 64u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    releaseFonts();
    if (failed) return 1;

    try {
        output.writeManifest();
        for (const auto& o : extraOutputs) o->writeManifest();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %zu assets in %s (%.2f s, %u threads)\n", output.count(), dir.c_str(), seconds, threads);
    return 0;
}
