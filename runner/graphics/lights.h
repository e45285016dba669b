#pragma once
// Eight lights (directional or point) and an ambient colour: the built-ins' own record, which
// draw_light_get reads back and shaders receive, and the device's light block that the lit
// built-in program receives.

#include <cstdint>

struct EngineLight {
  int32_t type = 0;  // 0 directional, 1 point
  float direction[4] = {};
  float positionRange[4] = {};
  float colour[4] = {};
  float enabled = 0;
};

namespace bw {
EngineLight* Graphics_EngineLightTable();
}  // namespace bw

namespace bw::Graphics {
void SetDirectionalLight(int32_t index, float nx, float ny, float nz, uint32_t colour);
void SetPointLight(int32_t index, float x, float y, float z, float range, uint32_t colour);
void EnableLight(int32_t index, bool on);
void SetAmbientLight(uint32_t colour);
}  // namespace bw::Graphics

struct RValue;
class CInstance;

namespace bw {

uint32_t& Graphics_EngineLightsAmbient();
bool& Graphics_EngineLightsSwitch();

void Graphics_LightBuiltinsRegister();

#define BW_LIGHT_BUILTIN(name) \
  void F_##name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)
BW_LIGHT_BUILTIN(DrawLightDefineDirection);
BW_LIGHT_BUILTIN(DrawLightDefinePoint);
BW_LIGHT_BUILTIN(DrawLightEnable);
BW_LIGHT_BUILTIN(DrawLightDefineAmbient);
BW_LIGHT_BUILTIN(DrawLightGetAmbient);
BW_LIGHT_BUILTIN(DrawLightGet);
BW_LIGHT_BUILTIN(DrawSetLighting);
BW_LIGHT_BUILTIN(DrawGetLighting);
#undef BW_LIGHT_BUILTIN

}  // namespace bw
