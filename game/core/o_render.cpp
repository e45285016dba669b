// `oRender`, the render controller: it takes over presenting the application surface (its Draw
// GUI event composes the frame, o_render_draw_gui.cpp), owns the room-fade iris driven through
// its `FadeIn` and `FadeOut` methods, runs the mosaic that `Mosaic` starts and the heat shimmer of
// hot rooms, counts the water animation, and creates the five depth-sorted drawing objects.
//
// The application surface holds the game area at x 288..1311, y 0..895: 256 x 224 game pixels
// at scale 4.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::o_render {

using asset::oDepthDrawObjs;
using asset::oHUD;
using asset::shMosaic;
using asset::shCRT;

BW_VAR(View1X);
BW_VAR(View1Y);
BW_VAR(View1W);
BW_VAR(View1H);
BW_VAR(View1X2);
BW_VAR(View1Y2);
BW_VAR(uMosaic_Size);
BW_VAR(uMosaic_Brightness);
BW_VAR(MosaicDo);
BW_VAR(Mosaic_ScreenBuffer);
BW_VAR(Mosaic_Sizes);
BW_VAR(Mosaic_SizeIndex);
BW_VAR(Mosaic_Size);
BW_VAR(Mosaic_SizeCount);
BW_VAR(Mosaic_SizeDir);
BW_VAR(Mosaic_Speed);
BW_VAR(Mosaic_Type);
BW_VAR(Mosaic_Warp);
BW_VAR(HeatDo);
BW_VAR(HeatIndexMin);
BW_VAR(HeatIndexMax);
BW_VAR(HeatIndex);
BW_VAR(HeatIndexDir);
BW_VAR(CRT_Sizes);
BW_VAR(WaterTileStart1);
BW_VAR(WaterTileStart2);
BW_VAR(WaterTileStart3);
BW_VAR(WaterTileStart4);
BW_VAR(WaterTileStart5);
BW_VAR(WaterTileStart6);
BW_VAR(InWaterFrame);
BW_VAR(InWaterImgIndex);
BW_VAR(SandTile);
BW_VAR(FadeIn);
BW_VAR(FadeOut);
BW_VAR(FadeInRadiusStart);
BW_VAR(FadeOutRadiusStart);
BW_VAR(FadeRadius);
BW_VAR(FadeRadiusV);
BW_VAR(RoomFadeSurface);
BW_VAR(RoomFadeBlackOut);
BW_VAR(Paused);
BW_VAR(CheckPendentSecret);
BW_VAR(TransitionRoomIndex);
BW_VAR(CurrentRoomIndex);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Heat);
BW_VAR(ArcadeVP_Show);
BW_VAR(ArcadeVP_Surface);
BW_BUILTIN_VAR(id);
// The CRT shader's uniform handles, each named like its uniform.
BW_VAR(uni_crt_sizes);
BW_VAR(uni_radial_distortion_amount);
BW_VAR(uni_use_radial_distortion);
BW_VAR(uni_use_border);
BW_VAR(uni_use_RGB_separation);
BW_VAR(uni_use_scanlines);
BW_VAR(uni_use_noise);
BW_VAR(uni_border_corner_size);
BW_VAR(uni_border_corner_smoothness);
BW_VAR(uni_noise_strength);
BW_VAR(uni_timer);

BW_FUNCTION(application_surface_draw_enable);
BW_FUNCTION(view_get_xport);
BW_FUNCTION(view_get_yport);
BW_FUNCTION(view_get_wport);
BW_FUNCTION(view_get_hport);
BW_FUNCTION(shader_get_uniform);
BW_FUNCTION(surface_create);
BW_FUNCTION(surface_exists);
BW_FUNCTION(surface_free);
BW_FUNCTION(array_length);
BW_FUNCTION(array_create);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(method);
BW_FUNCTION(floor);
BW_FUNCTION(GetTileID);
BW_FUNCTION(Arcade_SetVP);
BW_FUNCTION(oRender_FadeIn);
BW_FUNCTION(oRender_FadeOut);

// Where the fades start and end, in game pixels of the iris' horizontal radius.
constexpr double kFadeInRadiusStart = 5;
constexpr double kFadeOutRadiusStart = 450;
constexpr double kFadeOpenRadius = 450;
constexpr double kFadeClosedRadius = -5;

BW_OBJECT_EVENT(oRender, Create, 0) {
  // From now on this object's Draw GUI presents the frame.
  Call(application_surface_draw_enable, false);
  Self(View1X) = Call(view_get_xport, 1);
  Self(View1Y) = Call(view_get_yport, 1);
  Self(View1W) = Call(view_get_wport, 1);
  Self(View1H) = Call(view_get_hport, 1);
  Self(View1X2) = Self(View1X) + Self(View1W) - 1;
  Self(View1Y2) = Self(View1Y) + Self(View1H) - 1;
  Self(uMosaic_Size) = Call(shader_get_uniform, shMosaic, "mosaic_size");
  Self(uMosaic_Brightness) = Call(shader_get_uniform, shMosaic, "mosaic_brightness");
  Global(MosaicDo) = false;
  Self(Mosaic_ScreenBuffer) = Call(surface_create, 1024, 896);
  Self(Mosaic_Sizes) = Array({255, 211, 166, 122, 83, 61, 55.3, 49.95, 38.8});
  Self(Mosaic_SizeIndex) = 0;
  Self(Mosaic_Size) = Self(Mosaic_Sizes)[0];
  Self(Mosaic_SizeCount) = Call(array_length, Self(Mosaic_Sizes));
  Self(Mosaic_SizeDir) = 1;
  Self(Mosaic_Speed) = 0;
  Self(Mosaic_Type) = 0;
  Self(Mosaic_Warp) = false;
  Self(HeatDo) = false;
  Self(HeatIndexMin) = 1720;
  Self(HeatIndexMax) = 1740;
  Self(HeatIndex) = Self(HeatIndexMin);
  Self(HeatIndexDir) = 1;
  Self(CRT_Sizes) = Call(array_create, 4);
  Self(CRT_Sizes)[0] = 400;
  Self(CRT_Sizes)[1] = 225;
  Self(CRT_Sizes)[2] = Self(CRT_Sizes)[0] * 3;
  Self(CRT_Sizes)[3] = Self(CRT_Sizes)[1] * 3;
  Global(uni_crt_sizes) = Call(shader_get_uniform, shCRT, "uni_crt_sizes");
  Global(uni_radial_distortion_amount) = Call(shader_get_uniform, shCRT, "uni_radial_distortion_amount");
  Global(uni_use_radial_distortion) = Call(shader_get_uniform, shCRT, "uni_use_radial_distortion");
  Global(uni_use_border) = Call(shader_get_uniform, shCRT, "uni_use_border");
  Global(uni_use_RGB_separation) = Call(shader_get_uniform, shCRT, "uni_use_RGB_separation");
  Global(uni_use_scanlines) = Call(shader_get_uniform, shCRT, "uni_use_scanlines");
  Global(uni_use_noise) = Call(shader_get_uniform, shCRT, "uni_use_noise");
  Global(uni_border_corner_size) = Call(shader_get_uniform, shCRT, "uni_border_corner_size");
  Global(uni_border_corner_smoothness) = Call(shader_get_uniform, shCRT, "uni_border_corner_smoothness");
  Global(uni_noise_strength) = Call(shader_get_uniform, shCRT, "uni_noise_strength");
  Global(uni_timer) = Call(shader_get_uniform, shCRT, "uni_timer");
  Global(WaterTileStart1) = Call(GetTileID, 86, 0);
  Global(WaterTileStart2) = Call(GetTileID, 86, 1);
  Global(WaterTileStart3) = Call(GetTileID, 92, 0);
  Global(WaterTileStart4) = Call(GetTileID, 92, 1);
  Global(WaterTileStart5) = Call(GetTileID, 98, 0);
  Global(WaterTileStart6) = Call(GetTileID, 98, 1);
  Global(InWaterFrame) = 0;
  Global(InWaterImgIndex) = 0;
  for (int k = 0; k < 8; ++k) Global(SandTile)[k] = Call(GetTileID, 42 + k % 4, 40 + k / 4);
  Global(FadeIn) = false;
  Global(FadeOut) = false;
  Global(FadeInRadiusStart) = kFadeInRadiusStart;
  Global(FadeOutRadiusStart) = kFadeOutRadiusStart;
  Global(FadeRadius) = Global(FadeOutRadiusStart);
  Global(FadeRadiusV) = 0;
  Global(RoomFadeSurface) = Call(surface_create, 256, 224);
  Global(RoomFadeBlackOut) = false;
  for (const char* layer : {"ObjsHighest", "ObjsHigher_Upper", "Objs_Upper", "ObjsHigher_Lower", "Objs_Lower"})
    Call(instance_create_layer, 0, 0, layer, oDepthDrawObjs);
  Self(FadeIn) = Call(method, Self(id), FunctionValue(oRender_FadeIn));
  Self(FadeOut) = Call(method, Self(id), FunctionValue(oRender_FadeOut));
}

// The opening iris. It leaves a running fade-out running.
BW_SCRIPT(oRender_FadeIn) {
  Global(FadeRadius) = Global(FadeInRadiusStart);
  Global(FadeRadiusV) = 5;
  Global(FadeIn) = true;
  Global(RoomFadeBlackOut) = false;
}

// The closing iris.
BW_SCRIPT(oRender_FadeOut) {
  Global(FadeRadius) = Global(FadeOutRadiusStart);
  Global(FadeRadiusV) = 16;
  Global(FadeOut) = true;
}

BW_OBJECT_EVENT(oRender, Step, 1) {
  // The arcade surface is built again at the current cabinet size when it was lost while shown.
  if (Global(ArcadeVP_Show).Truthy() && !Call(surface_exists, Global(ArcadeVP_Surface)).Truthy())
    Call(Arcade_SetVP, Value(), Value());
}

BW_OBJECT_EVENT(oRender, Step, 0) {
  if (Global(MosaicDo).Truthy()) {
    Self(Mosaic_SizeIndex) += Self(Mosaic_Speed) * Self(Mosaic_SizeDir);
    if (Self(Mosaic_SizeDir) == 1 && Self(Mosaic_SizeIndex) >= Self(Mosaic_SizeCount)) {
      Self(Mosaic_SizeIndex) = Self(Mosaic_SizeCount) - 1;
      Self(Mosaic_SizeDir) = -1;
    }
    // Never true in the step that turned the direction: the index then stands at the end.
    if (Self(Mosaic_SizeDir) == -1 && Self(Mosaic_SizeIndex) <= 0) {
      Self(Mosaic_SizeIndex) = 0;
      Self(Mosaic_Size) = 0;
      Self(Mosaic_SizeDir) = 1;
      Self(Mosaic_Warp) = false;
      Global(MosaicDo) = false;
      Global(Paused) = false;
      Member(oHUD, CheckPendentSecret) = true;
    }
    Self(Mosaic_Size) = Self(Mosaic_Sizes)[Call(floor, Self(Mosaic_SizeIndex)).Int()];
  }
  // The room's Heat flag is read only while no room scroll runs.
  Self(HeatDo) = Global(TransitionRoomIndex) == -1 &&
                 Member(Value(Member(Global(Level), Rooms))[Global(CurrentRoomIndex).Int()], Heat).Truthy();
  if (Self(HeatDo).Truthy()) {
    Self(HeatIndex) += Self(HeatIndexDir) * 0.08;
    if (Self(HeatIndexDir) == 1 && Self(HeatIndex) > Self(HeatIndexMax)) Self(HeatIndexDir) = -1;
    if (Self(HeatIndexDir) == -1 && Self(HeatIndex) <= Self(HeatIndexMin)) Self(HeatIndexDir) = 1;
  }
  if (Global(FadeIn).Truthy()) {
    Global(FadeRadius) += Global(FadeRadiusV);
    Global(FadeRadiusV) += 0.25;
    if (Global(FadeRadius) >= kFadeOpenRadius) Global(FadeIn) = false;
  }
  // After the fade-in: with both flags set both updates run in one step.
  if (Global(FadeOut).Truthy()) {
    Global(FadeRadius) -= Global(FadeRadiusV);
    Global(FadeRadiusV) -= 0.28;
    if (Global(FadeRadius) <= kFadeClosedRadius) {
      Global(FadeOut) = false;
      Global(RoomFadeBlackOut) = true;
    }
  }
  // Each of the three in-water frames shows for 8 steps.
  Global(InWaterFrame) = (Global(InWaterFrame) + 1) % 24;
  Global(InWaterImgIndex) = Call(floor, Global(InWaterFrame) / 8);
}

BW_OBJECT_EVENT(oRender, CleanUp, 0) {
  if (Call(surface_exists, Self(Mosaic_ScreenBuffer)).Truthy()) Call(surface_free, Self(Mosaic_ScreenBuffer));
  if (Call(surface_exists, Global(RoomFadeSurface)).Truthy()) Call(surface_free, Global(RoomFadeSurface));
}

}  // namespace bw::game::o_render
