#pragma once
// The host of a filter effect (object kind 21): the filter's shader with the handles of its
// built-in effect uniforms and of every parameter, the clock the filter's time follows, and the
// temporary surface a single-layer filter draws its layer into. Its script members are native
// methods: "cleanup", "step", "layer_begin", "layer_end", "room_start", "room_end" and
// "@@Dispose@@"; the parameter values are its other members.

#include <cstdint>
#include <vector>

#include "runner/graphics/matrix4.h"
#include "runner/value/heap/vx_object.h"

struct ShaderAsset;
struct EffectDescription;

class FilterHost : public VxObjectBase {
 public:
  // Built-in uniforms every filter shader may declare, in handle order.
  enum BuiltinUniform : int32_t {
    kTime = 0,           // "bw_vTime"
    kPixelTime,          // "bw_pTime"
    kSurfaceDimensions,  // "bw_pSurfaceDimensions"
    kSurfaceTexelSize,   // "bw_pSurfaceTexelSize"
    kCamOffset,          // "bw_pCamOffset"
    kPreMultiplyAlpha,   // "bw_pPreMultiplyAlpha"
    kBuiltinUniformCount
  };

  FilterHost(ShaderAsset* shaderArg, const EffectDescription* descriptionArg);
  ~FilterHost() override = default;
  void ReleaseAndDelete(bool keepMap) override;
  void ReleaseDeferred(bool keepMap, GCDeferredRelease* list) override;

  // The uniform handle (or sampler slot) of every parameter and, for samplers, of their
  // "<name>Dimensions" and "<name>TexelSize" uniforms.
  void LookupUniforms();
  // The first step starts the filter's clock; later steps measure the time since.
  void Step();
  // Around drawing a layer in the Draw event (filter_host_draw.cpp): a single-layer filter sends
  // the layer into a temporary surface at begin and composites it back through its shader at
  // end; a whole-target filter runs its shader over the current target at end.
  void LayerBegin(int32_t layerId);
  void LayerEnd(int32_t layerId);
  // The seconds since the first step, for the time uniforms and time-modulated parameters.
  double ElapsedSeconds() const { return static_cast<double>(elapsed) / 1000000.0; }

  ShaderAsset* shader = nullptr;
  const EffectDescription* description = nullptr;
  int32_t tempSurface = -1;
  int64_t startTime = -1;  // microseconds; -1: not started
  int64_t elapsed = 0;     // microseconds
  int32_t builtinUniforms[kBuiltinUniformCount] = {-1, -1, -1, -1, -1, -1};
  std::vector<int32_t> parameterHandles, dimensionHandles, texelSizeHandles;
  Matrix4 savedWorld{}, savedView{}, savedProjection{};
};

class RenderStateManager;

namespace bw {
// The states of a filter's pass over a whole target, its shader selected: no depth test or
// write, no blending, every colour channel written, no culling, and identity matrices, so that
// one quad over the clip space covers the target. A single-layer filter blends its pass over the
// target after these.
void Draw_SetFilterPassStates(RenderStateManager& rs);
// A value time-modulated with a period: its sign times the fraction of the current cycle, where
// one cycle lasts period / |value| seconds; unchanged without a period or for 0.
double Draw_EffectTimeModulate(double value, float period, double seconds);
// Test support: the shared prototype belongs to the global object container of its time.
void Draw_FilterHostForgetPrototype();
}  // namespace bw
