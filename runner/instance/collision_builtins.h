#pragma once
// The collision and position query built-ins and the motion built-ins, registered with the game
// built-ins.

#include <cstdint>

class CDS_List;

namespace bw {
void CollisionBuiltins_Register();
void MotionBuiltins_Register();
}  // namespace bw

// Moves the gathered hits into the caller's list: instance pointers become instance references,
// tilemap references stay; ordered sorts them by squared distance from (refX, refY).
void CollisionList_Transfer(CDS_List* found, CDS_List* dest, float refX, float refY, bool ordered);
