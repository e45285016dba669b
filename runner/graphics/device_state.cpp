/*
 * Records render, sampler and light state in file-wide variables and turns it into device calls
 * only when a draw asks for it. The setters write the description and mark a dirty bit for the
 * group they touch; Apply then sends just the marked groups and clears their bits. The
 * fixed-function groups are packed into byte arrays and uploaded as uniform buffers, and their
 * bits wait while other programs draw. Code that changes the description, lights or matrices
 * directly must mark the matching bits itself, or the device keeps the old values.
 */
#include "runner/graphics/device_state.h"

#include <cstring>
#include <limits>

#include "platform/gl_device.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/device_matrices.h"

namespace bw {
namespace {

D3DStateDesc g_desc;
D3DStateDesc g_saved;
// A copy of the description's lightingEnable, refreshed by the setter, the reset and the restore;
// a direct write to the description does not reach it.
uint8_t g_lightingSelector = 1;
DeviceLightBlock g_deviceStateLights;
// Starts with every bit set, so the first Apply sends each group whatever its values are.
uint32_t g_dirty = ~0u;
// One bit per stage. Sampler settings for an unbound stage are stored without a mark, and binding
// the stage marks it.
uint32_t g_stageBound = 0;
uint32_t g_stageMipmapped = 0;
uint32_t g_samplers[8] = {};
GlSamplerDesc g_samplerDescs[8];  // what each stage's sampler was made from
uint32_t g_buffers[4] = {};
// Indexed like g_buffers, g_bytes and g_uploads. The matrices take 3 * 64 = 192 bytes and the
// lights 16 + 8 * 32 + 8 * 32 = 528, the largest, which sets the row length of g_bytes.
constexpr int32_t kSizes[4] = {192, 16, 528, 32};
constexpr int32_t kBindings[4] = {kBindingMatrices, kBindingVertexMaterial, kBindingLights,
                                  kBindingPixelMaterial};
alignas(16) uint8_t g_bytes[4][528];
int32_t g_uploads[4] = {};
int32_t g_samplersMade = 0;
bool g_opaqueSource = false;
bool g_depthOrdered = false;

// Float states arrive as their bit pattern in an integer, so the bits are copied and not
// converted: 0x3F800000 gives 1.0.
float AsFloat(int32_t bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}
void DeviceStatePut(uint8_t* at, const void* v, size_t n) { std::memcpy(at, v, n); }
void PutF(uint8_t* at, float v) { std::memcpy(at, &v, 4); }
void PutI(uint8_t* at, int32_t v) { std::memcpy(at, &v, 4); }

// Folds colour factors onto the alpha factor that gives the same result in the alpha channel: 3
// becomes 5 and 9 becomes 7. Unlisted codes become 1, the zero factor.
int32_t AlphaFactor(int32_t code) {
  switch (code) {
    case 2: return 2;
    case 3: case 5: return 5;
    case 4: case 6: return 6;
    case 7: case 9: return 7;
    case 8: case 10: return 8;
    case 11: case 14: case 15: return code;
    default: return 1;
  }
}
// Blending that leaves a source of alpha 1 unchanged in colour and alpha: source-over on colour,
// and alpha taking the source's (source factor alpha or one, target factor inverse alpha or zero).
bool SourceOverBlend(const D3DStateDesc& s) {
  return s.srcBlend == 5 && s.destBlend == 6 && s.blendOp == 0 && s.blendOpAlpha == 0 &&
         (AlphaFactor(s.srcBlendAlpha) == 5 || AlphaFactor(s.srcBlendAlpha) == 2) &&
         (AlphaFactor(s.destBlendAlpha) == 6 || AlphaFactor(s.destBlendAlpha) == 1);
}

int32_t ColourFactor(int32_t code) {
  return (code >= 2 && code <= 11) || code == 14 || code == 15 ? code : 1;
}

// Packs one buffer's bytes from the current state, creates the buffer if it has no handle yet,
// then replaces its whole contents and binds it. The offsets must match the block layout of the
// built-in programs.
void Upload(int32_t which) {
  uint8_t* b = g_bytes[which];
  const D3DStateDesc& s = g_desc;
  switch (which) {
    case 0: {
      // The world-view-projection as the vertex batch composed it, with any clip-space placement
      // of the bound target (device_matrices.h).
      Matrix4 world, worldView, wvp;
      Graphics::GetMatrix(kMatrixWorld, &world);
      Graphics::GetMatrix(kMatrixWorldView, &worldView);
      Graphics::GetMatrix(kMatrixWorldViewProjection, &wvp);
      DeviceStatePut(b, world.m, 64);
      DeviceStatePut(b + 64, worldView.m, 64);
      DeviceStatePut(b + 128, wvp.m, 64);
      break;
    }
    case 1: {
      PutI(b, s.lightingEnable ? 1 : 0);
      PutI(b + 4, s.fogEnable ? 1 : 0);
      PutF(b + 8, s.fogStart);
      const float range = s.fogEnd - s.fogStart;
      // An empty or reversed fog range stores 1 in place of dividing by zero or going negative. A
      // start of 100 and an end of 300 store 1 / 200 = 0.005.
      PutF(b + 12, range > 0.0f ? 1.0f / range : 1.0f);
      break;
    }
    case 2: {
      const DeviceLightBlock& l = g_deviceStateLights;
      DeviceStatePut(b, l.ambient, 16);
      // Both slots of each light are first filled with this black entry, so a light that was
      // disabled or changed type leaves nothing behind in the slot it used before.
      const float off[8] = {0, 1, 0, 1, 0, 0, 0, 0};
      for (int i = 0; i < 8; ++i) {
        uint8_t* dir = b + 16 + 32 * i;
        uint8_t* point = b + 272 + 32 * i;
        DeviceStatePut(dir, off, 32);
        DeviceStatePut(point, off, 32);
        if (!l.enabled[i]) continue;
        // Type 0 goes to the first array and other types to the second, at the same index: light 2
        // lands at 16 + 64 = 80 or at 272 + 64 = 336.
        uint8_t* entry = l.type[i] == 0 ? dir : point;
        DeviceStatePut(entry, l.vector[i], 12);
        PutF(entry + 12, l.range[i]);
        DeviceStatePut(entry + 16, l.colour[i], 16);
      }
      break;
    }
    default: {
      PutI(b, s.fogEnable ? 1 : 0);
      // The lowest byte is written first, as a fraction of 255: 0x0080FF gives 1.0, about 0.502,
      // then 0.
      for (int c = 0; c < 3; ++c) PutF(b + 4 + 4 * c, ((s.fogColour >> (8 * c)) & 0xff) / 255.0f);
      PutI(b + 16, s.alphaTestEnable ? 1 : 0);
      PutF(b + 20, s.alphaTestRef / 255.0f);
      break;
    }
  }
  if (g_buffers[which] == 0) {
    g_buffers[which] = GlDevice_CreateBuffer(1, kSizes[which], false, nullptr);
  }
  GlDevice_UpdateBuffer(1, g_buffers[which], 0, kSizes[which], b);
  GlDevice_BindUniformBuffer(kBindings[which], g_buffers[which]);
  ++g_uploads[which];
}

// A field added to the sampler description must be compared here too, or changing it would leave
// the old sampler in use.
bool SameSampler(const GlSamplerDesc& a, const GlSamplerDesc& b) {
  return a.magLinear == b.magLinear && a.minLinear == b.minLinear && a.mipFilter == b.mipFilter &&
         a.wrapU == b.wrapU && a.wrapV == b.wrapV && a.minLod == b.minLod && a.maxLod == b.maxLod &&
         a.lodBias == b.lodBias && a.maxAniso == b.maxAniso && a.mipmapped == b.mipmapped;
}

// Makes the samplers of the stages marked in `flags` whose description changed (a state restore
// marks every stage, most often with nothing different); returns one past the highest stage
// whose sampler is new, 0 when none is.
int32_t CreateSamplers(uint32_t flags) {
  int32_t highest = 0;
  for (int32_t s = 0; s < 8; ++s) {
    if (!(flags & (kDirtySamplerFirst << s))) continue;
    GlSamplerDesc desc;
    desc.magLinear = g_desc.magFilter[s] == 1;
    desc.minLinear = g_desc.minFilter[s] == 1;
    desc.mipFilter = g_desc.mipFilter[s];
    desc.wrapU = g_desc.addressU[s] == 0;
    desc.wrapV = g_desc.addressV[s] == 0;
    desc.minLod = g_desc.minMip[s];
    desc.maxLod = g_desc.maxMip[s];
    desc.lodBias = g_desc.mipBias[s];
    desc.maxAniso = g_desc.maxAniso[s];
    desc.mipmapped = (g_stageMipmapped >> s) & 1u;
    // Cleared before the comparison, so a stage whose description turns out unchanged is not
    // examined again on the next draw.
    g_dirty &= ~(kDirtySamplerFirst << s);
    // A zero handle forces a new sampler even when the description matches, which is the case
    // after Release.
    if (g_samplers[s] != 0 && SameSampler(desc, g_samplerDescs[s])) continue;
    GlDevice_DeleteSampler(g_samplers[s]);
    g_samplers[s] = GlDevice_CreateSampler(desc);
    g_samplerDescs[s] = desc;
    ++g_samplersMade;
    highest = s + 1;
  }
  return highest;
}

}  // namespace

D3DStateDesc& Graphics_D3DStateDesc() { return g_desc; }
uint8_t Graphics_D3DStateLightingSelector() { return g_lightingSelector; }
DeviceLightBlock& Graphics_DeviceLights() { return g_deviceStateLights; }

}  // namespace bw

// Stores the value and marks its group without comparing it to the old one; unknown indices are
// ignored. Nothing reaches the device until Apply.
void bw::D3DState_SetRenderState(int32_t index, int32_t value) {
  D3DStateDesc& s = bw::g_desc;
  uint32_t& f = bw::g_dirty;
  switch (index) {
    case kRsZTestEnable: s.depthEnable = value != 0, f |= kDirtyDepthStencil; break;
    case kRsFillMode: s.fillMode = value, f |= kDirtyRasterizer; break;
    case kRsZWriteEnable: s.depthWrite = value != 0, f |= kDirtyDepthStencil; break;
    case kRsAlphaTestEnable: s.alphaTestEnable = value != 0, f |= kDirtyPixelMaterial; break;
    case kRsSrcBlend: s.srcBlend = value, f |= kDirtyBlend; break;
    case kRsDestBlend: s.destBlend = value, f |= kDirtyBlend; break;
    case kRsCullMode: s.cullMode = value, f |= kDirtyRasterizer; break;
    case kRsZFunc: s.depthFunc = value, f |= kDirtyDepthStencil; break;
    case kRsAlphaTestRef: s.alphaTestRef = value, f |= kDirtyPixelMaterial; break;
    case kRsBlendEnable: s.blendEnable = value != 0, f |= kDirtyBlend; break;
    // Both material buffers carry the fog switch, so both are marked.
    case kRsFogEnable: s.fogEnable = value != 0, f |= kDirtyPixelMaterial | kDirtyVertexMaterial; break;
    case kRsFogColor: s.fogColour = value, f |= kDirtyPixelMaterial; break;
    case kRsFogStart: s.fogStart = bw::AsFloat(value), f |= kDirtyVertexMaterial; break;
    case kRsFogEnd: s.fogEnd = bw::AsFloat(value), f |= kDirtyVertexMaterial; break;
    case kRsLightingEnable:
      s.lightingEnable = value != 0;
      bw::g_lightingSelector = s.lightingEnable;
      f |= kDirtyVertexMaterial;
      break;
    case kRsColorWriteEnable: s.colourWriteMask = value, f |= kDirtyBlend; break;
    case kRsStencilEnable: s.stencilEnable = value != 0, f |= kDirtyDepthStencil; break;
    case kRsStencilFail: s.stencilFail = value, f |= kDirtyDepthStencil; break;
    case kRsStencilZFail: s.stencilZFail = value, f |= kDirtyDepthStencil; break;
    case kRsStencilPass: s.stencilPass = value, f |= kDirtyDepthStencil; break;
    case kRsStencilFunc: s.stencilFunc = value, f |= kDirtyDepthStencil; break;
    case kRsStencilRef: s.stencilRef = value, f |= kDirtyDepthStencil; break;
    case kRsStencilReadMask: s.stencilReadMask = value, f |= kDirtyDepthStencil; break;
    case kRsStencilWriteMask: s.stencilWriteMask = value, f |= kDirtyDepthStencil; break;
    case kRsSrcBlendAlpha: s.srcBlendAlpha = value, f |= kDirtyBlend; break;
    case kRsDestBlendAlpha: s.destBlendAlpha = value, f |= kDirtyBlend; break;
    case kRsBlendEquation: s.blendOp = value, f |= kDirtyBlend; break;
    case kRsBlendEquationAlpha: s.blendOpAlpha = value, f |= kDirtyBlend; break;
    default: break;
  }
}

void bw::D3DState_SetSamplerState(int32_t stage, int32_t state, int32_t value) {
  if (stage < 0 || stage >= 8) return;
  D3DStateDesc& s = bw::g_desc;
  switch (state) {
    case kSsMagFilter: s.magFilter[stage] = value; break;
    case kSsMinFilter: s.minFilter[stage] = value; break;
    case kSsAddressU: s.addressU[stage] = value; break;
    case kSsAddressV: s.addressV[stage] = value; break;
    case kSsMipFilter: s.mipFilter[stage] = value; break;
    case kSsMinMip: s.minMip[stage] = bw::AsFloat(value); break;
    case kSsMaxMip: s.maxMip[stage] = bw::AsFloat(value); break;
    case kSsMipBias: s.mipBias[stage] = bw::AsFloat(value); break;
    case kSsMaxAniso: s.maxAniso[stage] = value; break;
    default: return;
  }
  if (bw::g_stageBound & (1u << stage)) bw::g_dirty |= kDirtySamplerFirst << stage;
}

// Resets only the fields assigned here; filters, fog, stencil and the rest keep their values.
void bw::D3DState_ResetDefaults() {
  D3DStateDesc& s = bw::g_desc;
  // Covers blend, depth-stencil, rasterizer, all eight samplers and both material buffers.
  // Matrices (0x1) and lights (0x4000) are left out because they live outside the description.
  bw::g_dirty |= 0x3ffe;
  s.srcBlend = 2, s.destBlend = 1, s.srcBlendAlpha = 2, s.destBlendAlpha = 1;
  s.cullMode = 0;
  s.lightingEnable = 1;
  bw::g_lightingSelector = 1;
  s.blendEnable = 0;
  s.depthEnable = 1;
  s.fillMode = 3;
}

// There is a single slot: a second save replaces the first, so saves do not nest. Lights and
// matrices are not part of it.
void bw::D3DState_Save() { bw::g_saved = bw::g_desc; }

void bw::D3DState_Restore() {
  bw::g_desc = bw::g_saved;
  bw::g_lightingSelector = bw::g_desc.lightingEnable;
  bw::g_dirty |= 0x3ffe;
}

namespace bw::StateManager {

// The matrices must be composed before this runs, since the upload copies them as they stand.
void Apply(bool fixedFunction) {
  uint32_t& f = bw::g_dirty;
  if (f == 0) return;
  const D3DStateDesc& s = bw::g_desc;
  if (fixedFunction) {
    if (f & kDirtyMatrices) bw::Upload(0);
    if (f & kDirtyVertexMaterial) bw::Upload(1);
    if (f & kDirtyLights) bw::Upload(2);
    if (f & kDirtyPixelMaterial) bw::Upload(3);
  }
  if (f & kDirtyBlend) {
    bw::GlBlendDesc b;
    // The recorded blend state is left alone; only what is sent changes, so blending returns once
    // the source is no longer opaque.
    b.enable = s.blendEnable != 0 && !(bw::g_opaqueSource && bw::SourceOverBlend(s));
    b.src = bw::ColourFactor(s.srcBlend);
    b.dst = bw::ColourFactor(s.destBlend);
    b.srcAlpha = bw::AlphaFactor(s.srcBlendAlpha);
    b.dstAlpha = bw::AlphaFactor(s.destBlendAlpha);
    b.op = s.blendOp;
    b.opAlpha = s.blendOpAlpha;
    b.writeMask = static_cast<uint32_t>(s.colourWriteMask) & 15u;
    bw::GlDevice_SetBlend(b);
  }
  if (f & kDirtyDepthStencil) {
    bw::GlDepthStencilDesc ds;
    const bool ordered = bw::g_depthOrdered;
    // Ordered quads override the recorded depth settings without overwriting them, so the recorded
    // ones apply again when the ordering is switched off.
    ds.depthEnable = ordered || s.depthEnable != 0;
    ds.depthWrite = ordered || s.depthWrite != 0;
    ds.depthFunc = ordered ? 2 : s.depthFunc;  // less: each later quad is nearer
    ds.stencilEnable = s.stencilEnable != 0;
    ds.readMask = static_cast<uint32_t>(s.stencilReadMask) & 0xff;
    ds.writeMask = static_cast<uint32_t>(s.stencilWriteMask) & 0xff;
    ds.fail = s.stencilFail;
    ds.depthFail = s.stencilZFail;
    ds.pass = s.stencilPass;
    ds.func = s.stencilFunc;
    ds.ref = s.stencilRef;
    bw::GlDevice_SetDepthStencil(ds);
    bw::GlDevice_SetDepthClipDistances(ordered);
  }
  // The target's orientation is read only when this bit is set, so a change of orientation has to
  // mark the rasterizer too.
  if (f & kDirtyRasterizer) {
    bw::GlDevice_SetRasterizer(s.cullMode, s.fillMode == 1 || s.fillMode == 2,
                               bw::Graphics_TargetIsFlipped());
  }
  if (f & 0xff0) {
    const int32_t n = bw::CreateSamplers(f);
    // Binds every stage below the highest new one, including those that kept their sampler: new
    // samplers on stages 1 and 4 return 5, and stages 0 to 4 are bound.
    for (int32_t i = 0; i < n; ++i) bw::GlDevice_BindSampler(i, bw::g_samplers[i]);
  }
  // f is g_dirty itself, from which CreateSamplers has already removed the sampler bits. Without
  // the built-in programs the four buffer bits survive, so changes made meanwhile are uploaded at
  // the next fixed-function draw.
  f = fixedFunction ? (f & 0xff0) : (f & (kDirtyMatrices | kDirtyPixelMaterial |
                                          kDirtyVertexMaterial | kDirtyLights));
}

// Zeroing the handles makes later uploads and sampler creation build new objects. The dirty bits
// are not touched here.
void Release() {
  for (uint32_t& s : bw::g_samplers) {
    bw::GlDevice_DeleteSampler(s);
    s = 0;
  }
  for (uint32_t& b : bw::g_buffers) {
    bw::GlDevice_DeleteBuffer(b);
    b = 0;
  }
}

}  // namespace bw::StateManager

namespace bw {

uint32_t& Graphics_DirtyFlags() { return g_dirty; }

void Graphics_SetStageBound(int32_t stage, bool bound) {
  if (stage < 0 || stage >= 8) return;
  if (bound) {
    g_stageBound |= 1u << stage;
    g_dirty |= kDirtySamplerFirst << stage;
  } else {
    // A sampler mark already pending stays set.
    g_stageBound &= ~(1u << stage);
  }
}

void Graphics_SetStageMipmapped(int32_t stage, bool mipmapped) {
  if (stage < 0 || stage >= 8) return;
  const uint32_t bit = 1u << stage;
  if (((g_stageMipmapped & bit) != 0) == mipmapped) return;
  // The early return proved the bit differs, so flipping it stores the new value.
  g_stageMipmapped ^= bit;
  g_dirty |= kDirtySamplerFirst << stage;
}

// The index must be 0 to 3. The bytes are zero until that buffer's first upload.
const uint8_t* Graphics_BufferBytes(int32_t which) { return g_bytes[which]; }

int32_t Graphics_UploadCount(int32_t which) { return g_uploads[which]; }

int32_t Graphics_SamplersMade() { return g_samplersMade; }

void Graphics_SetDepthOrdered(bool ordered) {
  if (ordered == g_depthOrdered) return;
  g_depthOrdered = ordered;
  g_dirty |= kDirtyDepthStencil;
}

bool Graphics_OpaqueSource() { return g_opaqueSource; }

bool Graphics_OpaqueQuadsReplacePixels() {
  // Judged from the recorded description, so the answer holds even before Apply has sent it; the
  // ordered-depth switch is not considered.
  const D3DStateDesc& s = g_desc;
  return (s.blendEnable == 0 || SourceOverBlend(s)) && s.depthEnable == 0 &&
         s.stencilEnable == 0 && s.alphaTestEnable == 0 && s.fogEnable == 0 && s.fillMode == 3;
}

void Graphics_SetOpaqueSource(bool opaque) {
  if (opaque == g_opaqueSource) return;
  g_opaqueSource = opaque;
  // Apply's choice to enable blending depends on this flag, so the blend group must be sent again.
  g_dirty |= kDirtyBlend;
}

}  // namespace bw
