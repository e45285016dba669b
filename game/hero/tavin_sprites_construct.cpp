// TavinSprites_Construct (character index): cuts the hero's eighty sprites from the chosen
// character's sheet, in the fixed build order of the sheet layout. Each frame is composed on a
// transparent canvas from pieces of the sheet (some mirrored) and from frames of hero sprites
// built before it in the same run, then read back into the sprite; one canvas exists at a time.
// A sprite is stored in its TavinSpr_ global as soon as its first frame makes it, so the mirrors
// and copies that follow read it back through the global. Runs once per character application,
// never per step.

#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "game/hero/tavin_sheet_layout.h"
#include "runner/main/asset_ids.h"

namespace bw::game::tavin_sprites_construct {

namespace layout = tavin_sheet;

BW_FUNCTION(surface_create);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(surface_free);
BW_FUNCTION(draw_clear_alpha);
BW_FUNCTION(draw_get_alpha);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_sprite_part);
BW_FUNCTION(draw_sprite_part_ext);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(sprite_create_from_surface);
BW_FUNCTION(sprite_add_from_surface);
BW_FUNCTION(sprite_collision_mask);
BW_FUNCTION(sprite_set_speed);
BW_FUNCTION(sprite_get_number);
BW_FUNCTION(sprite_exists);
BW_FUNCTION(sprite_delete);
BW_FUNCTION(variable_global_exists);

BW_VAR(TavinCharacterSpr);
BW_BUILTIN_VAR(sprite_index);

// The row's draws for frame i of the sprite being made.
void DrawRow(RoutineFrame& f, const Value& sheet, const layout::Run& run, int i) {
  for (const layout::Draw& d : run.draws) {
    switch (d.kind) {
      case layout::Draw::kNone:
        return;
      case layout::Draw::kRegion:
        f.Call(draw_sprite_part, sheet, 0, d.l, d.t, d.w, d.h, d.x, d.y);
        break;
      case layout::Draw::kRegionMirrored:
        f.Call(draw_sprite_part_ext, sheet, 0, d.l, d.t, d.w, d.h, d.x, d.y, -1, 1, c_white, 1);
        break;
      case layout::Draw::kFrame:
        f.Call(draw_sprite, f.Global(*d.sprite), d.frame == layout::kThisFrame ? i : d.frame, d.x, d.y);
        break;
      case layout::Draw::kFrameMirrored:
        f.Call(draw_sprite_ext, f.Global(*d.sprite), d.frame == layout::kThisFrame ? i : d.frame, d.x, d.y, -1, 1, 0,
               c_white, 1);
        break;
      case layout::Draw::kAsset:
        f.Call(draw_sprite, Value::Asset(ASSET_SPRITE, d.asset), d.frame, d.x, d.y);
        break;
    }
  }
}

void BuildSprite(RoutineFrame& f, const Value& sheet, const layout::Sprite& s) {
  const int width = s.width, height = s.height;
  const Value canvas = f.Call(surface_create, width, height);
  f.Call(surface_set_target, canvas);
  int made = 0;
  auto take = [&] {
    if (made == 0) {
      f.Global(*s.global) =
          f.Call(sprite_create_from_surface, canvas, 0, 0, width, height, false, false, s.originX, s.originY);
    } else {
      f.Call(sprite_add_from_surface, f.Global(*s.global), canvas, 0, 0, width, height, false, false);
    }
    ++made;
  };
  for (int r = 0; r < s.runCount; ++r) {
    const layout::Run& run = s.runs[r];
    switch (run.kind) {
      case layout::Run::kEach:
        for (int i = run.first; i <= run.last; ++i) {
          f.Call(draw_clear_alpha, 0, 0);
          DrawRow(f, sheet, run, i);
          take();
        }
        break;
      case layout::Run::kTakenAgain:
        f.Call(draw_clear_alpha, 0, 0);
        DrawRow(f, sheet, run, run.first);
        for (int i = run.first; i <= run.last; ++i) take();
        break;
      case layout::Run::kWhileSource:
        // Frame 0 first; then as many as the drawn sprite has, its count asked before each.
        for (int i = run.first;
             i == 0 || i < f.Call(sprite_get_number, f.Global(*run.draws[0].sprite)).Int(); ++i) {
          f.Call(draw_clear_alpha, 0, 0);
          DrawRow(f, sheet, run, i);
          take();
        }
        break;
    }
  }
  f.Call(surface_reset_target);
  f.Call(surface_free, canvas);
  const Value sprite = f.Global(*s.global);
  if (s.maskMode != layout::kNoMask)
    f.Call(sprite_collision_mask, sprite, false, s.maskMode, s.maskLeft, s.maskTop, s.maskRight, s.maskBottom, 1, 0);
  if (s.speed != layout::kNoSpeed) f.Call(sprite_set_speed, sprite, s.speed, 0);
}

BW_SCRIPT(TavinSprites_Construct) {
  const Value sheet = Global(TavinCharacterSpr)[Arg(0).Int()];

  // The set this build replaces, if one was built before.
  Value previous[layout::kSpriteCount];
  int n = 0;
  for (const layout::Layout* part : layout::kBuildOrder)
    for (int k = 0; k < part->count; ++k, ++n) {
      VariableName& global = *part->sprites[k].global;
      if (Call(variable_global_exists, global.Name()).Truthy()) previous[n] = Global(global);
    }

  // Frames hold the sheet's pixels as they are: a draw alpha left lower by earlier drawing would
  // make the hero see-through for the rest of the run.
  const Value drawAlpha = Call(draw_get_alpha);
  Call(draw_set_alpha, 1);
  for (const layout::Layout* part : layout::kBuildOrder)
    for (int k = 0; k < part->count; ++k) BuildSprite(*this, sheet, part->sprites[k]);
  Call(draw_set_alpha, drawAlpha);

  // The hero may still show a sprite of the replaced set until his controller next sets one:
  // whatever shows one is moved to the sprite at the same place in the new set before the old
  // set is deleted, so nothing draws a deleted sprite.
  bool replaced = false;
  for (const Value& old : previous) replaced = replaced || (!old.IsUndefined() && Call(sprite_exists, old).Truthy());
  if (!replaced) return;
  for (With w(*this, Value(kTargetAll)); w.Next();) {  // with (all)
    const int shown = Self(sprite_index).Int();
    n = 0;
    for (const layout::Layout* part : layout::kBuildOrder)
      for (int k = 0; k < part->count; ++k, ++n)
        if (!previous[n].IsUndefined() && previous[n].Int() == shown) Self(sprite_index) = Global(*part->sprites[k].global);
  }
  for (const Value& old : previous)
    if (!old.IsUndefined() && Call(sprite_exists, old).Truthy()) Call(sprite_delete, old);
}

}  // namespace bw::game::tavin_sprites_construct
