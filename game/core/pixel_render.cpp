// The `__PixelRender` script asset's draw set-up: the uniforms of the palette-and-lighting shader
// (shader 2) looked up once, and filled before each draw from the caller's arguments, the current
// and scrolled-into rooms' light tables and the hero's own light. The light table itself is
// room_lights.cpp, the tile-layer hooks tile_render_hooks.cpp, `Mosaic` mosaic.cpp.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::pixel_render {

using asset::shPixelRender;
using asset::oTavin;

// These handles are fetched once by PixelRender_Init and read on each PixelRender call, so Init
// has to run before the first draw. The RoomBoundary, RoomRGB and LightArray handles are
// two-element arrays: slot 0 is for the current room, slot 1 for the room being scrolled into.
BW_VAR(uLighting_Status);
BW_VAR(uLighting_RoomStatus);
BW_VAR(uLighting_RoomBoundary);
BW_VAR(uLighting_RoomRGB);
BW_VAR(uLighting_LightArray_Pos);
BW_VAR(uLighting_LightArray_RGB);
BW_VAR(uLighting_Tavin_Pos);
BW_VAR(uLighting_Tavin_RGB);
BW_VAR(uAlpha);
BW_VAR(uPaletteStatus);
BW_VAR(uPalette_PixelSize);
BW_VAR(uPalette_Uvs);
BW_VAR(uPalette_Index);
BW_VAR(uPalette_Texture);
BW_VAR(uColor_Status);
BW_VAR(uColor_Tint);
// The hero's light as it will next be uploaded: position holds x, y and radius, colour holds three
// channels. Lighting_UpdateTavinLight writes them, and the shader sees a change at the following
// PixelRender call, not at once.
BW_VAR(TavinLight_Pos);
BW_VAR(TavinLight_RGB);
BW_VAR(GlobalLighting);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(CurrentRoomIndex);
BW_VAR(TransitionRoomIndex);
BW_VAR(Lighting);
BW_VAR(Lights_Pos);
BW_VAR(Lights_RGB);
BW_VAR(x2);
BW_VAR(y2);
BW_VAR(FloorLevel);
BW_VAR(LampLightR);
BW_VAR(LampLightG);
BW_VAR(LampLightB);
BW_VAR(LampDim);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(shader_get_uniform);
BW_FUNCTION(shader_get_sampler_index);
BW_FUNCTION(shader_set);
BW_FUNCTION(shader_reset);
BW_FUNCTION(shader_set_uniform_f);
BW_FUNCTION(shader_set_uniform_i);
BW_FUNCTION(shader_set_uniform_f_array);
BW_FUNCTION(array_create);
BW_FUNCTION(sprite_get_texture);
BW_FUNCTION(sprite_get_uvs);
BW_FUNCTION(texture_set_stage);
BW_FUNCTION(texture_get_texel_width);
BW_FUNCTION(texture_get_texel_height);
BW_FUNCTION(instance_exists);
BW_FUNCTION(draw_self);
BW_FUNCTION(PixelRender);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(Lighting_UpdateTavinLight);
// The asset's other functions, published by its global code.
BW_FUNCTION(PixelRender_Init);
BW_FUNCTION(PixelRender_Normal);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_DestroyLight);
BW_FUNCTION(Lighting_UpdateLight_Pos);
BW_FUNCTION(Lighting_UpdateLight_RGB);
BW_FUNCTION(Lighting_UpdateLight_Radius);
BW_FUNCTION(Lighting_UpdateLight_Visible);
BW_FUNCTION(PixelRender_Tiles_Ceiling);
BW_FUNCTION(PixelRender_Tiles_Simple);
BW_FUNCTION(PixelRender_Tiles_Floor_Upper);
BW_FUNCTION(PixelRender_Tiles_Floor_Lower);
BW_FUNCTION(PixelRender_Tiles_End);
BW_FUNCTION(Mosaic);

// The globals the asset's functions are published under, in the asset's order.
BW_VAR_AS(PixelRender_Init_global, "PixelRender_Init");
// The handles carry a suffix because the plain names already stand for the functions themselves;
// the quoted text is the name scripts see.
BW_VAR_AS(Lighting_CreateLight_global, "Lighting_CreateLight");
BW_VAR_AS(Lighting_DestroyLight_global, "Lighting_DestroyLight");
BW_VAR_AS(PixelRender_Dim_global, "PixelRender_Dim");
BW_VAR_AS(PixelRender_global, "PixelRender");
BW_VAR_AS(Lighting_UpdateTavinLight_global, "Lighting_UpdateTavinLight");
BW_VAR_AS(Lighting_UpdateLight_Pos_global, "Lighting_UpdateLight_Pos");
BW_VAR_AS(Lighting_UpdateLight_RGB_global, "Lighting_UpdateLight_RGB");
BW_VAR_AS(Lighting_UpdateLight_Radius_global, "Lighting_UpdateLight_Radius");
BW_VAR_AS(Lighting_UpdateLight_Visible_global, "Lighting_UpdateLight_Visible");
BW_VAR_AS(PixelRender_Tiles_Ceiling_global, "PixelRender_Tiles_Ceiling");
BW_VAR_AS(PixelRender_Tiles_Simple_global, "PixelRender_Tiles_Simple");
BW_VAR_AS(PixelRender_Tiles_Floor_Upper_global, "PixelRender_Tiles_Floor_Upper");
BW_VAR_AS(PixelRender_Tiles_Floor_Lower_global, "PixelRender_Tiles_Floor_Lower");
BW_VAR_AS(PixelRender_Tiles_End_global, "PixelRender_Tiles_End");
BW_VAR_AS(PixelRender_Normal_global, "PixelRender_Normal");
BW_VAR_AS(Mosaic_global, "Mosaic");

// Publishes each function as a value in a global of the same name. A function added to the asset
// needs its BW_FUNCTION, its BW_VAR_AS and a line here. Nothing is called at this point, so the
// uniform handles are still unset afterwards.
BW_GLOBAL_SCRIPT(__PixelRender) {
  Global(PixelRender_Init_global) = FunctionValue(PixelRender_Init);
  Global(Lighting_CreateLight_global) = FunctionValue(Lighting_CreateLight);
  Global(Lighting_DestroyLight_global) = FunctionValue(Lighting_DestroyLight);
  Global(PixelRender_Dim_global) = FunctionValue(PixelRender_Dim);
  Global(PixelRender_global) = FunctionValue(PixelRender);
  Global(Lighting_UpdateTavinLight_global) = FunctionValue(Lighting_UpdateTavinLight);
  Global(Lighting_UpdateLight_Pos_global) = FunctionValue(Lighting_UpdateLight_Pos);
  Global(Lighting_UpdateLight_RGB_global) = FunctionValue(Lighting_UpdateLight_RGB);
  Global(Lighting_UpdateLight_Radius_global) = FunctionValue(Lighting_UpdateLight_Radius);
  Global(Lighting_UpdateLight_Visible_global) = FunctionValue(Lighting_UpdateLight_Visible);
  Global(PixelRender_Tiles_Ceiling_global) = FunctionValue(PixelRender_Tiles_Ceiling);
  Global(PixelRender_Tiles_Simple_global) = FunctionValue(PixelRender_Tiles_Simple);
  Global(PixelRender_Tiles_Floor_Upper_global) = FunctionValue(PixelRender_Tiles_Floor_Upper);
  Global(PixelRender_Tiles_Floor_Lower_global) = FunctionValue(PixelRender_Tiles_Floor_Lower);
  Global(PixelRender_Tiles_End_global) = FunctionValue(PixelRender_Tiles_End);
  Global(PixelRender_Normal_global) = FunctionValue(PixelRender_Normal);
  Global(Mosaic_global) = FunctionValue(Mosaic);
}

// Looks up each handle by the name the shader gives its uniform, so a uniform renamed in the
// shader has to be renamed here too.
BW_SCRIPT(PixelRender_Init) {
  const Value sh = shPixelRender;
  Global(uLighting_Status) = Call(shader_get_uniform, sh, "Lighting_Status");
  Global(uLighting_RoomStatus) = Call(shader_get_uniform, sh, "Lighting_RoomStatus");
  Global(uLighting_RoomBoundary)[0] = Call(shader_get_uniform, sh, "Lighting_RoomBoundary0");
  Global(uLighting_RoomBoundary)[1] = Call(shader_get_uniform, sh, "Lighting_RoomBoundary1");
  Global(uLighting_RoomRGB)[0] = Call(shader_get_uniform, sh, "Lighting_RoomRGB0");
  Global(uLighting_RoomRGB)[1] = Call(shader_get_uniform, sh, "Lighting_RoomRGB1");
  Global(uLighting_LightArray_Pos)[0] = Call(shader_get_uniform, sh, "Lighting_LightArray_Pos0");
  Global(uLighting_LightArray_Pos)[1] = Call(shader_get_uniform, sh, "Lighting_LightArray_Pos1");
  Global(uLighting_LightArray_RGB)[0] = Call(shader_get_uniform, sh, "Lighting_LightArray_RGB0");
  Global(uLighting_LightArray_RGB)[1] = Call(shader_get_uniform, sh, "Lighting_LightArray_RGB1");
  Global(uLighting_Tavin_Pos) = Call(shader_get_uniform, sh, "Lighting_Tavin_Pos");
  Global(uLighting_Tavin_RGB) = Call(shader_get_uniform, sh, "Lighting_Tavin_RGB");
  // PixelRender reads all three elements of both arrays on each call, even if no hero light was
  // ever set. The arrays start at 0, which means a black light of radius 0. Running Init again
  // throws away the light set so far.
  Global(TavinLight_Pos) = Call(array_create, 3);
  Global(TavinLight_RGB) = Call(array_create, 3);
  Global(uAlpha) = Call(shader_get_uniform, sh, "Alpha");
  Global(uPaletteStatus) = Call(shader_get_uniform, sh, "PaletteStatus");
  Global(uPalette_PixelSize) = Call(shader_get_uniform, sh, "u_pixelSize");
  Global(uPalette_Uvs) = Call(shader_get_uniform, sh, "u_Uvs");
  Global(uPalette_Index) = Call(shader_get_uniform, sh, "u_paletteId");
  // A sampler is looked up as a texture stage, not as a uniform, because texture_set_stage is what
  // receives it.
  Global(uPalette_Texture) = Call(shader_get_sampler_index, sh, "u_palTexture");
  Global(uColor_Status) = Call(shader_get_uniform, sh, "Color_Status");
  Global(uColor_Tint) = Call(shader_get_uniform, sh, "Color_Tint");
}

// Arguments: 0 lighting on, 1 second lighting flag, 2 palette on, 3 palette sprite, 4 palette
// index, 5 tint on, 6 tint, 7 room colour, 8 alpha. The shader is left set on return so that the
// caller can draw, and the caller has to reset it.
BW_SCRIPT(PixelRender) {
  // Left out or undefined, the room colour is black and alpha is 1.
  Value roomColour = Arg(7);
  if (roomColour.IsUndefined()) roomColour = Array({0, 0, 0});
  const Value alpha = Arg(8, 1);
  // Uniform uploads go to the shader in use, so this comes before all of them.
  Call(shader_set, shPixelRender);
  Call(shader_set_uniform_f, Global(uAlpha), alpha);
  // Both the global switch and the caller must ask for lighting. With the switch off and arguments
  // true, true the upload is 0, 1: the second flag goes up regardless.
  const bool lighting = Global(GlobalLighting).Truthy() ? Arg(0).Truthy() : false;
  Call(shader_set_uniform_i, Global(uLighting_Status), lighting, Arg(1));
  const Value tavinPos = Global(TavinLight_Pos), tavinRgb = Global(TavinLight_RGB);
  Call(shader_set_uniform_f, Global(uLighting_Tavin_Pos), tavinPos[0], tavinPos[1], tavinPos[2]);
  Call(shader_set_uniform_f, Global(uLighting_Tavin_RGB), tavinRgb[0], tavinRgb[1], tavinRgb[2]);
  // The current room's record is read even when lighting is off, so CurrentRoomIndex must be a
  // valid index into Rooms for any draw through here.
  const Value rooms = Member(Global(Level), Rooms);
  const Value r = rooms[Global(CurrentRoomIndex).Int()];
  // The boundary is two corners, not a corner and a size.
  Call(shader_set_uniform_f, Global(uLighting_RoomBoundary)[0], Member(r, x), Member(r, y), Member(r, x2), Member(r, y2));
  Call(shader_set_uniform_f, Global(uLighting_RoomRGB)[0], roomColour[0], roomColour[1], roomColour[2], 1);
  Call(shader_set_uniform_f_array, Global(uLighting_LightArray_Pos)[0], Member(r, Lights_Pos));
  Call(shader_set_uniform_f_array, Global(uLighting_LightArray_RGB)[0], Member(r, Lights_RGB));
  // t is filled in only while a room is being scrolled into. It is read further down under lit2,
  // which stays false unless t was set.
  Value lit2 = false;
  Value t;
  if (Global(TransitionRoomIndex) != -1) {
    t = rooms[Global(TransitionRoomIndex).Int()];
    lit2 = Member(t, Lighting);
  }
  // Uploaded on each call, false included: slot 1 keeps the values of an earlier scroll, and this
  // flag is what tells the shader not to use them.
  Call(shader_set_uniform_i, Global(uLighting_RoomStatus), Member(r, Lighting), lit2);
  if (lit2.Truthy()) {
    Call(shader_set_uniform_f, Global(uLighting_RoomBoundary)[1], Member(t, x), Member(t, y), Member(t, x2), Member(t, y2));
    // Both rooms get the same colour, the caller's; the room records have no say in it.
    Call(shader_set_uniform_f, Global(uLighting_RoomRGB)[1], roomColour[0], roomColour[1], roomColour[2], 1);
    Call(shader_set_uniform_f_array, Global(uLighting_LightArray_Pos)[1], Member(t, Lights_Pos));
    Call(shader_set_uniform_f_array, Global(uLighting_LightArray_RGB)[1], Member(t, Lights_RGB));
  }
  Call(shader_set_uniform_i, Global(uPaletteStatus), Arg(2));
  // With the palette off, arguments 3 and 4 are not read, so a caller may pass -4 as the sprite.
  // The palette uniforms then keep their last values.
  if (Arg(2).Truthy()) {
    const Value texture = Call(sprite_get_texture, Arg(3), 0);
    const Value uvs = Call(sprite_get_uvs, Arg(3), 0);
    Call(texture_set_stage, Global(uPalette_Texture), texture);
    // On a 256 x 256 page a texel is 1/256 = 0.00390625 wide, so a frame starting at 0 is uploaded
    // as starting at 0.001953125.
    const Value tw = Call(texture_get_texel_width, texture);
    const Value th = Call(texture_get_texel_height, texture);
    Call(shader_set_uniform_f, Global(uPalette_PixelSize), tw, th);
    // Only the top-left corner moves by half a texel: stepping from it lands on texel centres.
    Call(shader_set_uniform_f, Global(uPalette_Uvs), uvs[0] + tw * 0.5, uvs[1] + th * 0.5, uvs[2], uvs[3]);
    Call(shader_set_uniform_f, Global(uPalette_Index), Arg(4));
  }
  Call(shader_set_uniform_i, Global(uColor_Status), Arg(5));
  // The tint must be an array of at least three numbers, but that matters only when argument 5 is
  // true; otherwise it is not touched.
  if (Arg(5).Truthy()) {
    const Value tint = Arg(6);
    Call(shader_set_uniform_f, Global(uColor_Tint), tint[0], tint[1], tint[2], 1);
  }
}

// Takes PixelRender's arguments and passes them on. For a caller on floor 1 it swaps in the hero's
// lamp colour scaled by LampDim for the length of that call. It reads FloorLevel from the calling
// instance, so it has to run as one that has it.
BW_SCRIPT(PixelRender_Dim) {
  Value args[9] = {Arg(0), Arg(1), Arg(2), Arg(3), Arg(4), Arg(5), Arg(6), Arg(7), Arg(8)};
  if (args[7].IsUndefined()) args[7] = Array({0, 0, 0});
  if (args[8].IsUndefined()) args[8] = 1;
  if (Self(FloorLevel) == 1) {
    // Tested once and kept, so that the dimming and the restoring below go together. Without a
    // hero the draw is still set up, with the hero light as it stands.
    const bool hero = Call(instance_exists, oTavin).Truthy();
    if (hero) {
      // A lamp of 1, 0.8, 0.6 with LampDim 0.5 is uploaded as 0.5, 0.4, 0.3. The two undefined
      // arguments leave position and radius alone.
      const Value dim = Member(oTavin, LampDim);
      Call(Lighting_UpdateTavinLight, Value(), Value(),
           Array({Member(oTavin, LampLightR) * dim, Member(oTavin, LampLightG) * dim, Member(oTavin, LampLightB) * dim}));
    }
    CallWith(PixelRender, 9, args);
    // PixelRender has already copied the dimmed colour into the uniforms, so changing the global
    // now does not affect the draw that follows.
    if (hero) {
      // The hero's light is left at the undimmed lamp colour, whatever it held before.
      Call(Lighting_UpdateTavinLight, Value(), Value(),
           Array({Member(oTavin, LampLightR), Member(oTavin, LampLightG), Member(oTavin, LampLightB)}));
    }
  } else {
    CallWith(PixelRender, 9, args);
  }
}

// Draws the calling instance with lighting on and without palette or tint. Set-up, draw and reset
// are all done here, so the caller has nothing to reset.
BW_SCRIPT(PixelRender_Normal) {
  Call(PixelRender_Dim, true, true, false, -4, 0, false, Array({}), Value(), Value());
  Call(draw_self);
  Call(shader_reset);
}

// Each argument left out or undefined becomes -1 and leaves its part of the light unchanged. A
// radius of 0 is a real value and is stored.
BW_SCRIPT(Lighting_UpdateTavinLight) {
  const Value position = Arg(0, -1), radius = Arg(1, -1), colour = Arg(2, -1);
  if (position != -1) {
    Global(TavinLight_Pos)[0] = position[0];
    Global(TavinLight_Pos)[1] = position[1];
  }
  if (radius != -1) Global(TavinLight_Pos)[2] = radius;
  if (colour != -1) {
    // Copied channel by channel, so the global does not share the caller's array.
    for (int k = 0; k < 3; ++k) Global(TavinLight_RGB)[k] = colour[k];
  }
}

}  // namespace bw::game::pixel_render
