// A layer's part of a saved game state: its values, then its background, tilemap, sprite and
// tile elements, each group preceded by its count. Other element kinds are not saved.
#include "runner/io/buffer.h"
#include "runner/room/layers_standin.h"

namespace bw::room_layer_state_detail {

void Int(IBuffer* b, int32_t v) { Buffer_WriteNumber(b, buffer_s32, v); }
void Float(IBuffer* b, float v) { Buffer_WriteNumber(b, buffer_f32, v); }
void Word(IBuffer* b, uint32_t v) { Buffer_WriteNumber(b, buffer_u32, v); }

// A script value saved as its number; a method (or a struct) has none and saves as -1.
int32_t ScriptNumber(const RValue& v) {
  const uint32_t kind = v.Kind();
  if (kind == KIND_OBJECT) return -1;
  return kind == KIND_INT32 ? v.i32 : kind == KIND_REAL ? static_cast<int32_t>(v.real) : -1;
}

int32_t CountKind(const RoomLayer* layer, int32_t kind) {
  int32_t n = 0;
  for (const LayerElement* e = layer->firstElement; e != nullptr; e = e->next) n += e->kind == kind;
  return n;
}

}  // namespace bw::room_layer_state_detail

void RoomLayer::SaveState(IBuffer* b) {
  using namespace bw::room_layer_state_detail;
  Int(b, id);
  b->WriteString(name.c_str());
  Int(b, depth);
  for (float f : {xoffset, yoffset, hspeed, vspeed}) Float(b, f);
  Int(b, visible ? 1 : 0);
  Int(b, autoCreated ? 1 : 0);
  Int(b, ScriptNumber(beginScript));
  Int(b, ScriptNumber(endScript));
  Int(b, effect.Kind() == KIND_UNDEFINED || effect.Kind() == KIND_OBJECT ? -1 : ScriptNumber(effect));
  Int(b, shaderIndex);
  for (int32_t kind : {1, 5, 4, 7}) {
    Int(b, CountKind(this, kind));
    for (const LayerElement* e = firstElement; e != nullptr; e = e->next) {
      if (e->kind != kind) continue;
      if (kind == 1) {
        for (int32_t v : {int32_t{e->visible}, int32_t{e->foreground}, e->asset, int32_t{e->htiled},
                          int32_t{e->vtiled}})
          Int(b, v);
        Float(b, e->xscale);
        Float(b, e->yscale);
        Int(b, e->stretch ? 1 : 0);
        Int(b, e->blend);
        Float(b, e->alpha);
        Float(b, e->imageIndex);
        Float(b, e->imageSpeed);
        Int(b, e->speedType);
      } else if (kind == 5) {
        Int(b, e->asset);
        b->WriteString(e->hasName ? e->name.c_str() : nullptr);
        Float(b, e->x);
        Float(b, e->y);
        Int(b, e->width);
        Int(b, e->height);
        Float(b, e->animationFrame);
        const size_t cellCount = static_cast<size_t>(e->width > 0 ? e->width : 0) *
                                 static_cast<size_t>(e->height > 0 ? e->height : 0);
        for (size_t i = 0; i < cellCount; ++i) Word(b, i < e->cells.size() ? e->cells[i] : 0);
        Word(b, e->tileMask);
      } else if (kind == 4) {
        Int(b, e->asset);
        Float(b, e->imageSpeed);
        Int(b, e->speedType);
        for (float f : {e->xscale, e->yscale, e->angle}) Float(b, f);
        Word(b, static_cast<uint32_t>(e->blend));
        for (float f : {e->alpha, e->x, e->y}) Float(b, f);
      } else {
        Int(b, e->visible ? 1 : 0);
        Int(b, e->asset);
        Float(b, e->x);
        Float(b, e->y);
        Int(b, e->width);
        Int(b, e->height);
        for (float f : {e->xscale, e->yscale, 0.0f}) Float(b, f);
        Word(b, static_cast<uint32_t>(e->blend));
        Float(b, e->alpha);
        Int(b, e->xo);
        Int(b, e->yo);
      }
    }
  }
}
