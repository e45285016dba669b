/*
 * Light state is held twice: an engine table with ambient colour and switch, which the script
 * getters read, and the device light block. A script setter checks its arguments, updates the
 * engine copy, then calls the matching bw::Graphics function, which writes the block and raises
 * kDirtyLights. Those functions do not touch the engine copy, so a direct call to one does not
 * show in draw_light_get. The lighting switch goes to GR_SetLighting instead of the block.
 */
#include "runner/graphics/lights.h"

#include <cmath>

#include "runner/graphics/device_state.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"

namespace bw {
namespace {

EngineLight g_lights[8];
uint32_t g_ambient = 0xff000000u;
bool g_switch = false;

// Unpacks from the low byte up, alpha included: 0xff8000ff gives about 1, 0, 0.502, 1.
void EngineColour(uint32_t colour, float out[4]) {
  for (int c = 0; c < 4; ++c) out[c] = static_cast<float>((colour >> (8 * c)) & 0xff) * 0.003921569f;
}
// Same byte order as EngineColour, but the alpha byte is ignored and the fourth component is fixed
// at 1.
void DeviceColour(uint32_t colour, float out[4]) {
  for (int c = 0; c < 3; ++c) out[c] = static_cast<float>((colour >> (8 * c)) & 0xff) / 255.0f;
  out[3] = 1.0f;
}
// The unsigned cast turns a negative index into a huge one (-1 becomes 4294967295), so one
// comparison covers both ends of the range.
bool IndexOk(int32_t index) {
  if (static_cast<uint32_t>(index) <= 7) return true;
  Runtime_ReportError("Light index out of range - must be between 0 and 7 (inclusive)");
  return false;
}

}  // namespace
}  // namespace bw

// Gives the live table of eight entries, not a copy. Writing through it neither updates the device
// block nor raises the dirty flag.
EngineLight* bw::Graphics_EngineLightTable() { return bw::g_lights; }

namespace bw {

uint32_t& Graphics_EngineLightsAmbient() { return g_ambient; }
bool& Graphics_EngineLightsSwitch() { return g_switch; }

}  // namespace bw

namespace bw::Graphics {

// The vector is stored as given, so the caller normalises it. The slot's range and enabled flag
// keep their earlier values.
void SetDirectionalLight(int32_t index, float nx, float ny, float nz, uint32_t colour) {
  if (static_cast<uint32_t>(index) > 7) return;
  DeviceLightBlock& l = bw::Graphics_DeviceLights();
  l.type[index] = 0;
  bw::DeviceColour(colour, l.colour[index]);
  l.vector[index][0] = nx, l.vector[index][1] = ny, l.vector[index][2] = nz;
  bw::Graphics_DirtyFlags() |= kDirtyLights;
}

// The vector slot that holds a direction for type 0 holds the position here, so type and vector
// must change together.
void SetPointLight(int32_t index, float x, float y, float z, float range, uint32_t colour) {
  if (static_cast<uint32_t>(index) > 7) return;
  DeviceLightBlock& l = bw::Graphics_DeviceLights();
  l.type[index] = 1;
  bw::DeviceColour(colour, l.colour[index]);
  l.vector[index][0] = x, l.vector[index][1] = y, l.vector[index][2] = z;
  l.range[index] = range;
  bw::Graphics_DirtyFlags() |= kDirtyLights;
}

void EnableLight(int32_t index, bool on) {
  if (static_cast<uint32_t>(index) > 7) return;  // callers test it; an index never reaches past the block
  bw::Graphics_DeviceLights().enabled[index] = on ? 1 : 0;
  bw::Graphics_DirtyFlags() |= kDirtyLights;
}

void SetAmbientLight(uint32_t colour) {
  bw::DeviceColour(colour, bw::Graphics_DeviceLights().ambient);
  bw::Graphics_DirtyFlags() |= kDirtyLights;
}

}  // namespace bw::Graphics

namespace bw {

// Normalises the direction, then stores it negated in the engine table and as it points in the
// device block. For (0, 3, 4) the length is 5, so the device gets (0, 0.6, 0.8) and the table (0,
// -0.6, -0.8). Too few arguments are ignored silently, while a bad index is reported.
void F_DrawLightDefineDirection(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 5) return;
  const int32_t index = Arg_GetInt32(args, 0);
  if (!IndexOk(index)) return;
  float x = Arg_GetFloat(args, 1), y = Arg_GetFloat(args, 2), z = Arg_GetFloat(args, 3);
  const float inv = 1.0f / std::sqrt(x * x + y * y + z * z);
  x *= inv, y *= inv, z *= inv;
  // Script colours may come without alpha; the top byte is forced to opaque.
  const uint32_t colour = static_cast<uint32_t>(Arg_GetInt32(args, 4)) | 0xff000000u;
  EngineLight& e = g_lights[index];
  e.direction[0] = -x, e.direction[1] = -y, e.direction[2] = -z, e.direction[3] = 1;
  // Clears what an earlier point definition left in the slot. The enabled flag is kept, so
  // defining and enabling work in either order.
  for (float& v : e.positionRange) v = 0;
  e.type = 0;
  EngineColour(colour, e.colour);
  Graphics::SetDirectionalLight(index, x, y, z, colour);
}

void F_DrawLightDefinePoint(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 6) return;
  const int32_t index = Arg_GetInt32(args, 0);
  if (!IndexOk(index)) return;
  const float x = Arg_GetFloat(args, 1), y = Arg_GetFloat(args, 2), z = Arg_GetFloat(args, 3);
  const float range = Arg_GetFloat(args, 4);
  const uint32_t colour = static_cast<uint32_t>(Arg_GetInt32(args, 5)) | 0xff000000u;
  EngineLight& e = g_lights[index];
  e.type = 1;
  // The mirror of the direction case: a slot that was directional must not keep its old vector.
  for (float& v : e.direction) v = 0;
  e.positionRange[0] = x, e.positionRange[1] = y, e.positionRange[2] = z, e.positionRange[3] = range;
  EngineColour(colour, e.colour);
  Graphics::SetPointLight(index, x, y, z, range, colour);
}

void F_DrawLightEnable(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 2) return;
  const int32_t index = Arg_GetInt32(args, 0);
  if (!IndexOk(index)) return;
  const bool on = Arg_GetBool(args, 1);
  g_lights[index].enabled = on ? 1.0f : 0.0f;
  Graphics::EnableLight(index, on);
}

void F_DrawLightDefineAmbient(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 1) return;
  const uint32_t colour = static_cast<uint32_t>(Arg_GetInt32(args, 0));
  // Kept exactly as passed, without forcing alpha, so draw_light_get_ambient returns the same
  // bits. The device copy gets alpha 1 regardless.
  g_ambient = colour;
  Graphics::SetAmbientLight(colour);
}

void F_DrawLightGetAmbient(RValue& result, CInstance*, CInstance*, int, RValue*) {
  RValue_ReleaseIfRef(&result);
  RValue_InitReal(&result, g_ambient);
}

// Returns seven elements: enabled, type, four vector values and the colour. An error leaves the
// result untouched, since it is released only after the checks.
void F_DrawLightGet(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc != 1) {
    Runtime_ReportError("draw_light_get() - wrong number of arguments - should take light index");
    return;
  }
  const int32_t index = Arg_GetInt32(args, 0);
  if (static_cast<uint32_t>(index) > 7) {
    Runtime_ReportError("draw_light_get() - light index out of range");
    return;
  }
  const EngineLight& e = g_lights[index];
  float v[4];
  if (e.type == 0) {
    // Undoes the stored negation, so the script gets its own direction back, at unit length: (0,
    // 3, 4) reads as (0, 0.6, 0.8).
    v[0] = -e.direction[0], v[1] = -e.direction[1], v[2] = -e.direction[2], v[3] = 1;
  } else {
    for (int i = 0; i < 4; ++i) v[i] = e.positionRange[i];
  }
  uint32_t colour = 0;
  // Each component goes back to its own byte, so the sums cannot overlap. Red defined as 255
  // returns as 0xff0000ff, because the define step made it opaque.
  for (int c = 0; c < 4; ++c) colour += static_cast<uint32_t>(static_cast<int32_t>(e.colour[c] * 255.0f)) << (8 * c);
  RValue_ReleaseIfRef(&result);
  ScriptArray* a = Value_ResultSetNewArray(result, 7);
  RValue_InitReal(&a->elements[0], e.enabled);
  RValue_InitReal(&a->elements[1], e.type);
  for (int i = 0; i < 4; ++i) RValue_InitReal(&a->elements[2 + i], v[i]);
  RValue_InitReal(&a->elements[6], colour);
}

void F_DrawSetLighting(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 1) return;
  // Remembered here because draw_get_lighting answers from this flag and does not ask the render
  // state. It is separate from each light's enabled value.
  g_switch = Arg_GetBool(args, 0);
  GR_SetLighting(g_switch);
}

void F_DrawGetLighting(RValue& result, CInstance*, CInstance*, int, RValue*) {
  RValue_ReleaseIfRef(&result);
  RValue_InitReal(&result, g_switch ? 1 : 0);
}

void Graphics_LightBuiltinsRegister() {
  // The counts agree with the argc tests in the functions, so a change to one needs the other
  // changed too.
  Function_Add("draw_light_define_direction", &F_DrawLightDefineDirection, 5);
  Function_Add("draw_light_define_point", &F_DrawLightDefinePoint, 6);
  Function_Add("draw_light_enable", &F_DrawLightEnable, 2);
  Function_Add("draw_light_define_ambient", &F_DrawLightDefineAmbient, 1);
  Function_Add("draw_light_get_ambient", &F_DrawLightGetAmbient, 0);
  Function_Add("draw_light_get", &F_DrawLightGet, 1);
  Function_Add("draw_set_lighting", &F_DrawSetLighting, 1);
  Function_Add("draw_get_lighting", &F_DrawGetLighting, 0);
}

}  // namespace bw
