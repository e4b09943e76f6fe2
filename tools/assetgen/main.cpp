// SPDX-License-Identifier: GPL-3.0-or-later
// assetgen OUTDIR [PODIR]: draws every picture and synthesises every sound of the game into
// OUTDIR, with OUTDIR/manifest.txt listing them (format at the top of that file). With PODIR,
// the pictures with words on them are drawn again for every language of PODIR/LINGUAS, from
// PODIR/LANG.po, into OUTDIR/LANG (with a manifest of their own). The output is the same, byte
// for byte, on every run.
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
    addSoundJobs(jobs);
    addIconJobs(jobs);
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.cost > b.cost; });

    initFonts();
    Output output(dir);
    std::vector<std::unique_ptr<Output>> languages;  // one per translation, for the localised jobs
    const std::size_t sharedJobs = jobs.size();
    if (argc == 3) {
        std::ifstream linguas(std::filesystem::path(argv[2]) / "LINGUAS");
        for (std::string lang; linguas >> lang;) {
            if (lang[0] == '#') continue;
            std::filesystem::create_directories(dir / lang, ec);
            auto& out = languages.emplace_back(
                std::make_unique<Output>(dir / lang, Words(std::filesystem::path(argv[2]) / (lang + ".po"))));
            for (std::size_t i = 0; i < sharedJobs; ++i)
                if (jobs[i].localised)
                    jobs.push_back({jobs[i].label + " " + lang, jobs[i].cost, jobs[i].run, true, out.get()});
        }
    }
    std::atomic<std::size_t> nextJob{0};
    std::atomic<bool> failed{false};
    bool verbose = std::getenv("ASSETGEN_VERBOSE") != nullptr;
    auto worker = [&] {
        for (std::size_t i; (i = nextJob++) < jobs.size();) {
            try {
                auto jobStart = std::chrono::steady_clock::now();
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
        for (const auto& l : languages) l->writeManifest();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %zu assets in %s (%.2f s, %u threads)\n", output.count(), dir.c_str(), seconds, threads);
    return 0;
}
