// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/RebuildDialog.h"

#include "game/Game.h"
#include "game/QuitPromptState.h"
#include "game/Widgets.h"
#include "platform/Translation.h"

namespace tarvoss::online {

namespace {

// Lays a question over the stopped battle and leads its answer to one of two ends: the owner's
// rebuild_ callback or close(). The constructor builds the veil, the panel, the two buttons and a
// key listener, so mouse and keys share the same two paths. layer_ doubles as the open flag, which
// is why close() must clear it.
constexpr tv::Vec2 kSize{600, 200}, kButtonSize{170, 40};
constexpr float kMessageDy = -35, kButtonsDy = 55, kButtonsDx = 110;
constexpr const char* kQuestion = N_("The battle went differently on this screen\n"
                                     "from the others' at step %1.\n"
                                     "Rebuild it from the game's stream?");

}  // namespace

RebuildDialog::RebuildDialog(Game& g, std::int64_t step, std::function<void()> rebuild)
    : g_(g), rebuild_(std::move(rebuild)) {
    const tv::Vec2 centre{tv::Platform::kScreenW / 2, tv::Platform::kScreenH / 2};
    layer_ = g.pf.display.newGroup();
    layer_->name = "onlineRebuildDialog";
    addVeil(g, *layer_);  // the battle stands still under the question
    addPanel(g, *layer_, centre, kSize)->fillAlpha = 0.97f;
    auto text = addLabel(g, *layer_, tv::tr(kQuestion, {std::to_string(step)}), {centre.x, centre.y + kMessageDy}, 20);
    text->color = {255, 255, 120};
    text->name = "onlineRebuildMessage";
    const float y = centre.y + kButtonsDy;
    addCaptionButton(g, *layer_, "onlineRebuild", tv::tr("REBUILD"), {centre.x - kButtonsDx, y}, kButtonSize,
                     [this] { rebuild_(); });
    addCaptionButton(g, *layer_, "onlineRebuildClose", tv::tr("CLOSE"), {centre.x + kButtonsDx, y}, kButtonSize,
                     [this] { close(); });
    // The listener holds this, so it must be gone before the dialog is; the destructor sees to
    // that through close().
    keys_ = g.pf.input.addKeyListener([this](const tv::KeyEvent& ev) { return onKey(ev); });
}

RebuildDialog::~RebuildDialog() { close(); }

// May run twice, from the button and then from the destructor: each handle is cleared once
// released, so the second call finds nothing to do.
void RebuildDialog::close() {
    if (keys_) g_.pf.input.removeListener(keys_);
    keys_ = 0;
    if (layer_) layer_->removeSelf();
    layer_ = nullptr;
}

bool RebuildDialog::onKey(const tv::KeyEvent& ev) {
    if (!screenTakesKey(ev)) return false;
    if (ev.phase == "down" && ev.keyName == "enter") rebuild_();
    else if (ev.phase == "down" && ev.keyName == "back") close();
    // Also true for keys and phases that did nothing above, not just for the two answers.
    return true;
}

}  // namespace tarvoss::online
