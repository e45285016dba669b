#pragma once
// Motion with respect to what the instance touches: bouncing, moving to contact, moving out of
// contact, heading towards a point and snapping to a grid.

class CInstance;

namespace bw {
void Instance_MoveBounce(CInstance* self, bool advanced, bool all);
void Instance_MoveContact(CInstance* self, float dir, float maxDistance, bool all);
void Instance_MoveOutside(CInstance* self, float dir, float maxDistance, bool all);
void Instance_MoveTowardsPoint(CInstance* self, float tx, float ty, float towardsSpeed);
void Instance_MoveSnap(CInstance* self, float hsnap, float vsnap);
}  // namespace bw
