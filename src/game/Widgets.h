// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small pieces of the desktop additions: a caption on a rounded button, a plain panel. Their
// handlers are set directly on the objects (not counted as game handlers) and go with them.
#include <functional>
#include <memory>
#include <string>

#include "platform/Display.h"

namespace tarvoss {

struct Game;

// A dark rounded box with a white caption, centred on (x, y), tapped to run onTap.
std::shared_ptr<tv::RectShape> addCaptionButton(Game& g, tv::Group& parent, const std::string& name,
                                                const std::string& caption, tv::Vec2 at, tv::Vec2 size,
                                                std::function<void()> onTap);
// A dark see-through box, centred on (x, y).
std::shared_ptr<tv::RectShape> addPanel(Game& g, tv::Group& parent, tv::Vec2 at, tv::Vec2 size);
// Scales an object evenly so that its longer side measures side points.
void scaleToSide(tv::DisplayObject& obj, float side);
// A copy of a picture at the same place, turn and scale, in another group (a map drawn small);
// null for anything but a plain image.
std::shared_ptr<tv::Image> copyPicture(Game& g, tv::Group& into, const tv::DisplayObject& from);
// White text in Calibri, centred on (x, y).
std::shared_ptr<tv::Text> addLabel(Game& g, tv::Group& parent, const std::string& text, tv::Vec2 at, float size);

}  // namespace tarvoss
