// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A human fires by dragging from a unit in fire mode; what the unit fires depends on its type.

namespace tarvoss {

struct Unit;

// Which fire handler a unit of this type gets in fire mode.
enum class FireKind { Gun, Area, Detonate };
FireKind fireKindOf(const Unit& u);

}  // namespace tarvoss
