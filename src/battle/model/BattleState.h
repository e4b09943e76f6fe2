#pragma once
// Placeholder: the battle model fills this in.
namespace tarvoss {
struct BattleState {};
}  // namespace tarvoss
