// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Building blocks of the vehicle drawings, seen from above with the light from the top left.
#include "Canvas.h"
#include "Teams.h"

namespace assetgen {

inline const Rgb kInk = {0.085, 0.085, 0.08};    // outlines
inline const Rgb kGunmetal = {0.30, 0.31, 0.30};  // barrels, tracks' metal
inline const Rgb kConcrete = {0.62, 0.61, 0.57};
inline const Rgb kGlass = {0.16, 0.24, 0.32};
constexpr double kOutline = 1.4;

// Track run: rubber and steel, with tread bars shifted by `phase` (0..1 of a link).
void drawTrack(cairo_t* cr, double x, double y, double w, double h, double phase = 0);
void drawWheel(cairo_t* cr, double cx, double cy, double w, double h);
// Fills the current path with the team paint, lit from the left across [x0, x1], and outlines it.
void paintHull(cairo_t* cr, const Team& team, double x0, double x1, double tone = 1.0);
// A gun tube from yTip (muzzle) to yBase, centred at cx; `brake` draws a muzzle brake.
void drawBarrel(cairo_t* cr, double cx, double yTip, double yBase, double width, bool brake);
// As drawBarrel, but along any direction from (bx, by) at angle (0 = up, clockwise radians).
void drawBarrelAt(cairo_t* cr, double bx, double by, double angle, double length, double width, bool brake);
void drawTurretDisc(cairo_t* cr, const Team& team, double cx, double cy, double r);
void drawHatch(cairo_t* cr, double cx, double cy, double r);
void drawGrille(cairo_t* cr, double x, double y, double w, double h);
void drawRivet(cairo_t* cr, double cx, double cy, double r = 1.0);
void panelLine(cairo_t* cr, double x0, double y0, double x1, double y1, const Team& team);
// A missile lying along y from the nose (yNose) to the tail, with fins.
void drawMissile(cairo_t* cr, double cx, double yNose, double yTail, double width, Rgb body, Rgb tip);
// Concrete emplacement fill for the current path.
void paintConcrete(cairo_t* cr, double x0, double y0, double x1, double y1);

}  // namespace assetgen
