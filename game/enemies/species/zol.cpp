// `oEnemy_Zol`: a blob hidden in the floor of its room section. When the hero comes within 24
// pixels of it inside one of the enemy areas the room's template marks for that section, it rises
// at his position, leaps at him, and then crawls after him in short hops, aiming anew after each
// series. The areas are read once, at creation, into a grid the Zol owns.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::zol {

using species_frame::kDormant;
using species_frame::kJumping;
using species_frame::kWaking;
using species_frame::kWalking;

BW_VAR(Size);
BW_VAR(Gravity);
BW_VAR(DirX);
BW_VAR(DirY);
BW_VAR(MoveCount);
BW_VAR(LookDir);
BW_VAR(WallCollide_Bounce);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprW);
BW_VAR(InWaterSprYOffset);
BW_VAR(EnemyAreasInTemplate);
BW_VAR(SpawnAreas);
BW_VAR(RoomIndex);
BW_VAR(SectionID);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Sections);
BW_VAR(Enemies);
BW_VAR(width);
BW_VAR(height);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(JumpLanded);
BW_VAR(State);
BW_VAR(FloorLevel);
BW_VAR(InDoor);
BW_VAR(Cape);
BW_VAR(y_base);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_number);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(sprite_width);

BW_FUNCTION(event_inherited);
BW_FUNCTION(is_array);
BW_FUNCTION(is_struct);
BW_FUNCTION(array_length);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_add);
BW_FUNCTION(ds_grid_get);
BW_FUNCTION(ds_grid_destroy);
BW_FUNCTION(point_in_rectangle);
BW_FUNCTION(point_distance);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Zol_UpdateDir);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(Obj_DrawInWater);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(shader_reset);

namespace {
constexpr double kRiseReach = 24;
constexpr double kWhite = 16777215;

// The enemy areas the room's template marks for its section: an array of rectangles relative to
// the room, or undefined where the template has no such section. The template is the room's own
// record, the one the level's enemy placement reads too: for most rooms a copy turned or mirrored
// as the room was laid out, and -1 until the level build stores it. (The room's template index
// names a table entry only for special rooms.)
Value SectionAreas(RoutineFrame& f, const Value& room) {
  const Value tmpl = f.Call(variable_struct_get, room, "Template");
  if (!f.Call(is_struct, tmpl).Truthy()) return Value();
  const Value sections = f.Call(variable_struct_get, tmpl, "Sections");
  const int section = f.Self(SectionID).Int();
  if (!f.Call(is_array, sections).Truthy() || section < 0 || section >= f.Call(array_length, sections).Int())
    return Value();
  const Value record = sections[section];
  return f.Call(is_struct, record).Truthy() ? f.Call(variable_struct_get, record, "Enemies") : Value();
}

bool HeroInAnArea(RoutineFrame& f, const Value& hx, const Value& hy) {
  const Value grid = f.Self(SpawnAreas);
  const int areas = f.Self(EnemyAreasInTemplate).Int();
  for (int i = 0; i < areas; ++i)
    if (f.Call(point_in_rectangle, hx, hy, f.Call(ds_grid_get, grid, 0, i), f.Call(ds_grid_get, grid, 1, i),
               f.Call(ds_grid_get, grid, 2, i), f.Call(ds_grid_get, grid, 3, i))
            .Truthy())
      return true;
  return false;
}

// The hero close by inside one of its areas, on its floor, out of doorways and uncaped. None of the
// tests has an effect, so the cheap ones go first and the area search runs only for a hero close by.
bool HeroWakesIt(RoutineFrame& f) {
  const Value hero = asset::oTavin;
  const Value hx = f.Member(hero, x).Get(), hy = f.Member(hero, y).Get();
  return !f.Member(hero, InDoor).Truthy() && !f.Member(hero, Cape).Truthy() &&
         f.Call(point_distance, f.Self(x).Get(), f.Self(y_base).Get(), hx, hy) <= kRiseReach &&
         f.Self(FloorLevel) == f.Member(hero, FloorLevel) && HeroInAnArea(f, hx, hy);
}
}  // namespace

BW_OBJECT_EVENT(oEnemy_Zol, Create, 0) {
  Call(event_inherited);
  Self(Size) = 1;
  Self(Gravity) = -0.125;
  Self(DirX) = 0;
  Self(DirY) = 0;
  Self(MoveCount) = 0;
  Self(LookDir) = 1;
  Self(WallCollide_Bounce) = true;
  Self(CheckForWater) = true;
  Self(InWaterSprW) = Self(sprite_width) + 4;
  Self(InWaterSprYOffset) = -2;
  const Value room = Member(Global(Level).Get(), Rooms).Get()[Self(RoomIndex).Int()];
  const Value areas = SectionAreas(*this, room);
  Self(EnemyAreasInTemplate) = Call(is_array, areas).Truthy() ? Call(array_length, areas) : Value(0);
  Self(SpawnAreas) = Call(ds_grid_create, 4, Self(EnemyAreasInTemplate).Get());
  const Value grid = Self(SpawnAreas);
  for (int i = 0; i < Self(EnemyAreasInTemplate).Int(); ++i) {
    const Value a = areas[i];
    const Value x1 = Member(room, x) + Member(a, x), y1 = Member(room, y) + Member(a, y);
    const Value x2 = x1 + Member(a, width) - Value(1), y2 = y1 + Member(a, height) - Value(1);
    Call(ds_grid_add, grid, 0, i, x1);
    Call(ds_grid_add, grid, 1, i, y1);
    Call(ds_grid_add, grid, 2, i, x2);
    Call(ds_grid_add, grid, 3, i, y2);
  }
  Call(Enemy_UpdateState, kDormant, Value());
}

BW_OBJECT_EVENT(oEnemy_Zol, Destroy, 0) {
  Call(event_inherited);
  Call(ds_grid_destroy, Self(SpawnAreas).Get());
}

// The crawl: a hop of 8 steps along its direction, a rest of 8, until its hops are done; then 30
// steps still, a new aim, and 10 steps later the next series.
BW_OBJECT_EVENT(oEnemy_Zol, Alarm, 0) {
  Self(image_index) = 0;
  Self(MoveCount) = Self(MoveCount) - 1;
  Self(vx) = Self(DirX).Get();
  Self(vy) = Self(DirY).Get();
  Self(alarm)[1] = 8;
}

BW_OBJECT_EVENT(oEnemy_Zol, Alarm, 1) {
  Self(vx) = 0;
  Self(vy) = 0;
  if (Self(MoveCount) == 0) {
    Self(alarm)[2] = 30;
  } else {
    Self(image_index) = 1;
    Self(alarm)[0] = 8;
  }
}

BW_OBJECT_EVENT(oEnemy_Zol, Alarm, 2) {
  Call(Zol_UpdateDir);
  Self(alarm)[0] = 10;
}

BW_OBJECT_EVENT(oEnemy_Zol, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) Call(Enemy_UpdateState, kWalking, Value());
  if (species_frame::HoldStep(*this)) return;
  // The parent has already turned the velocity back; the hops that follow go the bounced way too.
  if (Self(WallCollide_X).Truthy()) {
    Self(DirX) = -Self(DirX).Real();
    Self(LookDir) = -Self(LookDir).Real();
  }
  if (Self(WallCollide_Y).Truthy()) Self(DirY) = -Self(DirY).Real();
  const Value state = Self(State);
  if (state == kDormant) {
    if (HeroWakesIt(*this)) Call(Enemy_UpdateState, kWaking, Value());
  } else if (state == kWaking) {
    // Up once its rising animation shows the last frame: the runner wraps the index as soon as it
    // passes the last frame, so a Step sees at most the last frame's own index at a whole frame a
    // step, never a tenth short of the frame count.
    if (Self(image_index) >= Self(image_number) - Value(1)) Call(Enemy_UpdateState, kJumping, Value());
  } else if (state == kJumping) {
    if (Self(JumpLanded).Truthy()) Call(Enemy_UpdateState, kWalking, Value());
  }
}

// Hidden in the floor it shows nothing, not even a shadow.
BW_OBJECT_EVENT(oEnemy_Zol, Draw, 0) {
  if (Self(State) == kDormant) return;
  Call(Enemy_DrawShadow, Value(), Value());
  Call(Enemy_PixelRender, Value(), Value(), Value(), Value(), Value());
  Call(draw_sprite_ext, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y).Get(),
       Self(LookDir).Get(), 1, 0, kWhite, 1);
  Call(shader_reset);
  Call(Obj_DrawInWater, Value());
}

}  // namespace bw::game::zol
