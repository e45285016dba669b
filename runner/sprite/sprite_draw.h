#pragma once
// What sprite drawing offers beside the draw methods of CSprite: the view culling test and the
// shutdown step.

namespace bw {
// Whether a sphere of the radius around the point (x, y, z; null for the origin), taken through
// the world matrix, reaches into the view frustum.
bool Sprite_SphereVisible(const float* point, float radius);
// Called by the shutdown sequence just before the sprite table is freed.
void Sprite_DrawShutdown();
}  // namespace bw
