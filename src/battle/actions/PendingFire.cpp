// Area fire and detonation are the next work item; until they land, a unit of those kinds in
// fire mode takes the touch and does nothing, so that the drag doesn't pan the camera.
#include "app/Game.h"
#include "battle/actions/Firing.h"

namespace tarvoss {

bool tankShoot2(Game& g, Unit&, const tv::TouchEvent& ev) {
    if (ev.phase == tv::TouchPhase::Began) g.print("area fire is not built yet");
    return true;
}

bool tankShoot3(Game& g, Unit&, const tv::TouchEvent& ev) {
    if (ev.phase == tv::TouchPhase::Began) g.print("detonation and deployment are not built yet");
    return true;
}

}  // namespace tarvoss
