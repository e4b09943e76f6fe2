// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The orders DirAvav's command gives before each campaign mission.
#include <string>

namespace tarvoss {

// The briefing of mission 1..8, line breaks written in; empty for any other number.
const std::string& missionBriefing(int mission);

}  // namespace tarvoss
