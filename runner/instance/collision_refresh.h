#pragma once
// An instance's collision state brought up to date after a load: its box is recomputed and a
// collision update queued.

class CInstance;

namespace bw {
void Instance_RefreshCollision(CInstance* inst);
}  // namespace bw
