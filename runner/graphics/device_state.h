#pragma once
// The device side of the render state: one description record that the render state manager
// writes into state by state, turned right before each draw into blend, depth-stencil,
// rasterizer and sampler state on the context, and the fixed-function constant buffers (uniform
// blocks with the built-in programs' byte layouts) uploaded while the built-in programs draw.

#include <cstdint>

struct D3DStateDesc {
  int32_t srcBlend = 2, destBlend = 1, srcBlendAlpha = 2, destBlendAlpha = 1;
  int32_t blendOp = 0, blendOpAlpha = 0;
  int32_t colourWriteMask = 15;
  uint8_t blendEnable = 0;
  uint8_t depthEnable = 1;
  int32_t depthFunc = 4;
  uint8_t depthWrite = 1;
  uint8_t lightingEnable = 1;
  int32_t cullMode = 0, fillMode = 3;
  int32_t magFilter[8] = {}, minFilter[8] = {}, mipFilter[8] = {}, addressU[8] = {}, addressV[8] = {};
  float minMip[8] = {}, maxMip[8] = {}, mipBias[8] = {};
  int32_t maxAniso[8] = {};
  uint8_t alphaTestEnable = 0;
  int32_t alphaTestRef = 0;
  uint8_t fogEnable = 0;
  int32_t fogColour = 0;
  float fogStart = 0.0f, fogEnd = 1.0f;
  uint8_t stencilEnable = 0;
  int32_t stencilRef = 0, stencilReadMask = -1, stencilWriteMask = -1, stencilFunc = 8;
  int32_t stencilFail = 1, stencilZFail = 1, stencilPass = 1;
};

// The dirty flags of the device state.
enum DeviceStateFlag : uint32_t {
  kDirtyMatrices = 0x1,
  kDirtyBlend = 0x2,
  kDirtyDepthStencil = 0x4,
  kDirtyRasterizer = 0x8,
  kDirtySamplerFirst = 0x10,  // << stage
  kDirtyPixelMaterial = 0x1000,
  kDirtyVertexMaterial = 0x2000,
  kDirtyLights = 0x4000,
};

// Eight lights and the ambient colour as the lit built-in program receives them.
struct DeviceLightBlock {
  float ambient[4] = {0, 0, 0, 1};
  int32_t type[8] = {};
  float colour[8][4] = {};
  float vector[8][3] = {};
  float range[8] = {};
  uint8_t enabled[8] = {};
};

namespace bw {
void D3DState_SetRenderState(int32_t index, int32_t value);
void D3DState_SetSamplerState(int32_t stage, int32_t state, int32_t value);
void D3DState_ResetDefaults();
void D3DState_Save();
void D3DState_Restore();

D3DStateDesc& Graphics_D3DStateDesc();
uint8_t Graphics_D3DStateLightingSelector();
DeviceLightBlock& Graphics_DeviceLights();
}  // namespace bw

namespace bw::StateManager {
// Once per draw after the programs are bound: fixedFunction is true while the built-in
// programs draw, and only then are the fixed-function buffers uploaded.
void Apply(bool fixedFunction);
void Release();
}  // namespace bw::StateManager

namespace bw {
uint32_t& Graphics_DirtyFlags();
// Whether the next draw's every pixel has alpha 1 (an opaque texture under opaque vertices,
// drawn by a built-in program). Source-over blending then gives the source exactly, so blending
// is left off for it: the same pixels without reading the target.
void Graphics_SetOpaqueSource(bool opaque);
// Whether the last draw was given as such an opaque source.
bool Graphics_OpaqueSource();
// Whether an opaque source's pixels simply replace the target's under the current state: no
// depth or stencil test, no alpha test or fog, solid fill, and blending off or source-over.
bool Graphics_OpaqueQuadsReplacePixels();
// Whether the next draw is of ordered opaque quads: depth test less with depth writes, no
// stencil, and the clip distances that keep the near and far planes.
void Graphics_SetDepthOrdered(bool ordered);
// Whether a texture is bound on the stage at the device level (sampler bits wait until one is).
void Graphics_SetStageBound(int32_t stage, bool bound);
// Whether the texture bound on the stage has mip levels (its sampler is made again on a change).
void Graphics_SetStageMipmapped(int32_t stage, bool mipmapped);
// The bytes of the four fixed-function buffers as last built (test support).
const uint8_t* Graphics_BufferBytes(int32_t which);  // 0 matrices, 1 vertex material, 2 lights, 3 pixel material
int32_t Graphics_UploadCount(int32_t which);
// Sampler objects made so far (test support).
int32_t Graphics_SamplersMade();
}  // namespace bw

// Uniform block binding points of the fixed-function buffers and of the target orientation.
constexpr int32_t kBindingMatrices = 0;
constexpr int32_t kBindingVertexMaterial = 1;
constexpr int32_t kBindingLights = 2;
constexpr int32_t kBindingPixelMaterial = 3;
constexpr int32_t kBindingTarget = 4;
