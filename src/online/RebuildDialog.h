// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The question put when an online battle has stopped because this screen went its own way:
// rebuild the battle from the game's stream (Enter), or leave it standing (Escape).
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Display.h"
#include "platform/Input.h"

namespace tarvoss {
struct Game;
}

namespace tarvoss::online {

class RebuildDialog {
public:
    // rebuild runs from the dialog's own button or key: it must not close the dialog there.
    RebuildDialog(Game& g, std::int64_t step, std::function<void()> rebuild);
    ~RebuildDialog();
    RebuildDialog(const RebuildDialog&) = delete;
    RebuildDialog& operator=(const RebuildDialog&) = delete;

    bool open() const { return layer_ != nullptr; }
    void close();

private:
    bool onKey(const tv::KeyEvent& ev);

    Game& g_;
    std::function<void()> rebuild_;
    std::shared_ptr<tv::Group> layer_;
    tv::ListenerId keys_ = 0;
};

}  // namespace tarvoss::online
