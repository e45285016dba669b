// The alpha transfer behind sprite_set_alpha_from_sprite: each destination frame takes the
// brightness of a source frame as its alpha limit.

#include "runner/graphics/bitmap32.h"
#include "runner/sprite/sprite.h"
#include "runner/value/memory/runtime_error.h"

void CSprite::SetAlphaFromSprite(const CSprite* source) {
  if (source == nullptr || source->frameCount <= 0) return;
  // Frames on the game's texture pages have no bitmaps to change.
  if (frames != nullptr && !ownsFrames) {
    bw::Runtime_ReportError(
        "sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated");
    return;
  }
  if (source->frames != nullptr && !source->ownsFrames) {
    bw::Runtime_ReportError(
        "sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated");
    return;
  }
  // Frames beyond either sprite's bitmaps (a frame count larger than the bitmaps kept) are
  // left alone rather than read or written past the arrays.
  for (int32_t i = 0; i < frameCount && i < bitmapCount; ++i) {
    const int32_t from = i % source->frameCount;
    if (bitmaps[i] == nullptr || from >= source->bitmapCount) continue;
    bitmaps[i]->SetAlphaFromBitmap(source->bitmaps[from]);
  }
  MakeTexturesFromBitmaps(false);
  MakeFrameEntriesFromBitmaps();
}
