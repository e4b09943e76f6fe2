// SPDX-License-Identifier: GPL-3.0-or-later
// Unit pictures of every type in every colour, with their sizes.
#include "Units.h"

#include "Jobs.h"
#include "Sheet.h"

namespace assetgen {

namespace {

// Queues the jobs that paint the units in each team's colours. The two tables give a file stem, an
// image size and a drawing function; addUnitJobs combines every row with every team, and drawStill
// turns a row into one shadowed picture. Two animated units go through drawSheet instead, which
// draws a set of numbered frames into one image and hands it to Output together with its layout.
struct UnitPicture {
    const char* file;  // type part of the name; the colour and ".png" follow
    int width, height;
    UnitDrawer draw;
};

// Sizes fit the maps' unit spacing (RHINOs stand 60 apart, heavier tanks 80 apart).
const UnitPicture kUnits[] = {
    {"Tank01x_", 52, 76, drawRhino},
    {"Tank02x_", 68, 90, drawHeavyArmour},
    {"Tank03x_", 78, 102, drawMammoth},
    {"Tank04x_", 54, 122, drawLongShot},
    {"Tank05x_", 60, 82, drawGhost},
    {"Tank06x_", 48, 68, drawPuma},
    {"Tank09x_", 66, 92, drawScorpion},
    {"Tank10x_", 60, 84, drawRepairTank},
    {"Tank11x_", 100, 100, drawDefenceTower},
    {"Tank12x_", 62, 104, drawV2Launcher},
    {"Tank13x_", 74, 106, drawBehemoth},
    {"Tank14x_", 74, 110, drawDeathHead},
    {"Tank15x_", 100, 100, drawMissileTower},
    {"Tank16x_", 52, 68, drawKamikaze},
    {"Tank18x_", 60, 86, drawAntiAirTank},
    {"Tank19x_", 100, 100, drawAntiAirTower},
};

// Undeployed towers carry the same name with "2" before ".png".
const UnitPicture kMobileTowers[] = {
    {"Tank11x_", 62, 94, drawDefenceTowerMobile},
    {"Tank15x_", 62, 96, drawMissileTowerMobile},
    {"Tank19x_", 62, 94, drawAntiAirTowerMobile},
};

constexpr double kShadowX = 2, kShadowY = 3, kShadowAlpha = 0.45;
constexpr int kShadowBlur = 1;

// The drawing function gets a size reduced by the shadow offset: a 52 by 76 image is drawn at 50
// by 73, which leaves the right and bottom margins for the shadow. Draw functions must therefore
// scale to the w and h they are given.
void drawStill(Output& out, const std::string& name, const Team& team, int w, int h, UnitDrawer draw) {
    Image image(w, h);
    withShadow(image.cr(), kShadowX, kShadowY, kShadowBlur, kShadowAlpha, w, h,
               [&] { draw(image.cr(), team, w - kShadowX, h - kShadowY); });
    out.picture(name, image);
}

// A template, so that a lambda holding its team can be passed in; a plain UnitDrawer has no frame
// number. It is called as drawFrame(cr, frame, w, h), once for each frame that drawFrames visits.
template <typename DrawFrame>
void drawSheet(Output& out, const std::string& name, const SheetLayout& layout, DrawFrame drawFrame) {
    Image image(layout.width(), layout.height());
    drawFrames(image, layout, [&](cairo_t* cr, int i, double w, double h) {
        withShadow(cr, kShadowX, kShadowY, kShadowBlur, kShadowAlpha, image.width(), image.height(),
                   [&] { drawFrame(cr, i, w - kShadowX, h - kShadowY); });
    });
    out.sheet(name, image, layout);
}

}  // namespace

void addUnitJobs(JobList& jobs) {
    // Keep this and the inner loops by reference. The jobs capture what these names refer to, and
    // that must be the static tables; a copy made by the loop would be gone by the time a stored
    // job runs.
    for (const Team& team : teams()) {
        for (const auto& u : kUnits)
            jobs.push_back({std::string(u.file) + team.name, 2, [&team, &u](Output& out) {
                                drawStill(out, u.file + team.name + ".png", team, u.width, u.height, u.draw);
                            }});
        // The trailing "2" in job and file name keeps these apart from the deployed towers, which
        // use the same stems: Tank11x_Red and Tank11x_Red2.
        for (const auto& u : kMobileTowers)
            jobs.push_back({std::string(u.file) + team.name + "2", 2, [&team, &u](Output& out) {
                                drawStill(out, u.file + team.name + "2.png", team, u.width, u.height, u.draw);
                            }});
        jobs.push_back({"Tank17x_" + team.name, 4, [&team](Output& out) {
                            drawSheet(out, "Tank17x_" + team.name + ".png", sheetLayout(150, 170, 2, 2),
                                      [&](cairo_t* cr, int i, double w, double h) {
                                          drawAirGunner(cr, team, w, h, i);
                                      });
                            // The buy list's still picture: the first frame, smaller.
                            Image btn(105, 119);
                            // 105 by 119 is 0.7 times the 150 by 170 used for the sheet, so the
                            // proportions match. The shadow offset is not scaled and stays at 2
                            // and 3 pixels.
                            withShadow(btn.cr(), kShadowX, kShadowY, kShadowBlur, kShadowAlpha, 105, 119,
                                       [&] { drawAirGunner(btn.cr(), team, 105 - kShadowX, 119 - kShadowY, 0); });
                            out.picture("Tank17x_" + team.name + "btn.png", btn);
                        }});
        jobs.push_back({"Tank20x_" + team.name, 3, [&team](Output& out) {
                            // The size is passed as text here, unlike the whole numbers above, so
                            // 69.333 reaches sheetLayout with its decimals as written.
                            drawSheet(out, "Tank20x_" + team.name + ".png", sheetLayout("69.333", "130", 3, 3),
                                      [&](cairo_t* cr, int i, double w, double h) {
                                          drawOreTruck(cr, team, w, h, i);
                                      });
                        }});
    }
}

}  // namespace assetgen
