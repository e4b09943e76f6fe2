// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <utility>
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

struct Listed {
    int width = 0, height = 0, frames = 0;
    std::string frameWidth, frameHeight;
};

// The pictures of a manifest, by name.
std::map<std::string, Listed> listedPictures(const std::filesystem::path& dir) {
    std::map<std::string, Listed> pictures;
    std::ifstream in(dir / "manifest.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        Listed l;
        fields >> name >> l.width >> l.height >> l.frameWidth >> l.frameHeight >> l.frames;
        if (name.ends_with(".png")) pictures[name] = l;
    }
    return pictures;
}

// Width and height from a PNG's header; zero if it is not one.
std::pair<int, int> pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[12] != 'I') return {0, 0};
    auto be = [&](int i) { return (h[i] << 24) | (h[i + 1] << 16) | (h[i + 2] << 8) | h[i + 3]; };
    return {be(16), be(20)};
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
        for (tarvoss::Colour colour : tarvoss::kEveryColour) {
            std::string type(spec.createdAs.empty() ? spec.type : spec.createdAs);
            EXPECT_TRUE(generated.count(tarvoss::unitPicture(type, colour))) << type << " " << colour;
            if (tarvoss::isTowerType(spec.type)) {
                EXPECT_TRUE(generated.count(tarvoss::deployedTowerPicture(spec.type, colour))) << spec.type;
            }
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

// Every picture, and every language's copy of one, is drawn again at 2x and 3x: the same
// frames, each side exactly that many times the 1x pixels, so a sheet stays a grid of whole
// frames at every scale. The desktop's icons come in pixel sizes of their own instead.
TEST(Assets, EveryPictureIsDrawnAtEachScale) {
    const std::filesystem::path root = TARVOSS_TEST_ASSETS;
    for (const std::string folder : {"", "de", "fr"}) {
        auto base = listedPictures(root / folder);
        std::erase_if(base, [](const auto& entry) { return entry.first.starts_with("icon-"); });
        ASSERT_FALSE(base.empty()) << "no pictures listed in " << (root / folder);
        for (int scale : {2, 3}) {
            const std::filesystem::path dir = root / (std::to_string(scale) + "x") / folder;
            auto scaled = listedPictures(dir);
            EXPECT_EQ(scaled.size(), base.size()) << dir;
            for (const auto& [name, one] : base) {
                SCOPED_TRACE(dir / name);
                auto it = scaled.find(name);
                ASSERT_NE(it, scaled.end());
                const Listed& s = it->second;
                EXPECT_EQ(s.width, one.width * scale);
                EXPECT_EQ(s.height, one.height * scale);
                EXPECT_EQ(s.frameWidth, one.frameWidth);
                EXPECT_EQ(s.frameHeight, one.frameHeight);
                EXPECT_EQ(s.frames, one.frames);
                EXPECT_EQ(pngSize(dir / name), std::make_pair(s.width, s.height));
            }
        }
    }
}
