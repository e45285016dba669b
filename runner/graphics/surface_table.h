#pragma once
// Surfaces: render-target textures addressed by a surface id, each with its colour texture and,
// unless made while the depth-buffer flag was off, a depth texture (both texture-table entries).
// Ids only move forward: a freed id is not handed out again. The application surface (the one the
// room is drawn into) is an ordinary entry whose id the table remembers, and whose size the table
// tracks for the size queries. The buffer built-ins move bytes to and from surfaces through the
// runtime hook table (surface_pixels.h, included here for the surfaces' users).

#include <cstdint>
#include <vector>

#include "runner/graphics/surface_pixels.h"

struct GPUTexture;

struct SurfaceEntry {
  int32_t id = -1;
  int32_t texture = -1;       // texture index of the colour texture
  int32_t depthTexture = -1;  // texture index of the depth texture; -1 = no depth buffer
  int32_t width = 0, height = 0;
  int32_t format = 6;
};

namespace bw {
// A render-target surface. id -1 takes the next unused id; an id that exists is made again in
// its record (its old textures released); the new id, or -1 when the size is not positive, the
// format cannot be a render target or a texture could not be made (no record is left then).
int32_t Surface_Create(int32_t width, int32_t height, int32_t id, int32_t format);
// Not forced, the application surface stays. Otherwise the textures are released (the surface
// let go of where it is a target) and the entry removed.
void Surface_Free(int32_t id, bool force);
// Releases every surface (the device's resources are being dropped) and forgets the
// application surface.
void Surface_FreeAll();
bool Surface_Exists(int32_t id);
SurfaceEntry* Surface_Get(int32_t id);
// The application surface's tracked size for its id, else the entry's; -1 when absent.
int32_t Surface_GetWidth(int32_t id);
int32_t Surface_GetHeight(int32_t id);
// The colour texture's index; -1 when absent.
int32_t Surface_GetTexture(int32_t id);
// -1 when absent or made without a depth buffer.
int32_t Surface_GetDepthTexture(int32_t id);
// The format of the colour texture on the device; 0 when absent or not on the device.
int32_t Surface_GetFormat(int32_t id);
bool Surface_HasDepth(int32_t id);
bool Surface_IsKnownFormat(int32_t format);
const char* Surface_FormatName(int32_t format);
// Re-creates the surface at the new size as rgba8unorm; false (with the "in use" report) while
// the surface is on the stack, false when absent or when it could not be made again (it is gone
// then).
bool Surface_Resize(int32_t id, int32_t width, int32_t height);


constexpr int32_t kNoApplicationSurface = static_cast<int32_t>(0xFEEEDEADu);

// The application surface's bookkeeping: room drawing makes, resizes and frees it and applies a
// pending resize that surface_resize asked for at its next frame.
struct ApplicationSurfaceState {
  int32_t id = kNoApplicationSurface;
  int32_t trackedWidth = -1, trackedHeight = -1;
  int32_t pendingWidth = 0, pendingHeight = 0;
  bool resizePending = false;
};
ApplicationSurfaceState& Graphics_SurfaceApplication();

// The colour and depth textures on the device side; null when absent (or without depth).
GPUTexture* Graphics_SurfaceDeviceTexture(int32_t id);
GPUTexture* Graphics_SurfaceDeviceDepth(int32_t id);
// Whether new surfaces get a depth texture (on at start).
bool& Graphics_SurfaceDepthEnabled();
// The id the next new surface is looked for from (test support).
int32_t Graphics_SurfaceNextId();

// The table's users above it: the surface stack (surface_stack.cpp) lets go of a surface whose
// textures are released and says whether one is bound on it; it fills these when the program
// starts. Unfilled, no stack holds any surface.
struct SurfaceTableHooks {
  void (*letGo)(int32_t id) = nullptr;
  bool (*inUse)(int32_t id) = nullptr;
};
SurfaceTableHooks& Graphics_SurfaceTableHooks();
// The number of surfaces that exist.
int32_t Graphics_SurfaceCount();
// The ids of the surfaces that exist, in increasing order.
std::vector<int32_t> Graphics_SurfaceIds();
}  // namespace bw
