// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Triangles of one colour filled straight into a surface's pixels and blended over what is
// there. SDL's software renderer fills a blended triangle through a scratch picture of its
// whole bounding box, so a rounded panel (a fan of thirty-odd triangles) cost it a megapixel a
// frame on a large screen; here the cost is the pixels covered.
#include <SDL.h>

#include <span>

#include "platform/Geometry.h"

namespace tv {

// Fills the triangles (three indices into points each, in target pixels) with colour at its
// alpha. A pixel is filled when its centre lies inside a triangle; a centre on an edge that two
// triangles share goes to one of them, so a fan or a strip is blended once everywhere. The
// target is an ARGB or XRGB surface whose pixels can be written (locked by the caller where it
// must be); false, drawing nothing, for any other.
bool fillTriangles(SDL_Surface* target, std::span<const Vec2> points, std::span<const int> indices, SDL_Color colour);

}  // namespace tv
