#pragma once
// The display objects of the screens outside a battle, each kept by its builder.
#include <memory>

#include "platform/Display.h"

namespace tarvoss {

struct MainMenuScreen {
    std::shared_ptr<tv::Group> gameMenuGroup;
    std::shared_ptr<tv::Image> coverScreen;
    std::shared_ptr<tv::Image> quickScreen;
    std::shared_ptr<tv::Image> bulletHoles[3];
    std::shared_ptr<tv::Image> campaignButton, skirmishButton, optionsButton, helpButton;
};

struct Screens {
    MainMenuScreen mainMenu;
};

}  // namespace tarvoss
