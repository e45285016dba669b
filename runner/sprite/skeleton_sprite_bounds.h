#pragma once
// A skeleton sprite's size and box come from a skeleton posed in its setup pose: the region and
// mesh attachments it shows, or those of the first skin that shows any.

struct CSprite;
class SkeletonSpriteData;

namespace bw {

// The full-image box of a skeleton sprite into its `bbox`, in image coordinates (y down), from a
// temporary skeleton of its data; the box stays as it was when no skin shows anything.
void Sprite_SkeletonSpriteFullImageBox(CSprite* sprite);

// Turns the (freed) sprite into a skeleton sprite owning `data`: endless frames, its size from
// the skeleton's attachments, the full-image box mode and bounding-box collisions.
void Sprite_SkeletonSpriteAdopt(CSprite* sprite, SkeletonSpriteData* data);

}  // namespace bw
