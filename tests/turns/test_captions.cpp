// SPDX-License-Identifier: GPL-3.0-or-later
// Captions over the battlefield: the hints and a held unit's figures are drawn on a dark,
// see-through backing, so the ground and units under them are dimmed around their letters.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "driver/BattleStart.h"
#include "maps/HintOverlay.h"
#include "support/HeadlessGame.h"
#include "support/Picture.h"

namespace {

using testing_support::Picture;
using testing_support::Rgb;

class CaptionTest : public ::testing::Test {
protected:
    testing_support::HeadlessGame hg;
    tarvoss::Game& g = hg.g();

    std::unique_ptr<Picture> shot() {
        const auto png = hg.dataDir() / "captions.png";
        EXPECT_TRUE(hg.pf().screenshot(png));
        return std::make_unique<Picture>(png);
    }
    // Inside each caption's box just left of its letters, the battlefield shows dimmed; with
    // the captions hidden it shows as it is.
    void expectBacked(const std::vector<tv::Text*>& captions) {
        std::vector<std::pair<int, int>> points;
        for (const tv::Text* caption : captions) {
            const tv::Rect box = caption->drawnScreenBounds();
            points.emplace_back(static_cast<int>(box.x) + 2, static_cast<int>(box.y + box.h / 2));
        }
        const auto backed = shot();
        for (tv::Text* caption : captions) caption->isVisible = false;
        const auto bare = shot();
        for (tv::Text* caption : captions) caption->isVisible = true;
        for (std::size_t i = 0; i < captions.size(); ++i) {
            SCOPED_TRACE(captions[i]->text());
            const auto [x, y] = points[i];
            const Rgb lit = bare->at(x, y), dimmed = backed->at(x, y);
            EXPECT_GT(lit.r + lit.g + lit.b, 60) << "a battlefield to dim";
            EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 0.7 * (lit.r + lit.g + lit.b));
        }
    }
};

TEST_F(CaptionTest, HintsAndUnitLabelsAreReadOnADimmedBacking) {
    tarvoss::BattleRequest request;
    request.mission = 1;
    std::string error;
    ASSERT_TRUE(tarvoss::startBattle(g, request, &error)) << error;
    std::vector<tv::Text*> hints;
    for (const auto& child : tarvoss::hintOverlay(g)->children())
        if (auto* t = dynamic_cast<tv::Text*>(child.get())) hints.push_back(t);
    ASSERT_EQ(hints.size(), 5u);
    expectBacked(hints);

    // Holding Red's first RHINO shows its moves at the top and its hit points at the bottom.
    const tarvoss::Unit& rhino = *g.battle.tankObjects[1];
    const float sx = g.battle.cameraX + g.battle.ScaleX * rhino.x(), sy = g.battle.cameraY + g.battle.ScaleX * rhino.y();
    ASSERT_TRUE(hg.script("touch began " + std::to_string(sx) + " " + std::to_string(sy))) << hg.error();
    ASSERT_NE(g.actions.unitTxt, nullptr);
    ASSERT_NE(g.actions.unitTxt2, nullptr);
    EXPECT_EQ(g.actions.unitTxt->text(), "Moves: 2");
    tarvoss::hintOverlay(g)->isVisible = false;  // the bottom label shares its row with a hint
    expectBacked({g.actions.unitTxt.get(), g.actions.unitTxt2.get()});
}

}  // namespace
