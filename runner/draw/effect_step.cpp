// The per-frame side of layer effects: each effect layer's pending enable flag taking effect,
// every effect's "step", and the pool of temporary surfaces that filters draw layers into.
// A released surface stays pooled for two more steps so that a filter drawn every frame reuses
// it instead of making a render target each frame.

#include <memory>
#include <vector>

#include "runner/draw/effects.h"
#include "runner/graphics/frame_no_raster.h"
#include "runner/graphics/surface_table.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

struct TempSurfaceEntry {
  int32_t width = 0;
  int32_t height = 0;
  int32_t surface = -1;
  int32_t releaseFrame = -1;  // -1: never released
  bool inUse = false;
};
struct FrameState {
  int32_t frame = 0;
  std::vector<std::unique_ptr<TempSurfaceEntry>> pool;
};
FrameState& EffectStepState() {
  static FrameState state;
  return state;
}

// Whether an entry stays pooled at this step: taken, or released at most one step ago, and
// its surface not freed by anyone else meanwhile.
bool Keeps(const TempSurfaceEntry& e, int32_t frame) {
  return (e.inUse || frame - e.releaseFrame <= 1) && Surface_Exists(e.surface);
}

}  // namespace
}  // namespace bw

void EffectsManager::Step(CRoom* room) {
  bw::FrameState& s = bw::EffectStepState();
  if (room == nullptr) room = bw::g_currentRoom;
  // Without a room nothing is drawn, so the frame does not count for the pool either.
  if (room == nullptr) return;
  // A step may change the list (an effect's script clearing a layer's effect): walk a copy.
  const std::vector<int32_t> ids = room->effectLayers;
  for (int32_t id : ids) {
    RoomLayer* layer = bw::RoomLayers_FindLayerById(room, id);
    if (layer == nullptr) continue;
    layer->effectEnabled = layer->effectToBeEnabled;
    if (!layer->visible || !layer->effectEnabled || !bw::FX_IsEffectInstance(&layer->effect)) continue;
    auto* instance = static_cast<EffectInstance*>(layer->effect.obj);
    if (instance->lastSteppedFrame == s.frame) continue;
    bw::FX_CallHostMethod(instance->host, "step", 0, nullptr);
    instance->lastSteppedFrame = s.frame;
  }
  for (size_t i = 0; i < s.pool.size();) {
    if (s.pool[i] != nullptr && bw::Keeps(*s.pool[i], s.frame)) {
      ++i;
      continue;
    }
    if (s.pool[i] != nullptr) {
      bw::Graphics_FrameNoRasterSetStandIn(s.pool[i]->surface, false);
      bw::Surface_Free(s.pool[i]->surface, false);
    }
    s.pool[i] = std::move(s.pool.back());
    s.pool.pop_back();
  }
  ++s.frame;
}

int32_t EffectsManager::AcquireTempSurface(int32_t width, int32_t height) {
  bw::FrameState& s = bw::EffectStepState();
  for (const auto& e : s.pool) {
    if (!e->inUse && e->width == width && e->height == height && bw::Surface_Exists(e->surface)) {
      e->inUse = true;
      return e->surface;
    }
  }
  auto e = std::make_unique<bw::TempSurfaceEntry>();
  e->width = width;
  e->height = height;
  e->surface = bw::Surface_Create(width, height, -1, 6);
  e->inUse = true;
  const int32_t id = e->surface;
  s.pool.push_back(std::move(e));
  return id;
}

void EffectsManager::ReleaseTempSurface(int32_t surfaceId) {
  bw::FrameState& s = bw::EffectStepState();
  for (const auto& e : s.pool) {
    if (e->surface != surfaceId) continue;
    if (e->inUse) {
      e->inUse = false;
      e->releaseFrame = s.frame;
    } else {
      bw::Console_DebugPrintf("Temporary effect surface %d released while not in use\n", surfaceId);
    }
  }
}

int32_t EffectsManager::FrameCounter() { return bw::EffectStepState().frame; }

void bw::Draw_EffectTempSurfacesFreeAll() {
  bw::FrameState& s = bw::EffectStepState();
  for (const auto& e : s.pool) {
    Graphics_FrameNoRasterSetStandIn(e->surface, false);
    Surface_Free(e->surface, false);
  }
  s.pool.clear();
}

void bw::Draw_EffectFramesReset() { bw::EffectStepState().frame = 0; }
