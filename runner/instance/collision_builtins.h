#pragma once
// The collision and position query built-ins and the motion built-ins, registered with the game
// built-ins.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

class CDS_List;
class CInstance;

namespace bw {
void Instance_CollisionBuiltinsRegister();
void Instance_MotionBuiltinsRegister();

// The payload of the first instance or tilemap reference met at (px, py), -1 when none.
int64_t Instance_PlaceMeetingTarget(CInstance* self, float px, float py, const RValue& target);

// Moves the gathered hits into the caller's list: instance pointers become instance references,
// tilemap references stay; ordered sorts them by squared distance from (refX, refY).
void CollisionList_Transfer(CDS_List* found, CDS_List* dest, float refX, float refY, bool ordered);

// The cores of collision_circle and collision_ellipse: the first hit as a reference (noone when
// none), and the number of hits moved into dest. self may be any kind; notme counts only for an
// instance.
RValue Collision_EllipseTarget(CInstance* self, float x1, float y1, float x2, float y2,
                                       const RValue& target, bool precise, bool notme);
int32_t Collision_EllipseTargetList(CInstance* self, float x1, float y1, float x2, float y2,
                                            const RValue& target, bool precise, bool notme,
                                            CDS_List* dest, bool ordered, float refX, float refY);
}  // namespace bw
