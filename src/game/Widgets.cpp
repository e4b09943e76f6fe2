// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Widgets.h"

#include <algorithm>

#include "game/Game.h"

namespace tarvoss {

// Builds the small display pieces that menus and overlays are put together from, each placed
// straight into the group the caller passes. The panel is the base piece: a caption button is a
// panel with another fill, a tap handler and a label laid over it. The picture helpers work on
// objects that already exist, one setting a scale and the other making a copy.
std::shared_ptr<tv::RectShape> addPanel(Game& g, tv::Group& parent, tv::Vec2 at, tv::Vec2 size) {
    constexpr float kRadius = 8;
    auto box = g.pf.display.newRoundedRect(at.x, at.y, size.x, size.y, kRadius, &parent);
    box->fill = tv::Color{20, 24, 16};
    box->fillAlpha = 0.85f;
    box->stroke = tv::Color{200, 200, 190};
    box->strokeWidth = 1;
    return box;
}

void scaleToSide(tv::DisplayObject& obj, float side) {
    const float longer = std::max(obj.width(), obj.height());
    // An object without size keeps its scale, which avoids a division by zero. Otherwise one
    // factor serves both axes: 200 by 100 with side 50 gives 0.25. It replaces the scale set
    // before.
    if (longer > 0) obj.xScale = obj.yScale = side / longer;
}

std::shared_ptr<tv::Image> copyPicture(Game& g, tv::Group& into, const tv::DisplayObject& from) {
    // The cast below is valid only for images, so every other kind leaves here with null, and
    // callers must check for it.
    if (from.kind() != tv::DisplayKind::Image) return nullptr;
    auto copy = g.pf.display.newImage(static_cast<const tv::Image&>(from).file, from.x, from.y, &into);
    copy->rotation = from.rotation;
    copy->xScale = from.xScale;
    copy->yScale = from.yScale;
    return copy;
}

std::shared_ptr<tv::Text> addLabel(Game& g, tv::Group& parent, const std::string& text, tv::Vec2 at, float size) {
    auto label = g.pf.display.newText(text, at.x, at.y, tv::Font::Calibri, size, &parent);
    label->color = tv::Color{255, 255, 255};
    return label;
}

std::shared_ptr<tv::RectShape> addCaptionButton(Game& g, tv::Group& parent, const std::string& name,
                                                const std::string& caption, tv::Vec2 at, tv::Vec2 size,
                                                std::function<void()> onTap) {
    auto button = addPanel(g, parent, at, size);
    button->name = name;
    // Only the colour changes; the panel's 0.85 alpha and its outline stay.
    button->fill = tv::Color{40, 52, 30};
    // The handler owns the callback from here on, so whatever the callback captures by reference
    // must outlive the button.
    button->onTap = [fn = std::move(onTap)](const tv::TapEvent&) {
        fn();
        return true;
    };
    // The caption is a sibling of the button in parent, not its child, and is not returned:
    // removing or moving the button alone leaves it behind. A button 50 high gets text of size 30.
    addLabel(g, parent, caption, at, size.y * 0.6f);
    return button;
}

}  // namespace tarvoss
