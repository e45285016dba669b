// Stand-in until runner/graphics builds the device textures (see texture_binding_standin.h).
#include "runner/graphics/texture_binding_standin.h"

#include <unordered_map>

#include "platform/gl_device.h"
#include "runner/graphics/device_state.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"

namespace bw::texture_binding_standin_detail {
// Built on the first call, so another file's static initialiser can already register a texture.
std::unordered_map<const GPUTexture*, uint32_t>& Names() {
  static std::unordered_map<const GPUTexture*, uint32_t> names;
  return names;
}
}  // namespace bw::texture_binding_standin_detail

namespace Graphics {
void SetTexture(int32_t stage, GPUTexture* texture) {
  if (stage < 0 || stage >= kTextureStageCount) return;
  RenderStates().SetStageTexture(stage, texture);
  // The stage's record is made above even with no device; only the device binding is skipped.
  if (!bw::Device_Exists()) return;
  uint32_t name = bw::Device_WhiteTexture();
  if (texture != nullptr) {
    auto& names = bw::texture_binding_standin_detail::Names();
    auto it = names.find(texture);
    if (it != names.end()) name = it->second;
  }
  bw::GlDevice_BindTexture(stage, name);
  StateManager::SetStageMipmapped(stage, false);  // these textures have one level
  // Goes by the pointer, not the name bound: an unregistered texture draws white yet counts as
  // bound, while null draws white and counts as unbound.
  StateManager::SetStageBound(stage, texture != nullptr);
}
}  // namespace Graphics

namespace bw {
void TextureBinding_RegisterDeviceTexture(GPUTexture* texture, uint32_t deviceName) {
  // Registering a texture again replaces its earlier name.
  texture_binding_standin_detail::Names()[texture] = deviceName;
}
void TextureBinding_Forget(GPUTexture* texture) {
  // Entries are keyed by address, so one left behind would lend its name to a later texture at the
  // same address.
  texture_binding_standin_detail::Names().erase(texture);
  RenderStates().ForgetTexture(texture);
}
}  // namespace bw
