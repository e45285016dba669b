// The sprite record's life (sprite.h): making and freeing it, the box of the full-image mode, and
// the frame lookups draws and collision tests go through (GetFrameTexture, GetFrameBounds), which
// allocate nothing.
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/texture_table.h"
#include "runner/base/instance.h"
#include "runner/sprite/nine_slice.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/object_container.h"
#include "runner/base/sequence_record.h"
#include "runner/sprite/skeleton_sprite_data.h"
#include "runner/sprite/vector_sprite_bounds.h"
#include "runner/value/memory/runtime_error.h"

CSprite::CSprite() {
  separateMasks = true;
  playbackSpeed = 30.0f;
  speedType = 0;
  Free();
}

CSprite::~CSprite() { Free(); }

void CSprite::FreeTextures() {
  for (int32_t i = 0; i < textureCount; ++i)
    if (textures[i] >= 0) {
      bw::GR_Texture_Free(textures[i]);
      textures[i] = -1;
    }
}

// Releases what the sprite owns and comes back to the empty record. The game data file's masks
// are forgotten too: a refilled sprite has a new box and the stored masks were shaped for the
// old one.
void CSprite::Free() {
  FreeVectorData();
  FreeVectorShapeData();
  delete skeleton;
  skeleton = nullptr;
  FreeOwnedFrames();
  for (int32_t i = 0; i < bitmapCount; ++i) {
    delete bitmaps[i];
    bitmaps[i] = nullptr;
  }
  // The sequence always leaves the global object container, so the container never holds a
  // freed object; with the collector off it is freed here, through the collector's own immediate
  // free, which also gives back its collector slot.
  if (sequence != nullptr) {
    bw::GlobalObjectContainer_Remove(sequence);
    if (!bw::Value_GCIsEnabled()) sequence->FreeImmediately(false);
    sequence = nullptr;
  }
  SetNineSliceObject(nullptr);
  FreeTextures();
  delete[] bitmaps;
  bitmaps = nullptr;
  delete[] textures;
  textures = nullptr;
  bitmapCount = 0;
  textureCount = 0;
  frameCount = 0;
  bbox[0] = bbox[1] = bbox[2] = bbox[3] = 0;
  width = height = 1;
  xOrigin = yOrigin = 0;
  transparent = true;
  smooth = false;
  preload = true;
  bboxMode = 0;
  collisionKind = 1;
  FreeRuntimeMasks();
  maskData = nullptr;
  maskCount = 0;
  name = nullptr;
  index = 0;
  kind = SpriteKind::Bitmap;
}

void CSprite::RefreshBounds() {
  if (bboxMode != 1) return;
  bbox[0] = bbox[1] = 0;
  bbox[2] = static_cast<float>(width - 1);
  bbox[3] = static_cast<float>(height - 1);
}

bool CSprite::FirstSequenceFramesKey(float* time) const {
  const CSequenceBaseTrack* first = sequence != nullptr ? sequence->tracks : nullptr;
  if (first == nullptr || first->type != 13 || first->store == nullptr ||
      first->store->keyframes.empty())
    return false;
  *time = static_cast<const KeyframeBase*>(first->store->keyframes.front())->frame;
  return true;
}

bool CSprite::NineSliceEnabled() const { return nineSlice != nullptr && nineSlice->enabled; }

int32_t FrameTexture::TextureIndex() const { return entry ? entry->textureIndex : texture; }

// Vector sprites have no frame textures (they draw from their items). A frame past an owned
// array's entries gives none rather than reading past it.
FrameTexture CSprite::GetFrameTexture(int32_t frame) const {
  FrameTexture result;
  if (kind == SpriteKind::Vector || kind == SpriteKind::VectorShape || frameCount <= 0)
    return result;
  int32_t f = frame % frameCount;
  if (f < 0) f += frameCount;
  if (frames != nullptr) {
    if (ownsFrames ? f < frameEntryCount : true) result.entry = frames[f];
  } else if (f < textureCount) {
    result.texture = textures[f];
  }
  return result;
}


namespace bw {
void Sprite_RefreshBoxAndMasks(CSprite* s) {
  s->ComputeBoundingBox();
  s->BuildMasksFromBitmaps();
}

void Sprite_RebuildMasks(CSprite* s) { s->BuildMasksFromBitmaps(); }
}  // namespace bw

int32_t bw::Sprite_GetFrameCount(int32_t spriteIndex) {
  const CSprite* sprite = Sprite_Get(spriteIndex);
  if (sprite == nullptr) return 0;
  if (sprite->kind == 2 && sprite->skeleton == nullptr) return 1;
  return sprite->frameCount;
}

// The frame's opaque area in image pixels (left, top, right, bottom, right and bottom exclusive
// for page entries); all zero for a frame out of range. Does not wrap the frame.
void CSprite::GetFrameBounds(float box[4], int32_t frame) const {
  box[0] = box[1] = box[2] = box[3] = 0;
  if (frame < 0 || frame >= frameCount) return;
  if (bw::Sprite_VectorSpriteFrameBox(*this, frame, box)) return;
  if (frames != nullptr) {
    const TexturePageEntry* e = ownsFrames && frame >= frameEntryCount ? nullptr : frames[frame];
    if (e == nullptr) return;
    box[0] = e->xOffset;
    box[1] = e->yOffset;
    box[2] = float(e->xOffset + e->width);
    box[3] = float(e->yOffset + e->height);
    return;
  }
  if (frame < bitmapCount && bitmaps[frame] != nullptr)
    CBitmap32::GetOpaqueBounds(*bitmaps[frame], box);
}
