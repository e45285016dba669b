#include "runner/graphics/texture_debug.h"

#include "runner/graphics/texture_groups.h"
#include "runner/graphics/texture_table.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {
int32_t g_level = 0;

// The line names the texture's group when a group lists it; a texture of no group is reported
// only at the more verbose levels.
void Report(const GPUTexture* t, const char* what) {
  if (t == nullptr || t->textureIndex == -1) return;
  if (const TextureGroup* g = TextureGroup_FindByTexture(t->textureIndex)) {
    Console_DebugPrintf("Texture %s - Group: \"%s\", Texture ID: %d, Width: %d, Height %d\n", what,
                             g->name, t->textureIndex, t->width, t->height);
  } else if (g_level > 1) {
    Console_DebugPrintf("Texture %s - Group: None, Texture ID: %d, Width: %d, Height %d\n", what,
                             t->textureIndex, t->width, t->height);
  }
}
}  // namespace
}  // namespace bw

void bw::TextureDebug_ReportFlushed(const GPUTexture* texture) {
  bw::Report(texture, "flushed");
}
void bw::TextureDebug_ReportUnpacked(const GPUTexture* texture) {
  bw::Report(texture, "unpacked");
}

namespace bw {
int32_t Graphics_TextureDebugLevel() { return g_level; }
void Graphics_TextureDebugSetLevel(int32_t level) { g_level = level; }

namespace {
// A texture's device copy made or let go (gpu_texture.h): reported at the debug level, then its
// group's status refreshed.
void TextureDebugDeviceCopyChanged(const GPUTexture* t, bool made) {
  if (g_level != 0) {
    if (made) TextureDebug_ReportUnpacked(t);
    else TextureDebug_ReportFlushed(t);
  }
  GR_Texture_RefreshGroupStatus(t->textureIndex);
}

[[maybe_unused]] const bool g_textureDebugTextureHooksFilled = [] {
  Graphics_GpuTextureHooks().deviceCopyChanged = &TextureDebugDeviceCopyChanged;
  return true;
}();
}  // namespace
}  // namespace bw
