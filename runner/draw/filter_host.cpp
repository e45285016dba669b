/*
 * Makes a filter callable from script and keeps the handles and clock its draw pass reads. The
 * constructor installs native members on the host, then resolves shader handles. Each routine that
 * acts recovers the host through Self, does its work or forwards to a FilterHost method, and
 * returns undefined. Those routines share tempSurface with LayerBegin and LayerEnd, where -1 means
 * no layer is being captured.
 */
#include "runner/draw/filter_host.h"

#include <cmath>
#include <string>

#include "platform/monotonic_clock.h"
#include "runner/draw/effect_description.h"
#include "runner/draw/effects.h"
#include "runner/graphics/frame_no_raster.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/surface_table.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {
namespace {
VxObjectBase* g_prototype = nullptr;

// Positions must match the BuiltinUniform enum: the constructor stores the handle of name i in
// builtinUniforms[i], and LayerEnd reads it back by enum value.
const char* const kBuiltinUniformNames[FilterHost::kBuiltinUniformCount] = {
    "bw_vTime", "bw_pTime", "bw_pSurfaceDimensions", "bw_pSurfaceTexelSize", "bw_pCamOffset",
    "bw_pPreMultiplyAlpha"};

// The host a native member was called on: self, when it is a filter host.
FilterHost* Self(CInstance* self) {
  // The kind check is what makes the downcast valid; on any other object the members do nothing
  // and return undefined.
  VxObjectBase* o = Value_AsObject(self);
  return o != nullptr && o->objectKind == OBJECT_KIND_FILTER_HOST ? static_cast<FilterHost*>(o)
                                                                  : nullptr;
}
int32_t LayerIdArg(int argc, RValue* args) {
  return argc > 0 && args != nullptr ? static_cast<int32_t>(RValue_ToReal(&args[0])) : -1;
}

void Forget(RValue& result, CInstance* self, CInstance*, int, RValue*) {
  if (FilterHost* host = Self(self)) {
    Graphics_FrameNoRasterSetStandIn(host->tempSurface, false);
    host->tempSurface = -1;
  }
  Value_InitUndefined(&result);
}
void StepMember(RValue& result, CInstance* self, CInstance*, int, RValue*) {
  if (FilterHost* host = Self(self)) host->Step();
  Value_InitUndefined(&result);
}
void LayerBeginMember(RValue& result, CInstance* self, CInstance*, int argc, RValue* args) {
  if (FilterHost* host = Self(self)) host->LayerBegin(LayerIdArg(argc, args));
  Value_InitUndefined(&result);
}
void LayerEndMember(RValue& result, CInstance* self, CInstance*, int argc, RValue* args) {
  if (FilterHost* host = Self(self)) host->LayerEnd(LayerIdArg(argc, args));
  Value_InitUndefined(&result);
}
void RoomStartMember(RValue& result, CInstance*, CInstance*, int, RValue*) { Value_InitUndefined(&result); }
void RoomEndMember(RValue& result, CInstance* self, CInstance*, int, RValue*) {
  if (FilterHost* host = Self(self)) {
    Graphics_FrameNoRasterSetStandIn(host->tempSurface, false);
    if (host->tempSurface != -1) Surface_Free(host->tempSurface, false);
    // Back to -1, so a second call frees nothing and LayerEnd does not take its single-layer path
    // with a dead id.
    host->tempSurface = -1;
  }
  Value_InitUndefined(&result);
}

void AddNativeMember(VxObjectBase* host, const char* name, BuiltinRoutine routine) {
  RValue method;
  method.flags = 0;
  RValue_InitNewMethod(&method);
  static_cast<CScriptRef*>(method.obj)->builtin = routine;
  VxObjectBase::SetValue(host, name, &method, 0);
}

}  // namespace
}  // namespace bw

FilterHost::FilterHost(ShaderAsset* shaderArg, const EffectDescription* descriptionArg)
    : VxObjectBase(0, KIND_UNSET), shader(shaderArg), description(descriptionArg) {
  RegisterWithCollector();
  objectKind = OBJECT_KIND_FILTER_HOST;
  InitNativeClass(&bw::g_prototype, "FilterHost", "FilterHostPrototype", nullptr, 0);
  bw::AddNativeMember(this, "cleanup", bw::Forget);
  bw::AddNativeMember(this, "step", bw::StepMember);
  bw::AddNativeMember(this, "layer_begin", bw::LayerBeginMember);
  bw::AddNativeMember(this, "layer_end", bw::LayerEndMember);
  bw::AddNativeMember(this, "room_start", bw::RoomStartMember);
  bw::AddNativeMember(this, "room_end", bw::RoomEndMember);
  bw::AddNativeMember(this, "@@Dispose@@", bw::Forget);
  bw::Graphics_MatrixIdentity(&savedWorld);
  bw::Graphics_MatrixIdentity(&savedView);
  bw::Graphics_MatrixIdentity(&savedProjection);
  // Without a shader the built-in handles stay -1 and the handle vectors stay empty, which ends
  // the loop in UploadParameters at once.
  if (shader == nullptr) return;
  for (int32_t i = 0; i < kBuiltinUniformCount; ++i)
    builtinUniforms[i] = bw::Graphics::Shader_GetUniformIndex(shader, bw::kBuiltinUniformNames[i]);
  LookupUniforms();
}

void FilterHost::ReleaseAndDelete(bool keepMap) {
  // The base release runs first because the host must still exist for it; nothing may touch the
  // object after the delete.
  VxObjectBase::ReleaseAndDelete(keepMap);
  delete this;
}

void FilterHost::ReleaseDeferred(bool keepMap, GCDeferredRelease* list) {
  VxObjectBase::ReleaseDeferred(keepMap, list);
  delete this;
}

// Fills three vectors parallel to the description's parameters, since UploadParameters indexes
// them all with the parameter's position. Clearing first lets a repeated call rebuild them.
void FilterHost::LookupUniforms() {
  parameterHandles.clear();
  dimensionHandles.clear();
  texelSizeHandles.clear();
  if (description == nullptr) return;
  for (const EffectParameterInfo& p : description->parameters) {
    if (p.type == EffectParameterInfo::kSampler) {
      parameterHandles.push_back(bw::Graphics::Shader_GetSamplerIndex(shader, p.name.c_str()));
      dimensionHandles.push_back(bw::Graphics::Shader_GetUniformIndex(shader, (p.name + "Dimensions").c_str()));
      texelSizeHandles.push_back(bw::Graphics::Shader_GetUniformIndex(shader, (p.name + "TexelSize").c_str()));
    } else {
      parameterHandles.push_back(bw::Graphics::Shader_GetUniformIndex(shader, p.name.c_str()));
      // Placeholders keep the positions aligned: for a float followed by a sampler, the sampler's
      // companions sit at index 1, not 0.
      dimensionHandles.push_back(-1);
      texelSizeHandles.push_back(-1);
    }
  }
}

void FilterHost::Step() {
  const int64_t now = Platform_TimeMicroseconds();
  // With a first step at 5,000,000 and a later one at 7,500,000, elapsed is 2,500,000, or 2.5
  // seconds. Between steps the time stands still.
  if (startTime == -1) {
    startTime = now;
  } else {
    elapsed = now - startTime;
  }
}

double bw::Draw_EffectTimeModulate(double value, float period, double seconds) {
  // Written as negated comparisons so that a NaN also returns here; a zero value would otherwise
  // divide by zero.
  if (!(period > 0.0f) || !(std::fabs(value) > 0.0)) return value;
  const double cycle = static_cast<double>(period) / std::fabs(value);
  // Value 4 with period 2 gives a cycle of 0.5 s; at 1.3 s the remainder is 0.3, so the result is
  // 0.6, or -0.6 for value -4.
  return std::fmod(seconds, cycle) / cycle * (value > 0.0 ? 1.0 : -1.0);
}

void bw::Draw_FilterHostForgetPrototype() { bw::g_prototype = nullptr; }
