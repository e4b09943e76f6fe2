// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The vehicle drawings. Each draws one unit facing the top of an image of the given size.
#include "Teams.h"

namespace assetgen {

using UnitDrawer = void (*)(cairo_t* cr, const Team& team, double w, double h);

void chamferedRect(cairo_t* cr, double x, double y, double w, double h, double chamfer);

void drawRhino(cairo_t* cr, const Team& team, double w, double h);         // Tank01
void drawHeavyArmour(cairo_t* cr, const Team& team, double w, double h);   // Tank02
void drawMammoth(cairo_t* cr, const Team& team, double w, double h);       // Tank03
void drawLongShot(cairo_t* cr, const Team& team, double w, double h);      // Tank04
void drawGhost(cairo_t* cr, const Team& team, double w, double h);         // Tank05
void drawPuma(cairo_t* cr, const Team& team, double w, double h);          // Tank06
void drawScorpion(cairo_t* cr, const Team& team, double w, double h);      // Tank09
void drawRepairTank(cairo_t* cr, const Team& team, double w, double h);    // Tank10
void drawAntiAirTank(cairo_t* cr, const Team& team, double w, double h);   // Tank18
void drawV2Launcher(cairo_t* cr, const Team& team, double w, double h);    // Tank12
void drawBehemoth(cairo_t* cr, const Team& team, double w, double h);      // Tank13
void drawDeathHead(cairo_t* cr, const Team& team, double w, double h);     // Tank14
void drawKamikaze(cairo_t* cr, const Team& team, double w, double h);      // Tank16
void drawDefenceTower(cairo_t* cr, const Team& team, double w, double h);  // Tank11 deployed
void drawDefenceTowerMobile(cairo_t* cr, const Team& team, double w, double h);
void drawMissileTower(cairo_t* cr, const Team& team, double w, double h);  // Tank15 deployed
void drawMissileTowerMobile(cairo_t* cr, const Team& team, double w, double h);
void drawAntiAirTower(cairo_t* cr, const Team& team, double w, double h);  // Tank19 deployed
void drawAntiAirTowerMobile(cairo_t* cr, const Team& team, double w, double h);
// Animated ones: frame index given.
void drawAirGunner(cairo_t* cr, const Team& team, double w, double h, int frame);  // Tank17
void drawOreTruck(cairo_t* cr, const Team& team, double w, double h, int frame);   // Tank20

}  // namespace assetgen
