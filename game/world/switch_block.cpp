// `oSwitchBlock`: a coloured block outline, raised (solid) or lowered (passable) by the level's
// active colour. A crystal strike sets `Toggle`; the block then animates over 16 steps and only
// at the end of it do its side walls start or stop blocking.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::switch_block {

// Animates a block between raised and lowered and draws its outline from up to four corners and
// four stretched edges. Create sets only neutral values: no corner, edge or wall exists until
// other code fills them in. Step does nothing until `Toggle` is set, then moves `ImgIndex` one
// picture at a time, and Draw uses that same picture for every piece.
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(sprite_index);
BW_VAR(Color);
BW_VAR(Raised);
BW_VAR(ImgIndex);
BW_VAR(Toggle);
BW_VAR(FloorLevel);
BW_VAR(X1);
BW_VAR(Y1);
BW_VAR(X2);
BW_VAR(Y2);
BW_VAR(Corner_TL);
BW_VAR(Corner_TR);
BW_VAR(Corner_BL);
BW_VAR(Corner_BR);
BW_VAR(Segment_L);
BW_VAR(Segment_R);
BW_VAR(Segment_T);
BW_VAR(Segment_B);
BW_VAR(Segment_L_Y);
BW_VAR(Segment_L_H);
BW_VAR(Segment_R_Y);
BW_VAR(Segment_R_H);
BW_VAR(Segment_T_X);
BW_VAR(Segment_T_W);
BW_VAR(Segment_B_X);
BW_VAR(Segment_B_W);
BW_VAR(Segment_L_Wall);
BW_VAR(Segment_R_Wall);
BW_VAR(Segment_T_Wall);
BW_VAR(Segment_B_Wall);
BW_VAR(AniDelayFrames);
BW_VAR(AniDelayCounter);
BW_VAR(Level);
BW_VAR(SwitchBlock_ActiveColor);

BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_sprite_stretched);
BW_FUNCTION(shader_reset);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(SwitchBlock_SetWalls);

namespace {
constexpr int32_t kPalette = 556;
}  // namespace

BW_OBJECT_EVENT(oSwitchBlock, Create, 0) {
  Self(Color) = 0;
  Self(Raised) = true;
  // Picture 4 is fully raised and 0 fully lowered. This must agree with `Raised`: a block marked
  // raised but at picture 0 would step to -1 and miss both end tests in Step.
  Self(ImgIndex) = 4;
  Self(Toggle) = false;
  Self(FloorLevel) = 1;
  Self(X1) = 0;
  Self(Y1) = 0;
  Self(X2) = 0;
  Self(Y2) = 0;
  for (VariableName* flag : {&Corner_TL, &Corner_TR, &Corner_BL, &Corner_BR, &Segment_L, &Segment_R, &Segment_T, &Segment_B})
    Self(*flag) = false;
  for (VariableName* extent : {&Segment_L_Y, &Segment_L_H, &Segment_R_Y, &Segment_R_H, &Segment_T_X, &Segment_T_W,
                               &Segment_B_X, &Segment_B_W})
    Self(*extent) = 0;
  // -4 means no wall on that side; CleanUp relies on it.
  for (VariableName* wall : {&Segment_L_Wall, &Segment_R_Wall, &Segment_T_Wall, &Segment_B_Wall}) Self(*wall) = -4;
  Self(AniDelayFrames) = 4;
  Self(AniDelayCounter) = Self(AniDelayFrames).Get();
}

BW_OBJECT_EVENT(oSwitchBlock, Step, 0) {
  if (!Self(Toggle).Truthy()) return;
  const Value active = Member(Global(Level), SwitchBlock_ActiveColor);
  const bool raised = Self(Raised).Truthy();
  const bool ownColour = Self(Color).Get() == active;
  const bool lowering = ownColour && raised;
  // The block of the active colour goes down, the others come up. If `Raised` already fits the
  // active colour, the request is dropped. With colour 1 active, a raised block of colour 1
  // lowers, while a raised block of colour 0 stays as it is.
  if (!lowering && !(!ownColour && !raised)) {
    Self(Toggle) = false;
    return;
  }
  // Each picture lasts `AniDelayFrames` steps. With 4, lowering shows 3, 2, 1 and 0 at steps 4, 8,
  // 12 and 16.
  Self(AniDelayCounter) -= 1;
  if (Self(AniDelayCounter).Get() != Value(0)) return;
  Self(AniDelayCounter) = Self(AniDelayFrames).Get();
  Self(ImgIndex) += lowering ? -1 : 1;
  const Value frame = Self(ImgIndex);
  if (frame == Value(0) || frame == Value(4)) {
    // Flipped before the call, which receives only the block's id, so the new state is already on
    // the block when its walls are set.
    Self(Raised) = !raised;
    Call(SwitchBlock_SetWalls, Self(id).Get());
    Self(Toggle) = false;
  }
}

BW_OBJECT_EVENT(oSwitchBlock, Draw, 0) {
  Call(PixelRender_Dim, true, true, true, Value::Asset(ASSET_SPRITE, kPalette), Self(Color).Get(), false, Array({}),
       Value(), Value());
  const Value spr = Self(sprite_index), frame = Self(ImgIndex);
  // `X2` and `Y2` are the last pixels inside the block, so a 16-pixel piece starts 15 before them:
  // with `X2` at 47 it starts at 32 and covers 32 to 47.
  const Value x1 = Self(X1), y1 = Self(Y1), x2r = Self(X2).Get() - Value(15), y2b = Self(Y2).Get() - Value(15);
  if (Self(Corner_TL).Truthy()) Call(draw_sprite, spr, frame, x1, y1);
  if (Self(Corner_TR).Truthy()) Call(draw_sprite, spr, frame, x2r, y1);
  if (Self(Corner_BL).Truthy()) Call(draw_sprite, spr, frame, x1, y2b);
  if (Self(Corner_BR).Truthy()) Call(draw_sprite, spr, frame, x2r, y2b);
  // Edges stretch along their length only; the thickness stays 16 to match the corners.
  if (Self(Segment_L).Truthy())
    Call(draw_sprite_stretched, spr, frame, x1, Self(Segment_L_Y).Get(), 16, Self(Segment_L_H).Get());
  if (Self(Segment_R).Truthy())
    Call(draw_sprite_stretched, spr, frame, x2r, Self(Segment_R_Y).Get(), 16, Self(Segment_R_H).Get());
  if (Self(Segment_T).Truthy())
    Call(draw_sprite_stretched, spr, frame, Self(Segment_T_X).Get(), y1, Self(Segment_T_W).Get(), 16);
  if (Self(Segment_B).Truthy())
    Call(draw_sprite_stretched, spr, frame, Self(Segment_B_X).Get(), y2b, Self(Segment_B_W).Get(), 16);
  // Without this, whatever is drawn next would still go through the block's shader.
  Call(shader_reset);
}

// The walls are separate instances and would outlive the block if it did not destroy them here.
BW_OBJECT_EVENT(oSwitchBlock, CleanUp, 0) {
  for (VariableName* wall : {&Segment_L_Wall, &Segment_R_Wall, &Segment_T_Wall, &Segment_B_Wall})
    if (Self(*wall).Get() != Value(-4)) Call(instance_destroy, Self(*wall).Get());
}

}  // namespace bw::game::switch_block
