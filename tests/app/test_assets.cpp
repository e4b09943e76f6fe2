// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "battle/model/BattleState.h"
#include "battle/model/Catalogue.h"

namespace {

std::set<std::string> manifestNames() {
    std::set<std::string> names;
    std::ifstream in(std::filesystem::path(TARVOSS_TEST_ASSETS) / "manifest.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        names.insert(line.substr(0, line.find(' ')));
    }
    return names;
}

// Every quoted picture or sound name written in the game's sources.
std::set<std::string> namesInSources() {
    std::set<std::string> names;
    const std::regex quoted(R"re("([A-Za-z0-9_]+\.(png|mp3))")re");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(TARVOSS_SOURCE_DIR) / "src")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        std::string text((std::istreambuf_iterator<char>(in)), {});
        for (std::sregex_iterator it(text.begin(), text.end(), quoted), end; it != end; ++it) names.insert((*it)[1]);
    }
    return names;
}

}  // namespace

TEST(Assets, EveryNameTheCodeUsesIsGenerated) {
    auto generated = manifestNames();
    ASSERT_FALSE(generated.empty()) << "no manifest in " << TARVOSS_TEST_ASSETS;
    auto used = namesInSources();
    EXPECT_GT(used.size(), 10u);
    // A literal may also be the end of a name put together in code ("Red" + "Symbol.png").
    auto isGeneratedOrEnding = [&](const std::string& name) {
        if (generated.count(name)) return true;
        for (const auto& g : generated)
            if (g.size() > name.size() && g.compare(g.size() - name.size(), name.size(), name) == 0) return true;
        return false;
    };
    for (const auto& name : used) EXPECT_TRUE(isGeneratedOrEnding(name)) << name;
    // Unit pictures are put together from the type and the colour.
    for (const auto& spec : tarvoss::unitCatalogue()) {
        for (const char* colour : tarvoss::BattleState::kColours) {
            std::string type(spec.createdAs.empty() ? spec.type : spec.createdAs);
            EXPECT_TRUE(generated.count(tarvoss::unitPicture(type, colour))) << type << " " << colour;
            if (tarvoss::isTowerType(spec.type))
                EXPECT_TRUE(generated.count(tarvoss::deployedTowerPicture(spec.type, colour))) << spec.type;
        }
    }
}

TEST(Assets, TheListedNamesAreAllGenerated) {
    auto generated = manifestNames();
    std::ifstream in(std::filesystem::path(TARVOSS_SOURCE_DIR) / "tools/assetgen/expected-assets.txt");
    int checked = 0;
    for (std::string name; std::getline(in, name);) {
        if (name.empty() || name[0] == '#') continue;
        EXPECT_TRUE(generated.count(name)) << name;
        ++checked;
    }
    EXPECT_EQ(checked, 176);
}
