// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The banner advert. No advert network exists on a desktop: this stand-in takes the network
// and the app's identifier (TARVOSS_AD_APP_ID, empty by default), shows a small banner strip
// on top of the screen and logs what it was asked.
#include <memory>
#include <string>

#include "platform/Console.h"
#include "platform/Display.h"

namespace tv {

class Advert {
public:
    Advert(Display& display, Console& console) : display_(display), console_(console) {}
    void init(const std::string& network, const std::string& appId);
    void show(const std::string& kind, float x, float y, double refreshSeconds);
    void hide();
    bool isShowing() const { return banner_ != nullptr; }
    const std::string& network() const { return network_; }
    const std::string& appId() const { return appId_; }

private:
    Display& display_;
    Console& console_;
    std::string network_, appId_;
    std::shared_ptr<Group> banner_;
};

}  // namespace tv
