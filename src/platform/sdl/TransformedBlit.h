// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture drawn turned, scaled or sheared straight into the pixels of a surface: every target
// pixel inside the drawn box is sampled smoothly from the picture and blended over what is
// there. Nothing is made on the way, so a looping, turned sprite costs the pixels it covers and
// no more, whatever frame it shows.
#include <SDL.h>

#include "platform/Geometry.h"

namespace tv {

struct PixelsView {
    const Uint32* pixels = nullptr;  // ARGB8888, straight (not premultiplied) alpha
    int pitch = 0;                   // bytes per row
    int w = 0, h = 0;
};

// Beyond the outermost texels a picture fades to clear (a turned sprite's edges are smooth), or
// its edge texels are held to the box's edge (a picture that fills the screen shows nothing of
// what lies under its border).
enum class Edges { Fade, Held };

// Draws the part `from` of the picture (whole texels) so that it fills `local` under m, which
// takes local units to target pixels. alpha scales the picture's own opacity. The target is an
// ARGB or XRGB surface whose pixels can be written (locked by the caller where it must be);
// false, drawing nothing, for any other.
bool blitTransformed(SDL_Surface* target, const PixelsView& picture, SDL_Rect from, const Affine& m, Rect local,
                     Uint8 alpha, Edges edges = Edges::Fade);

// A 32-bit surface mirrored where it is, left to right and/or top to bottom.
void mirrorInPlace(SDL_Surface* surface, bool flipX, bool flipY);

// An opaque picture copied as it is, mirrored left to right and/or top to bottom, with its top
// left corner at (left, top); false for a target of another layout.
bool copyMirrored(SDL_Surface* target, const PixelsView& picture, int left, int top, bool flipX, bool flipY);

}  // namespace tv
