#pragma once
// The physics debug views: the whole world through the library's debug-draw callbacks, and one
// instance's fixtures and joints, both drawn with the 2-D primitives in room coordinates.

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>

class CInstance;
struct PhysicsWorld;

namespace bw {
std::unique_ptr<b2Draw> Instance_PhysicsDebugRenderCreate(PhysicsWorld* world);
// Script flags: bit 0 shapes, 1 joints, 2 centres of mass, 3 bounding boxes, 6 pairs.
void Instance_PhysicsWorldDrawDebug(PhysicsWorld* world, uint32_t scriptFlags);
void Instance_PhysicsBodyDrawDebug(PhysicsWorld* world, CInstance* inst);
// A library colour as a draw colour word (components × 256, low 8 bits each).
uint32_t Instance_PhysicsDebugColour(const b2Color& c);
}  // namespace bw
