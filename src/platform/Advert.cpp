// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Advert.h"

#include <cstdio>

#include "platform/Translation.h"

namespace tv {

namespace {

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

constexpr float kBannerW = 320, kBannerH = 50;

}  // namespace

void Advert::init(const std::string& network, const std::string& appId) {
    network_ = network;
    appId_ = appId;
    console_.print("ads.init " + network + " " + appId);
}

void Advert::show(const std::string& kind, float x, float y, double refreshSeconds) {
    console_.print("ads.show " + kind + " " + number(x) + " " + number(y) + " " + number(refreshSeconds));
    if (banner_) banner_->removeSelf();
    // The strip's top left corner is at (x, y), as a phone's banner is placed.
    banner_ = display_.newGroup();
    banner_->name = "advertBanner";
    banner_->x = x + kBannerW / 2;
    banner_->y = y + kBannerH / 2;
    // Without an advert provider there is nothing to show: the strip stays empty, but it is
    // still shown and hidden as asked.
    if (appId_.empty()) return;
    auto strip = display_.newRect(0, 0, kBannerW, kBannerH, banner_.get());
    strip->fill = {30, 30, 36};
    strip->stroke = {90, 90, 100};
    strip->strokeWidth = 1;
    auto label = display_.newText(tr("Advertisement"), 0, 0, Font::Calibri, 18, banner_.get());
    label->color = {200, 200, 200};
}

void Advert::hide() {
    console_.print("ads.hide");
    if (banner_) banner_->removeSelf();
    banner_.reset();
}

}  // namespace tv
